#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "core/EvalScope.h"
#include "core/NeutralItems.h"
#include "events/Constant.h"
#include "events/Messenger.h"
#include "layers/bd/BDEntity.h"
#include "layers/bk/BankEntity.h"
#include "layers/em/EMEntity.h"
#include "layers/jx/JXEntity.h"
#include "layers/mg/MGEntity.h"
#include "layers/sp/SPEntity.h"
#include "layers/tg/TGEntity.h"
#include "layers/wi/WIEntity.h"
#include "layers/zf/ZFEntity.h"
#include "layers/PricedItems.h"

namespace idletree {
namespace {

// An upgrade with a price and an unlock the test chooses.
using test::PricedUpgrade;

// Another layer's upgrade or buyable with an effect the test chooses.
class FixedUpgrade : public NeutralUpgrade {
public:
    explicit FixedUpgrade(double effect) : effect_(effect) {}

protected:
    // Reads no game state, so the effect stays what the test gave it whatever else the case
    // changes.
    BigDouble ComputeEffect() override { return effect_; }

private:
    BigDouble effect_;
};

// The buyable twin of FixedUpgrade. It fixes only the effect, so a formula that also looks at a
// buyable's level needs that level set separately, as the gold multiplier test does.
class FixedBuyable : public NeutralBuyable {
public:
    explicit FixedBuyable(double effect) : effect_(effect) {}

protected:
    BigDouble ComputeEffect() override { return effect_; }

private:
    BigDouble effect_;
};

// The tolerance is relative: rel times the size of the expected value. An expected 0 therefore
// leaves no tolerance at all and demands an exact 0, which the passive gold test uses for its row
// without any source.
void ExpectClose(const BigDouble& actual, double expected, double rel = 1e-12) {
    EXPECT_NEAR(actual.ToDouble(), expected, std::fabs(expected) * rel) << actual.ToString();
}

class ZFEntityTest : public GameFixture {
protected:
    // The base set-up comes first because Pin writes into layers that must already exist.
    void SetUp() override {
        GameFixture::SetUp();
        Pin();
    }

    // Other layers' factors pinned to neutral values the cases can change.
    void Pin() {
        // A 0 here is neutral although it is a factor: the skills that use it skip a 0 instead of
        // multiplying by it. The row "ZF2 ignores a BD2 of 0" depends on this, expecting 4 x 2 and
        // not 0.
        L<BDEntity>(Layer::BD).BuyablesPool[2] = std::make_unique<FixedBuyable>(0);
        // The three businesses are plain factors, so their neutral value is 1.
        for (int i = 1; i <= 3; ++i) L<BankEntity>(Layer::BK).BuyablesPool[i] = std::make_unique<FixedBuyable>(1);
        EMWork().WorkDoneEffect = BigDouble::One;
    }

    ZFEntity& ZF() { return L<ZFEntity>(Layer::ZF); }
    EMEntity& EMWork() { return L<EMEntity>(Layer::EM); }
    BankEntity& BK() { return L<BankEntity>(Layer::BK); }
    // Replaces the whole skill, so its real price and its place in the unlock chain are gone for
    // the rest of the test. Other ids keep their real rules.
    void Price(int id, double cost, bool unlocked = true) {
        ZF().ZFItemPool[id] = std::make_unique<PricedUpgrade>(BigDouble(cost), unlocked);
    }
    // Goes through at(), so a wrong id throws instead of quietly adding an empty entry to the
    // pool.
    BigDouble E(int id) { return ZF().ZFItemPool.at(id)->Effect(); }
    // Replaces the full ownership list, so a second call drops what the first one gave. No gold is
    // paid and no unlock is checked.
    void Own(std::vector<int> ids) { Record().ZF_upgList() = std::move(ids); }
    // Does both halves of having an upgrade: installs the fixed effect and records the id as
    // owned. It appends, so calls with different ids add up.
    void JxUpgrade(int id, double effect) {
        L<JXEntity>(Layer::JX).JXItemPool[id] = std::make_unique<FixedUpgrade>(effect);
        Record().JX_upgList().push_back(id);
    }
    void WiUpgrade(int id, double effect) {
        L<WIEntity>(Layer::WI).ItemPool[id] = std::make_unique<FixedUpgrade>(effect);
        Record().WI_upgList().push_back(id);
    }
    void Bd2(double effect) { L<BDEntity>(Layer::BD).BuyablesPool[2] = std::make_unique<FixedBuyable>(effect); }
    // Everything each skill's unlock asks of the other layers.
    void UnlockEveryCondition() {
        // These lists are assigned, not extended, so call this before JxUpgrade or the upgrade's
        // ownership is lost. Four skills depend on the entries: 8, 12, 16 and 20. With milestone 0
        // alone the chain already gets past 8 but stops before 12.
        Record().JX_MialStonList() = {0, 1};
        Record().EM_upgList() = {1};
        Record().JX_upgList() = {5};
    }
    std::vector<int> AllSkills() {
        std::vector<int> ids;
        for (int id = 1; id <= 23; ++id) ids.push_back(id);
        return ids;
    }
};

TEST_F(ZFEntityTest, PoolHoldsTheTwentyThreeSkills) {
    // Fatal on purpose: the walk below counts keys upward from 1, and together with this size it
    // proves the ids are exactly 1 to 23 without a gap.
    ASSERT_EQ(ZF().ZFItemPool.size(), 23u);
    int key = 1;
    for (const auto& [id, skill] : ZF().ZFItemPool) {
        EXPECT_EQ(id, key++);
        EXPECT_NE(skill, nullptr) << id;
    }
}

// Inside one evaluation the owned skills are answered from a set built once; a purchase or a
// reset in the same evaluation must still be seen.
TEST_F(ZFEntityTest, OwnershipInsideAnEvaluationSeesPurchasesAndResetsMadeInIt) {
    EvalScope scope;
    // This first question matters: it makes the evaluation build its set while the list is still
    // empty, so the next answer is right only if the change to the list is noticed.
    EXPECT_FALSE(ZF().HaveUpg(3));
    ZF().ZFItemList->push_back(3);
    EXPECT_TRUE(ZF().HaveUpg(3));
    // Empties the list directly, without telling the layer. A set kept from the previous question
    // would still answer true.
    ZF().ZFItemList->clear();
    EXPECT_FALSE(ZF().HaveUpg(3));
}

TEST_F(ZFEntityTest, StartDataLoadsTheRecord) {
    Record().SetZf_currentPoint("1234.5");
    Record().SetZf_MaxPoint("1.5E21");
    Record().SetZf_TotalPoint("2E-7");
    Record().ZF_upgList() = {3, 1};
    // Set to false first, so that the true expected below can only come from StartData.
    ZF().unl = false;
    ZF().StartData();

    EXPECT_EQ(ZF().points, BigDouble(1234.5));
    EXPECT_EQ(ZF().best, BigDouble::Parse("1.5E21"));
    EXPECT_EQ(ZF().total, BigDouble(2e-7));
    EXPECT_TRUE(ZF().unl);
    EXPECT_EQ(ZF().exponent, 0.5f);
    EXPECT_EQ(ZF().type, 1);
    EXPECT_TRUE(ZF().HaveUpg(3));
    EXPECT_TRUE(ZF().HaveUpg(1));
    EXPECT_FALSE(ZF().HaveUpg(2));
    // The record's own list: a change to it is an ownership change.
    Record().ZF_upgList().push_back(2);
    EXPECT_TRUE(ZF().HaveUpg(2));
}

TEST_F(ZFEntityTest, ConstantsOfANewGame) {
    EXPECT_TRUE(ZF().unl);
    EXPECT_TRUE(ZF().LayerShown());
    EXPECT_EQ(ZF().Requires(), BigDouble(2.5));
    EXPECT_FALSE(ZF().CanBuyMax());
    EXPECT_FALSE(ZF().ResetsNothing());
    EXPECT_FALSE(ZF().HaveMilestone(0));
    EXPECT_EQ(ZF().Effect(), BigDouble::Zero);
    EXPECT_EQ(ZF().ResourceName(), "金币");
    EXPECT_EQ(ZF().BaseResourceName(), "能量点");
    EXPECT_EQ(ZF().Microtabs(),
              "所有可购买的升级并不会全部展示，除非你已经达到了所有的解锁条件\n"
              "如果你可购买的升级项没有23个，请先解锁其他的功能，然后再回来看看");
}

TEST_F(ZFEntityTest, BuyingWithExactlyTheCostLeavesNoGold) {
    // No Price call here: the skill's real price of 5 is used, so the comparison must accept
    // equality and the subtraction must end at exactly zero.
    ZF().points = BigDouble(5);  // the first skill's price
    EXPECT_TRUE(ZF().CanAfforUpg(1));
    ZF().BuyUpg(1);
    EXPECT_TRUE(ZF().HaveUpg(1));
    EXPECT_EQ(ZF().points, BigDouble::Zero);
    EXPECT_EQ(Record().ZF_upgList(), (std::vector<int>{1}));
}

TEST_F(ZFEntityTest, PurchasesThatCannotBeMadeAreIgnored) {
    Price(1, 5);
    // Skill 2 costs 10 and there is gold for it, so only the lock can explain the refusal.
    // CanAfforUpg says no as well, which shows that the unlock is part of affordability.
    Price(2, 10, /*unlocked=*/false);
    ZF().points = BigDouble(100);

    ZF().BuyUpg(2);  // not offered
    EXPECT_FALSE(ZF().CanAfforUpg(2));
    ZF().BuyUpg(1);
    ZF().BuyUpg(1);  // already owned: paid once
    // 100 - 5 = 95. A second payment for the owned skill would leave 90 and a second entry in the
    // list.
    EXPECT_EQ(ZF().points, BigDouble(95));
    EXPECT_EQ(Record().ZF_upgList(), (std::vector<int>{1}));
    // Affordability does not look at ownership.
    EXPECT_TRUE(ZF().CanAfforUpg(1));

    Price(3, 1000);
    EXPECT_FALSE(ZF().CanAfforUpg(3));
    ZF().BuyUpg(3);  // too dear
    ZF().BuyUpg(99);  // no such skill
    EXPECT_FALSE(ZF().CanAfforUpg(99));

    ZF().unl = false;  // a locked layer buys nothing
    // At a price of 1 with 95 gold, nothing but the locked layer stands in the way.
    Price(4, 1);
    ZF().BuyUpg(4);
    EXPECT_EQ(ZF().points, BigDouble(95));
    EXPECT_EQ(Record().ZF_upgList(), (std::vector<int>{1}));
}

TEST_F(ZFEntityTest, ResetDataGrantsStartingGoldCumulatively) {
    struct Case {
        std::vector<int> jxMilestones;
        std::vector<int> mgMilestones;
        double gold;
    };
    // The grants add up here: 80, then 80 + 250 = 330, then 330 + 10000 = 10330, then 10330 +
    // 1000000 = 1010330. Update uses the same amounts but takes only the largest.
    const Case cases[] = {
        {{}, {}, 0}, {{0}, {}, 80}, {{0, 1}, {}, 330}, {{0, 1, 2}, {}, 10330}, {{0, 1, 2}, {0}, 1010330},
    };
    for (const Case& c : cases) {
        Record().JX_MialStonList() = c.jxMilestones;
        Record().MG_MialStonList() = c.mgMilestones;
        Record().ZF_upgList() = {1, 2, 3};
        // Three different leftovers, so a field the reset missed, or filled from another one,
        // shows up in the comparison.
        ZF().points = BigDouble(7e9);
        ZF().best = BigDouble(8e9);
        ZF().total = BigDouble(9e9);
        int resetGad = 0;
        const Callback<> counter([&] { ++resetGad; });
        Messenger<>::AddListener(Constant::ResetGad, counter);

        ZF().ResetData();

        // The listener holds a reference to the local resetGad, so it has to be removed, with the
        // same callback object, before that variable goes out of scope at the end of the pass.
        Messenger<>::RemoveListener(Constant::ResetGad, counter);
        EXPECT_EQ(ZF().points, BigDouble(c.gold)) << c.gold;
        EXPECT_EQ(ZF().best, BigDouble(c.gold)) << c.gold;
        EXPECT_EQ(ZF().total, BigDouble(c.gold)) << c.gold;
        EXPECT_TRUE(Record().ZF_upgList().empty());
        EXPECT_EQ(resetGad, 1);
    }
}

TEST_F(ZFEntityTest, OwnedSkillsAndGoldSurviveAReload) {
    Record().ZF_upgList() = {1, 2};
    ZF().points = BigDouble(123456);
    ZF().best = BigDouble(2e30);
    ZF().total = BigDouble(3e30);
    SaveAndReload();
    // The layer is fetched again through ZF() after the reload; a reference taken before it might
    // point to the layer of the earlier session.
    EXPECT_TRUE(ZF().HaveUpg(1));
    EXPECT_TRUE(ZF().HaveUpg(2));
    EXPECT_EQ(ZF().points, BigDouble(123456));
    EXPECT_EQ(ZF().best, BigDouble(2e30));
    EXPECT_EQ(ZF().total, BigDouble(3e30));
}

TEST_F(ZFEntityTest, SkillPricesAndShapingSkills) {
    const char* costs[] = {"5",    "10",   "15",    "30",     "100",    "300",    "1500", "6000",
                           "500000", "20000000", "1.25E9", "3.5E9", "4E10", "4E12", "1.25E14", "2E29",
                           "4E32", "1E46", "1E50",  "1E80",   "1E90",   "1E98",   "1E110"};
    for (int id = 1; id <= 23; ++id) {
        EXPECT_EQ(ZF().ZFItemPool.at(id)->Cost(), BigDouble::Parse(costs[id - 1])) << id;
    }
    // Skills that only reshape another formula have no value and show nothing.
    Own(AllSkills());
    for (int id : {6, 10, 13, 14, 15, 19}) {
        EXPECT_EQ(E(id), BigDouble::Zero) << id;
        EXPECT_EQ(ZF().ZFItemPool.at(id)->EffectDisplay(), "") << id;
    }
    EXPECT_EQ(ZF().ZFItemPool.at(1)->Desc(), "根据你的总金币数量提升能量点的收益");
    EXPECT_EQ(ZF().ZFItemPool.at(14)->Desc(), "使被【技能】13提升后的【技能】12的效果乘以它自己的立方根(太爆炸了)");
}

TEST_F(ZFEntityTest, EffectDisplayIsTheFactor) {
    ZF().total = BigDouble(4995);  // lg(1000) + 1 = 4
    EMWork().WorkDoneEffect = BigDouble(2);
    EXPECT_EQ(ZF().ZFItemPool.at(1)->EffectDisplay(), "x8");
    // 4 x 123456.5 = 493826, shown with three decimals in scientific form, while the small 8 above
    // is shown plain.
    EMWork().WorkDoneEffect = BigDouble(123456.5);
    EXPECT_EQ(ZF().ZFItemPool.at(1)->EffectDisplay(), "x4.938E5");
}

TEST_F(ZFEntityTest, EffectsComputedByHand) {
    struct Case {
        const char* name;
        int skill;
        std::function<void()> state;
        double expected;
    };
    const double fourthRootOf10 = std::pow(10.0, 0.25);
    // The formulas mostly add 1 before taking the logarithm, so inputs sit just below a round
    // value: 99 gives lg(100) = 2, and one more makes 3. The factor 2 in the rows for ZF1 to ZF4
    // and ZF7 is WorkDoneEffect, set in the loop below the table.
    const Case cases[] = {
        {"ZF1 from total gold", 1, [&] { ZF().total = BigDouble(4995); }, 4 * 2},
        {"ZF1 raised to JX2", 1, [&] { ZF().total = BigDouble(4995); JxUpgrade(2, 1.5); }, std::pow(8.0, 1.5)},
        {"ZF1 with ZF2, WI1 and BD2", 1,
         [&] {
             // E1 starts at 4 x 2 = 8, then takes E2 = 12, WI1 = 3 and BD2 = 0.5: 8 x 12 x 3 x 0.5
             // = 144. WI1 and BD2 count twice, once inside E2 and once in E1 itself.
             ZF().total = BigDouble(4995);
             ZF().best = BigDouble(1998);  // E2 = (lg(1000) + 1) x W x WI1 x BD2 = 4 x 2 x 3 x 0.5
             Own({2});
             WiUpgrade(1, 3);
             Bd2(0.5);
         },
         4 * 2 * 12.0 * 3 * 0.5},
        {"ZF2 ignores a BD2 of 0", 2, [&] { ZF().best = BigDouble(1998); }, 4 * 2},
        {"ZF3 from the points", 3, [&] { ZF().points = BigDouble(99); }, 3 * 2},
        {"ZF4 with WI6, JX1 and mode 1", 4,
         [&] {
             // 3.5 x 2 x 2 = 14, squared to 196; mode 1 then takes the square root, which brings
             // it back to 14.
             ZF().total = BigDouble(999990);  // lg(sqrt(100000)) + 1 = 3.5
             WiUpgrade(6, 2);
             JxUpgrade(1, 2);
             BK().Setbanking(1);
         },
         std::sqrt(std::pow(3.5 * 2 * 2, 2.0))},
        {"ZF7 with ZF11", 7,
         [&] {
             // 5832 is 18 cubed, so the cube root gives 18 and E8 becomes 10. ZF11 is the fourth
             // root of that and multiplies ZF7's own 8 x 2.
             L<JXEntity>(Layer::JX).best = BigDouble(5832);  // E8 = 18 / 2 + 1 = 10
             Own({11});
         },
         8 * 2 * fourthRootOf10},
        {"ZF8 from the priests' best", 8, [&] { L<JXEntity>(Layer::JX).best = BigDouble(5832); }, 10},
        {"ZF8 in mode 1", 8,
         [&] {
             L<JXEntity>(Layer::JX).best = BigDouble(5832);
             BK().Setbanking(1);
         },
         std::sqrt(10.0)},
        {"ZF9 from point generation", 9,
         [&] {
             GlobalCtr::I().ConstantPointGen = BigDouble(1e10 - 1);
             Bd2(3);
         },
         30},
        {"ZF11 from ZF8", 11, [&] { L<JXEntity>(Layer::JX).best = BigDouble(5832); }, fourthRootOf10},
        {"ZF12 alone", 12, [&] { GlobalCtr::I().ConstantPointGen = BigDouble(99); }, std::pow(3.0, 0.05)},
        {"ZF12 with ZF13, ZF14 and JX1", 12,
         [&] {
             // ZF13 doubles the exponent from 0.05 to 0.1 and ZF14 multiplies it by 1.3333333, the
             // effect times its own cube root. The seven decimals matter: an exact 4/3 would shift
             // the result by about 4e-9 of its size, more than the 1e-9 allowed.
             GlobalCtr::I().ConstantPointGen = BigDouble(99);
             Own({13, 14});
             JxUpgrade(1, 2);
         },
         std::pow(3.0, 0.1 * 1.3333333) * 2},
        {"ZF12 with ZF13 to ZF15 in mode 1", 12,
         [&] {
             GlobalCtr::I().ConstantPointGen = BigDouble(99);
             // ZF15 applies the cube root step a second time, so 1.3333333 appears twice in the
             // exponent before mode 1 takes the square root.
             Own({13, 14, 15});
             BK().Setbanking(1);
         },
         std::sqrt(std::pow(3.0, 0.1 * 1.3333333 * 1.3333333))},
        {"ZF16 from the clerics", 16, [&] { EMWork().points = BigDouble(1e20); }, 10},
        {"ZF16 with ZF19", 16,
         [&] {
             EMWork().points = BigDouble(1e20);
             Own({19});
         },
         std::pow(10.0, 1.02)},
        {"ZF17 from point generation", 17, [&] { GlobalCtr::I().ConstantPointGen = BigDouble(999); }, std::pow(4.0, 0.02)},
        {"ZF18 from exorcisms", 18, [&] { EMWork().WorkDone = BigDouble(1e10 - 1); }, 1.1},
        {"ZF20 from devils with ZF23", 20,
         [&] {
             // lg is 20 here, and 20 / 200 + 1 = 1.1. Owning ZF23 multiplies that by its own
             // effect, 10^0.2 for 1e100 in the banks.
             EMWork().WorkUnDone = BigDouble(1e20 - 1);
             BK().points = BigDouble(1e100);
             Own({23});
         },
         1.1 * std::pow(10.0, 0.2)},
        {"ZF20 in mode 1", 20,
         [&] {
             EMWork().WorkUnDone = BigDouble(1e20 - 1);
             BK().Setbanking(1);
         },
         std::sqrt(1.1)},
        {"ZF21 from exorcisms", 21, [&] { EMWork().WorkDone = BigDouble(1e20 - 1); }, 1.1},
        {"ZF22 from the businesses", 22,
         [&] {
             BK().BuyablesPool[1] = std::make_unique<FixedBuyable>(9);
             BK().BuyablesPool[2] = std::make_unique<FixedBuyable>(10);
             BK().BuyablesPool[3] = std::make_unique<FixedBuyable>(1e29);
         },
         31.0 / 300 + 1},
        {"ZF22 below one counts as one", 22, [&] { BK().BuyablesPool[2] = std::make_unique<FixedBuyable>(0.01); }, 1},
        {"ZF23 from the banks", 23, [&] { BK().points = BigDouble(1e100 - 1); }, std::pow(10.0, 0.2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Ownership, banking mode and replaced buyables from one row would leak into the next, so
        // every row starts over and is pinned again. The state functions look the layers up when
        // called, so they change the ones present after this restart.
        Start();
        Pin();
        EMWork().WorkDoneEffect = BigDouble(2);
        c.state();
        ExpectClose(E(c.skill), c.expected, 1e-9);
    }
}

TEST_F(ZFEntityTest, SkillFiveReadsTheGoldRuleAtTheEnergyPoints) {
    // The energy is divided by 5 before the root: 5e6 / 5 = 1e6. The same value is passed to
    // GetMonsterGold below, so both sides follow one rule.
    GlobalCtr::I().SetNumber(BigDouble(5e6));  // sqrt(1e6) = 1000 gold before the multipliers
    const BigDouble mult = ZF().GainMult();
    EXPECT_EQ(GlobalCtr::I().GetMonsterGold(BigDouble(5e6)), BigDouble(1000) * mult);
    const double m = 1000 * mult.ToDouble();
    // For m = 1000 this would be lg(10 + 1) + 1, about 2.04. The closing factor 1 is the pinned
    // WorkDoneEffect.
    ExpectClose(E(5), (std::log10(std::cbrt(m) + 1) + 1) * 1, 1e-9);
    // No energy, no gold: the skill is neutral.
    GlobalCtr::I().SetNumber(BigDouble::Zero);
    EXPECT_EQ(E(5), BigDouble::One);
}

TEST_F(ZFEntityTest, GoldMultiplierAndExponent) {
    // What the two other layers contribute is read once and reused as a factor, so the checks
    // below measure only what this test adds.
    const BigDouble others = BK().Effect() * L<MGEntity>(Layer::MG).Effect();
    EXPECT_EQ(ZF().GainMult(), others);
    EXPECT_EQ(ZF().GainExp(), BigDouble::One);

    EMWork().WorkDoneEffect = BigDouble(2);
    GlobalCtr::I().ConstantPointGen = BigDouble(1e10 - 1);  // E9 = 10
    Own({7, 9});                                            // E7 = 8 x 2
    ExpectClose(ZF().GainMult(), 16 * 10 * others.ToDouble());

    SPEntity& sp = L<SPEntity>(Layer::SP);
    sp.BuyablesPool[6] = std::make_unique<FixedBuyable>(4);
    // The level is set along with the effect, so the buyable counts as bought. It turns 16 x 10 =
    // 160 into 640.
    sp.BuyablesLevelList[6] = BigDouble::One;
    ExpectClose(ZF().GainMult(), 640 * others.ToDouble());

    // Mode 1 and the running challenge each take a square root of the whole multiplier, together
    // the power 0.25.
    BK().Setbanking(1);
    L<TGEntity>(Layer::TG).SetNowChalls(1);
    ExpectClose(ZF().GainMult(), std::pow(640 * others.ToDouble(), 0.25));

    BK().Setbanking(4);
    L<TGEntity>(Layer::TG).SetNowChalls(0);
    EXPECT_EQ(ZF().GainExp(), BigDouble(0.1));
    BDEntity& bd = L<BDEntity>(Layer::BD);
    bd.building = 2;
    bd.penalty = BigDouble(0.5);
    // The penalty multiplies the exponent of mode 4: 0.1 x 0.5 = 0.05.
    EXPECT_EQ(ZF().GainExp(), BigDouble(0.05));
}

TEST_F(ZFEntityTest, UnlockChainAndItsExtraConditions) {
    ZFEntity& zf = ZF();
    auto unl = [&](int id) { return zf.ZFItemPool.at(id)->Unl(); };
    EXPECT_TRUE(unl(1));
    for (int id = 2; id <= 23; ++id) EXPECT_FALSE(unl(id)) << id;

    // With every predecessor owned, a skill that still reports locked must be waiting for another
    // layer.
    Own(AllSkills());
    // Each skill needs its predecessor; these also need something of another layer.
    for (int id : {8, 12, 16, 20}) EXPECT_FALSE(unl(id)) << id;
    for (int id : {2, 3, 4, 5, 6, 7, 9, 10, 11, 13, 14, 15, 17, 18, 19, 21, 22, 23}) EXPECT_TRUE(unl(id)) << id;
    UnlockEveryCondition();
    for (int id = 1; id <= 23; ++id) EXPECT_TRUE(unl(id)) << id;
}

TEST_F(ZFEntityTest, SecondSkillIsNotOfferedInBankingModeTwo) {
    BK().Setbanking(2);
    // Meets the outside conditions too, so that only the banking mode can hold the chain at skill
    // 1.
    UnlockEveryCondition();
    GlobalCtr::I().AdAutoZF = true;
    ZF().total = BigDouble::One;
    // More than all the prices together, the highest being 1E110, so gold is never the reason for
    // stopping.
    ZF().points = BigDouble(1e120);

    ZF().AutoMate();
    // Automation has already given up on skill 2; the direct purchase shows that the lock is
    // enforced in BuyUpg as well.
    ZF().BuyUpg(2);
    EXPECT_EQ(Record().ZF_upgList(), (std::vector<int>{1}));
    // A skill already owned is kept while it is locked.
    Own({1, 2});
    EXPECT_FALSE(ZF().ZFItemPool.at(2)->Unl());
    EXPECT_TRUE(ZF().HaveUpg(2));
    EXPECT_TRUE(ZF().ZFItemPool.at(3)->Unl());
}

TEST_F(ZFEntityTest, OneAutomationPassBuysTheWholeChain) {
    UnlockEveryCondition();
    L<JXEntity>(Layer::JX).points = BigDouble(19);  // D = 100^1.05
    ZF().total = BigDouble::One;
    ZF().points = BigDouble(1e120);
    int bought = 0;
    const Callback<> counter([&] { ++bought; });
    Messenger<>::AddListener(Constant::AutoMateBuy, counter);

    ZF().AutoMate();  // the ad automation is not running
    EXPECT_TRUE(Record().ZF_upgList().empty());

    GlobalCtr::I().AdAutoZF = true;
    // A single pass has to see each unlock that its own last purchase opened, otherwise it would
    // end after skill 1.
    ZF().AutoMate();
    Messenger<>::RemoveListener(Constant::AutoMateBuy, counter);

    EXPECT_EQ(Record().ZF_upgList(), AllSkills());
    EXPECT_EQ(bought, 23);
    // Each purchase adds the same amount of work, 100^1.05 or about 126, so 23 of them make about
    // 2896.
    ExpectClose(EMWork().WorkUnDone, 23 * std::pow(100.0, 1.05));
    // The prices add up to about 1E110, one part in ten billion of the gold, so the drop shows
    // only if the subtraction keeps more than ten digits.
    EXPECT_LT(ZF().points, BigDouble(1e120));
}

TEST_F(ZFEntityTest, AutomationStopsWhereTheChainIsLocked) {
    Record().JX_MialStonList() = {0};  // ZF12 needs the second priest milestone
    GlobalCtr::I().AdAutoZF = true;
    ZF().total = BigDouble::One;
    ZF().points = BigDouble(1e120);
    ZF().AutoMate();
    EXPECT_EQ(Record().ZF_upgList(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
}

TEST_F(ZFEntityTest, UpdateGrantsOnlyTheLargestStartingGold) {
    struct Case {
        std::vector<int> jxMilestones;
        std::vector<int> mgMilestones;
        double gold;
    };
    // Same milestones as in the reset test, but only the best one counts: with the first two the
    // grant is 250, not 330.
    const Case cases[] = {
        {{}, {}, 0}, {{0}, {}, 80}, {{0, 1}, {}, 250}, {{0, 1, 2}, {}, 10000}, {{0, 1, 2}, {0}, 1000000},
    };
    for (const Case& c : cases) {
        Record().JX_MialStonList() = c.jxMilestones;
        Record().MG_MialStonList() = c.mgMilestones;
        GlobalCtr::I().SetNumber(BigDouble::Zero);  // no passive gold
        // The grant is open only while the total is zero, so it is cleared again for each row.
        ZF().points = ZF().best = ZF().total = BigDouble::Zero;
        ZF().Update(0.1f, 0.1f);
        EXPECT_EQ(ZF().points, BigDouble(c.gold)) << c.gold;
        EXPECT_EQ(ZF().best, BigDouble(c.gold)) << c.gold;
        EXPECT_EQ(ZF().total, BigDouble(c.gold)) << c.gold;
    }
    // Once anything has been gained, the grant is over.
    ZF().points = BigDouble(3);
    ZF().Update(0.1f, 0.1f);
    EXPECT_EQ(ZF().points, BigDouble(3));
}

TEST_F(ZFEntityTest, StartingGoldNeverTakesGoldAway) {
    Record().JX_MialStonList() = {0, 1};  // a grant of 250
    struct Case {
        double points, best, expectedPoints, expectedBest, expectedTotal;
    };
    // The grant raises to 250 and does not add: 100 becomes 250, not 350. Points already at 250
    // still set the total, which closes the grant, while 500 leaves the total at 0.
    const Case cases[] = {
        {500, 700, 500, 700, 0},  // gold put straight into the points is kept
        {100, 100, 250, 250, 250},
        {250, 250, 250, 250, 250},
    };
    for (const Case& c : cases) {
        ZF().points = BigDouble(c.points);
        ZF().best = BigDouble(c.best);
        ZF().total = BigDouble::Zero;
        ZF().Update(0.1f, 0.1f);
        EXPECT_EQ(ZF().points, BigDouble(c.expectedPoints)) << c.points;
        EXPECT_EQ(ZF().best, BigDouble(c.expectedBest)) << c.points;
        EXPECT_EQ(ZF().total, BigDouble(c.expectedTotal)) << c.points;
    }
    // Without any grant, gold from the offers survives the next ticks.
    Record().JX_MialStonList().clear();
    ZF().points = BigDouble(1e6);
    ZF().Update(0.1f, 0.1f);
    ZF().Update(0.1f, 0.1f);
    EXPECT_EQ(ZF().points, BigDouble(1e6));
}

TEST_F(ZFEntityTest, PassiveGoldFromPriestSkillAndTowerMilestone) {
    GlobalCtr::I().SetNumber(BigDouble(5e6));
    const BigDouble m = GlobalCtr::I().GetMonsterGold(BigDouble(5e6));
    struct Case {
        bool jx6, mg0;
        double factor;
    };
    // The two sources add: a tenth of the monster gold per second from the priest skill and the
    // full amount from the tower milestone, 1.1 together. Half a second then halves it.
    const Case cases[] = {{false, false, 0}, {true, false, 0.1}, {false, true, 1}, {true, true, 1.1}};
    for (const Case& c : cases) {
        Record().JX_upgList().clear();
        if (c.jx6) Record().JX_upgList().push_back(6);
        Record().MG_MialStonList().clear();
        if (c.mg0) Record().MG_MialStonList().push_back(0);
        ZF().points = ZF().best = BigDouble(40);
        // With a total of 0 the tower milestone would also hand out its 1000000 and swamp the
        // amount being measured.
        ZF().total = BigDouble(40);  // no starting grant
        ZF().Update(0.5f, 0.5f);
        ExpectClose(ZF().points - BigDouble(40), c.factor * m.ToDouble() * 0.5, 1e-7);
        ExpectClose(ZF().total - BigDouble(40), c.factor * m.ToDouble() * 0.5, 1e-7);
    }
}

TEST_F(ZFEntityTest, ResetKeepsEnergyOnlyWithTheFirstTowerMilestone) {
    int resetLevel = 0;
    const Callback<> counter([&] { ++resetLevel; });
    Messenger<>::AddListener(Constant::ResetLevel, counter);

    GlobalCtr::I().SetNumber(BigDouble(10));
    // The 10 energy is above the required 2.5, so the reset pays out gold before the energy is
    // cleared.
    Player().DoReset(Layer::ZF, false);
    EXPECT_EQ(GlobalCtr::I().Number(), BigDouble::Zero);
    EXPECT_EQ(resetLevel, 1);
    EXPECT_GT(ZF().points, BigDouble::Zero);

    Record().MG_MialStonList() = {0};
    GlobalCtr::I().SetNumber(BigDouble(10));
    Player().DoReset(Layer::ZF, false);
    EXPECT_EQ(GlobalCtr::I().Number(), BigDouble(10));
    // Still 1: with the milestone the energy stays and the level reset isn't announced a second
    // time.
    EXPECT_EQ(resetLevel, 1);
    Messenger<>::RemoveListener(Constant::ResetLevel, counter);
}

TEST_F(ZFEntityTest, PointGenerationWithEverySkillIsFiniteAndMemoised) {
    UnlockEveryCondition();
    Own(AllSkills());
    ZF().points = ZF().best = ZF().total = BigDouble::Parse("1E115");
    L<JXEntity>(Layer::JX).best = BigDouble(1e9);
    EMWork().points = BigDouble(1e40);
    GlobalCtr::I().SetNumber(BigDouble::Parse("1E80"));
    GlobalCtr::I().ConstantPointGen = BigDouble::Parse("1E70");
    const BigDouble g = Player().PointGen();
    EXPECT_TRUE(g.IsFinite());
    // The count is read right after the evaluation it measures. Effects call each other, ZF7 using
    // ZF11 and ZF11 using ZF8, so what is stored must be shared between them to stay under this
    // bound.
    EXPECT_GT(g, BigDouble::One);
    // Each skill's effect at most once, plus a handful of other layers' factors.
    EXPECT_LT(EvalScope::StoredCount(), 60);
}

}  // namespace
}  // namespace idletree
