/*
 * Checks the priest layer from loading and pricing to purchases, effects and automation. Priests
 * are bought with gold through the player's DoReset, which wipes the lower layers unless an MG
 * milestone protects them; skills and milestones are then paid for in priests. The owned ids sit
 * in the record's lists, which the entity reaches by pointer, so tests grant ownership by
 * assigning to those lists. Effects, prices and texts are worked out when asked for, and no test
 * here needs a tick. Side effects meant for other parts of the game are seen as broadcasts,
 * counted by the fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "GameFixture.h"
#include "events/Constant.h"
#include "events/Messenger.h"
#include "layers/bk/BankEntity.h"
#include "layers/em/EMEntity.h"
#include "layers/jx/JXEntity.h"
#include "layers/tg/TGEntity.h"
#include "layers/zf/ZFEntity.h"

namespace idletree {
namespace {

// GoogleTest builds a new fixture object for every test, so the event counters begin at zero each
// time.
class JXEntityTest : public GameFixture {
protected:
    JXEntity& JX() { return L<JXEntity>(Layer::JX); }

    ZFEntity& ZF() { return L<ZFEntity>(Layer::ZF); }
    // Replaces the whole list instead of adding to it, so pass every id that should be owned.
    void OwnMgMilestones(std::vector<int> ids) { Record().MG_MialStonList() = std::move(ids); }

    void SetUp() override {
        // Must come first: it resets the process-wide state and builds the game, and the listeners
        // are to be registered on what it leaves behind.
        GameFixture::SetUp();
        Messenger<>::AddListener(Constant::ShowAutoMateZF, Callback<>([this] { ++showZF; }));
        Messenger<>::AddListener(Constant::ShowAutoMateEM, Callback<>([this] { ++showEM; }));
        Messenger<>::AddListener(Constant::ResetLevel, Callback<>([this] { ++resetLevel; }));
        Messenger<>::AddListener(Constant::AutoMateBuyJXUpg, Callback<>([this] { ++autoBuy; }));
    }

    int showZF = 0;
    int showEM = 0;
    int resetLevel = 0;
    int autoBuy = 0;
};

TEST_F(JXEntityTest, PoolsHoldTheLoaderKeys) {
    ASSERT_EQ(JX().JXItemPool.size(), 10u);
    int key = 1;
    for (const auto& [id, skill] : JX().JXItemPool) {
        EXPECT_EQ(id, key++);
        EXPECT_NE(skill, nullptr) << id;
    }
    ASSERT_EQ(JX().MillstonPool.size(), 11u);
    // Milestones are numbered from 0, unlike skills, which start at 1.
    key = 0;
    for (const auto& [id, milestone] : JX().MillstonPool) {
        EXPECT_EQ(id, key++);
        EXPECT_NE(milestone, nullptr) << id;
    }
}

TEST_F(JXEntityTest, NewGameIsLockedAndEmpty) {
    EXPECT_FALSE(JX().unl);
    EXPECT_FALSE(JX().LayerShown());
    EXPECT_EQ(JX().points, BigDouble::Zero);
    EXPECT_EQ(JX().exponent, 1.35f);
    EXPECT_EQ(JX().type, 2);
    EXPECT_EQ(JX().Base(), BigDouble(15000));
    EXPECT_EQ(JX().Requires(), BigDouble(15000));
    EXPECT_EQ(JX().GainMult(), BigDouble::One);
    EXPECT_EQ(JX().GainExp(), BigDouble::One);
    EXPECT_FALSE(JX().ResetsNothing());
    EXPECT_EQ(JX().ResourceName(), "神官");
    EXPECT_EQ(JX().BaseResourceName(), "金币");
    EXPECT_EQ(JX().Microtabs(), "您拥有神官0位，使能量点的收益变为原来的1倍");
    EXPECT_EQ(JX().EffectDescription(), "使能量点的收益变为原来的1倍");
}

TEST_F(JXEntityTest, StartDataLoadsTheRecord) {
    Record().SetJX_Unl(true);
    Record().SetJX_currentPoint("12");
    Record().SetJX_MaxPoint("13");
    Record().SetJX_TotalPoint("1.5E21");
    Record().JX_upgList() = {2};
    Record().JX_MialStonList() = {0, 1};
    // Both flags are raised beforehand so that finding them false shows StartData clears them.
    JX().AutoCoinUpgrade = true;
    JX().AutoFinderUpgrade = true;
    JX().StartData();

    EXPECT_TRUE(JX().unl);
    EXPECT_EQ(JX().points, BigDouble(12));
    EXPECT_EQ(JX().best, BigDouble(13));
    EXPECT_EQ(JX().total, BigDouble::Parse("1.5E21"));
    EXPECT_TRUE(JX().HaveUpg(2));
    EXPECT_FALSE(JX().HaveUpg(1));
    EXPECT_TRUE(JX().HaveMilestone(1));
    EXPECT_FALSE(JX().HaveMilestone(2));
    EXPECT_FALSE(JX().AutoCoinUpgrade);
    EXPECT_FALSE(JX().AutoFinderUpgrade);
    // Same address, not merely equal contents: purchases must land in the list that gets saved.
    EXPECT_EQ(JX().JXItemList, &Record().JX_upgList());
    EXPECT_EQ(JX().MillstonItemList, &Record().JX_MialStonList());
}

TEST_F(JXEntityTest, ShownOnceGoldSkillFourIsOwnedOrUnlocked) {
    Record().ZF_upgList() = {4};
    EXPECT_TRUE(JX().LayerShown());
    // Takes skill 4 away again, so the second check rests on the unl flag alone.
    Record().ZF_upgList().clear();
    JX().unl = true;
    EXPECT_TRUE(JX().LayerShown());
}

TEST_F(JXEntityTest, BuyMaxOnceMilestoneEightIsOwned) {
    EXPECT_FALSE(JX().CanBuyMax());
    Record().JX_MialStonList() = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_TRUE(JX().CanBuyMax());
}

TEST_F(JXEntityTest, SkillPurchaseTestsPriceAndOwnershipButNotUnlock) {
    JX().points = BigDouble(5);
    EXPECT_FALSE(JX().CanAfforUpg(6));
    JX().BuyUpg(6);
    EXPECT_FALSE(JX().HaveUpg(6));

    // 13 - 6 = 7 priests remain, still enough for the price of 6. The second BuyUpg must therefore
    // be stopped by ownership, or the skill would be listed and charged twice.
    JX().points = BigDouble(13);
    EXPECT_TRUE(JX().CanAfforUpg(6));  // its predecessor is not owned
    JX().BuyUpg(6);
    JX().BuyUpg(6);
    EXPECT_EQ(Record().JX_upgList(), (std::vector<int>{6}));
    EXPECT_EQ(JX().points, BigDouble(7));
    EXPECT_FALSE(JX().CanAfforUpg(6));
    // There is no skill 11; an unknown id has to give false and not throw.
    EXPECT_FALSE(JX().CanAfforUpg(11));
}

TEST_F(JXEntityTest, MilestonesAreBoughtInOrderForTheirRequirement) {
    JX().points = BigDouble(2);
    // The call takes no id: it tries the lowest milestone not yet owned and does nothing if that
    // one is too dear. Both automation events come from the successful purchase, so they are
    // counted once.
    JX().BuyMeilston();  // 0 costs 1
    JX().BuyMeilston();  // 1 costs 2: only 1 priest left
    EXPECT_EQ(Record().JX_MialStonList(), (std::vector<int>{0}));
    EXPECT_EQ(JX().points, BigDouble(1));
    EXPECT_EQ(showZF, 1);
    EXPECT_EQ(showEM, 1);
    EXPECT_TRUE(JX().CanAfforMeilSton(0));  // ownership is not the test's business
    EXPECT_FALSE(JX().CanAfforMeilSton(1));
}

TEST_F(JXEntityTest, MilestoneSevenIsFreeAndNothingFollowsTheLast) {
    Record().JX_MialStonList() = {0, 1, 2, 3, 4, 5, 6};
    JX().points = BigDouble(8);
    JX().BuyMeilston();  // 7 costs nothing
    JX().BuyMeilston();  // 8 needs 9
    EXPECT_EQ(Record().JX_MialStonList().size(), 8u);
    EXPECT_EQ(JX().points, BigDouble(8));

    // With all eleven owned there is no next milestone, and even a huge balance must stay
    // untouched.
    Record().JX_MialStonList() = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    JX().points = BigDouble(1e9);
    JX().BuyMeilston();
    EXPECT_EQ(Record().JX_MialStonList().size(), 11u);
    EXPECT_EQ(JX().points, BigDouble(1e9));
    EXPECT_FALSE(JX().CanAfforMeilSton(11));
}

TEST_F(JXEntityTest, ResetDataClearsPriestsSkillsAndMilestones) {
    JX().points = BigDouble(5);
    JX().best = BigDouble(6);
    JX().total = BigDouble(7);
    JX().unl = true;
    JX().AutoCoinUpgrade = true;
    JX().AutoFinderUpgrade = true;
    Record().JX_upgList() = {1, 2};
    Record().JX_MialStonList() = {0, 1};
    JX().ResetData();
    EXPECT_EQ(JX().points, BigDouble::Zero);
    EXPECT_EQ(JX().best, BigDouble::Zero);
    EXPECT_EQ(JX().total, BigDouble::Zero);
    // A reset keeps the layer unlocked, so it stays visible after gold skill 4 is gone.
    EXPECT_TRUE(JX().unl);
    EXPECT_FALSE(JX().AutoCoinUpgrade);
    EXPECT_FALSE(JX().AutoFinderUpgrade);
    EXPECT_TRUE(Record().JX_upgList().empty());
    EXPECT_TRUE(Record().JX_MialStonList().empty());
}

TEST_F(JXEntityTest, EachPriestCostsTheStaticPrice) {
    // 15000 x 15000^(P^1.35) gold for the next priest.
    EXPECT_EQ(Player().GetNextAt(Layer::JX, false, -1), BigDouble(15000));
    JX().points = BigDouble::One;
    // With one priest the exponent is 1^1.35 = 1, so the price is 15000 * 15000 = 2.25E8. With
    // none it is 0, which leaves the plain 15000.
    EXPECT_EQ(Player().GetNextAt(Layer::JX, false, -1), BigDouble(2.25e8));
}

TEST_F(JXEntityTest, APriestNeedsFifteenThousandGoldAndWipesTheLowerLayers) {
    Record().ZF_upgList() = {1, 2, 3, 4};
    L<EMEntity>(Layer::EM).points = BigDouble(7);
    GlobalCtr::I().SetNumber(BigDouble(1e6));

    // One gold short: the attempt must change nothing and broadcast nothing.
    ZF().points = BigDouble(14999);
    Player().DoReset(Layer::JX, false);
    EXPECT_EQ(JX().points, BigDouble::Zero);
    EXPECT_FALSE(JX().unl);
    EXPECT_EQ(ZF().points, BigDouble(14999));
    EXPECT_EQ(resetLevel, 0);

    ZF().points = BigDouble(15000);
    Player().DoReset(Layer::JX, false);
    EXPECT_EQ(JX().points, BigDouble::One);
    EXPECT_TRUE(JX().unl);
    EXPECT_EQ(ZF().points, BigDouble::Zero);
    EXPECT_TRUE(Record().ZF_upgList().empty());
    EXPECT_EQ(L<EMEntity>(Layer::EM).points, BigDouble::Zero);
    EXPECT_EQ(GlobalCtr::I().Number(), BigDouble::Zero);
    EXPECT_EQ(resetLevel, 1);

    // The second priest costs 2.25E8: enough gold for one priest is not enough for two.
    ZF().points = BigDouble(2.2e8);
    Player().DoReset(Layer::JX, false);
    EXPECT_EQ(JX().points, BigDouble::One);
}

TEST_F(JXEntityTest, MilestoneEightBuysEveryPriestTheGoldCovers) {
    // As powers of 15000, the prices have the exponents 1, 2, 1 + 2^1.35 = 3.55 and 1 + 3^1.35 =
    // 5.41. An exponent of 4 lies between the third and the fourth.
    const BigDouble gold = BigDouble(15000).Pow(4);  // covers priests 1 to 3, not the fourth
    ZF().points = gold;
    Player().DoReset(Layer::JX, false);
    EXPECT_EQ(JX().points, BigDouble::One);

    // The first reset left one priest and wiped the gold, so both are put back before the bulk
    // purchase; otherwise it would start from a higher price.
    JX().points = BigDouble::Zero;
    Record().JX_MialStonList() = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    ZF().points = gold;
    Player().DoReset(Layer::JX, false);
    EXPECT_EQ(JX().points, BigDouble(3));
}

TEST_F(JXEntityTest, MagicTowerMilestoneTwoKeepsTheLowerLayers) {
    OwnMgMilestones({0, 1, 2});
    Record().ZF_upgList() = {1, 2};
    L<EMEntity>(Layer::EM).points = BigDouble(7);
    GlobalCtr::I().SetNumber(BigDouble(1e6));
    ZF().points = BigDouble(20000);
    Player().DoReset(Layer::JX, false);
    EXPECT_EQ(JX().points, BigDouble::One);
    // Not even the price of 15000 is taken: under this milestone gold is a requirement, not a
    // payment.
    EXPECT_EQ(ZF().points, BigDouble(20000));
    EXPECT_EQ(Record().ZF_upgList(), (std::vector<int>{1, 2}));
    EXPECT_EQ(L<EMEntity>(Layer::EM).points, BigDouble(7));
    EXPECT_EQ(GlobalCtr::I().Number(), BigDouble(1e6));
    EXPECT_EQ(resetLevel, 0);
}

TEST_F(JXEntityTest, EffectFollowsPriestsSkillSixMilestoneTenAndTheFirstBusiness) {
    JX().points = BigDouble(3);
    // (3 + 1)^2 = 16. Skill 6 changes the formula to (3 + 2)^3 = 125, milestone 10 cubes that to
    // 1953125, and the first business takes the square root, about 1397.5.
    EXPECT_EQ(JX().Effect(), BigDouble(16));
    EXPECT_EQ(JX().Microtabs(), "您拥有神官3位，使能量点的收益变为原来的16倍");
    Record().JX_upgList() = {6};
    EXPECT_EQ(JX().Effect(), BigDouble(125));
    Record().JX_MialStonList() = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_EQ(JX().Effect(), BigDouble(1953125));
    L<BankEntity>(Layer::BK).Setbanking(1);
    EXPECT_NEAR(JX().Effect().ToDouble(), std::sqrt(1953125.0), 1e-6);
}

TEST_F(JXEntityTest, SkillEffectsAndTheirDisplays) {
    JXEntity& jx = JX();
    // Looks the skill up and computes its effect on each call, so changes made between the checks
    // count at once.
    auto effect = [&](int id) { return jx.JXItemPool.at(id)->Effect().ToDouble(); };
    jx.best = BigDouble(20);
    jx.points = BigDouble(30);
    EXPECT_NEAR(effect(1), std::sqrt(2.0), 1e-12);
    // Equals the cube root of skill 1's effect under the same state.
    EXPECT_NEAR(effect(2), std::cbrt(std::sqrt(2.0)), 1e-12);
    Record().JX_upgList() = {4};
    EXPECT_NEAR(effect(1), std::sqrt(3.0), 1e-12);
    // 99 and the 999 below are one short of a power of ten. The results fit log10(99 + 1) + 1 = 3
    // under a square root and log10(999 + 1) + 1 = 4 under a cube root.
    ZF().points = BigDouble(99);
    EXPECT_NEAR(effect(7), std::sqrt(3.0), 1e-12);
    GlobalCtr::I().SetNumber(BigDouble(999));
    EXPECT_NEAR(effect(9), std::cbrt(4.0), 1e-12);
    jx.points = BigDouble(1500);
    EXPECT_EQ(jx.JXItemPool.at(10)->Effect(), BigDouble(2));
    EXPECT_EQ(jx.JXItemPool.at(10)->EffectDisplay(), "x2");
    // For these skills zero comes with an empty display text: it means there is no number to show,
    // not a factor of zero.
    for (int id : {3, 4, 5, 6, 8}) {
        EXPECT_EQ(jx.JXItemPool.at(id)->Effect(), BigDouble::Zero) << id;
        EXPECT_EQ(jx.JXItemPool.at(id)->EffectDisplay(), "") << id;
    }
    EXPECT_EQ(jx.JXItemPool.at(1)->EffectDisplay().substr(0, 1), "^");
}

TEST_F(JXEntityTest, SkillCostsAndUnlocks) {
    JXEntity& jx = JX();
    const double costs[] = {3, 2, 3, 3, 9, 6, 5, 6, 6, 10};
    for (int id = 1; id <= 10; ++id) EXPECT_EQ(jx.JXItemPool.at(id)->Cost(), BigDouble(costs[id - 1])) << id;
    // In a new game even skill 1 is locked, as it waits for a JX milestone.
    for (int id = 1; id <= 10; ++id) EXPECT_FALSE(jx.JXItemPool.at(id)->Unl()) << id;

    Record().JX_MialStonList() = {0, 1, 2};
    EXPECT_TRUE(jx.JXItemPool.at(1)->Unl());
    Record().JX_upgList() = {1, 2, 3, 4, 5};
    EXPECT_FALSE(jx.JXItemPool.at(6)->Unl());  // also needs milestone 5
    Record().JX_MialStonList() = {0, 1, 2, 3, 4, 5};
    EXPECT_TRUE(jx.JXItemPool.at(6)->Unl());
    jx.best = BigDouble(9);
    // Depends on the best priest count, not on the chain: skills 6 to 9 are still not owned here.
    EXPECT_TRUE(jx.JXItemPool.at(10)->Unl());
}

TEST_F(JXEntityTest, SkillSixTextFlipsWithMagicTowerMilestoneZero) {
    ZFItemInterface& six = *JX().JXItemPool.at(6);
    EXPECT_EQ(six.Desc(), "提升神官的数量对能量点的收益。从(x+1)^2变为(x+2)^3");
    // The text is chosen when Desc is called, so the reference taken earlier shows the new wording
    // without being fetched again.
    OwnMgMilestones({0});
    EXPECT_EQ(six.Desc(), "每秒获得金币，根据你当前的能量点数");
}

TEST_F(JXEntityTest, MilestoneTextsAndDone) {
    JXEntity& jx = JX();
    EXPECT_EQ(jx.MillstonPool.at(0)->EffectDesc(), "解锁四个金币【技能】，购买神官和教士后初始拥有80金币");
    EXPECT_EQ(jx.MillstonPool.at(10)->EffectDesc(), "一次可以建造多个银行");
    // Milestone 7 requires nothing, so it counts as done with no priests at all.
    EXPECT_TRUE(jx.MillstonPool.at(7)->Done());
    EXPECT_FALSE(jx.MillstonPool.at(0)->Done());
    jx.points = BigDouble(12);
    // No milestone is owned here, so Done compares priests with the requirement and ignores
    // ownership.
    EXPECT_TRUE(jx.MillstonPool.at(9)->Done());
    EXPECT_FALSE(jx.MillstonPool.at(10)->Done());
}

TEST_F(JXEntityTest, AutomationBuysPriestsOutsideTheThirdChallenge) {
    ZF().points = BigDouble(15000);
    JX().AutoMate();
    EXPECT_EQ(JX().points, BigDouble::Zero);  // not without the magic-tower milestone

    OwnMgMilestones({0, 1, 2});
    // Enough gold and the milestone are both in place, so the challenge alone holds the purchase
    // back.
    L<TGEntity>(Layer::TG).SetNowChalls(3);
    JX().AutoMate();
    EXPECT_EQ(JX().points, BigDouble::Zero);

    L<TGEntity>(Layer::TG).SetNowChalls(0);
    JX().AutoMate();
    EXPECT_EQ(JX().points, BigDouble::One);
    // The milestone kept the 15000 gold through the first purchase, but the next priest costs
    // 2.25E8.
    JX().AutoMate();  // the second priest is not affordable
    EXPECT_EQ(JX().points, BigDouble::One);
}

TEST_F(JXEntityTest, AutomatedSkillsAreAnnouncedNotBought) {
    JX().points = BigDouble(100);
    Record().JX_MialStonList() = {0, 1, 2};  // only skill 1 is unlocked
    // 100 priests would pay for skill 1, so the silence here comes from the permanent upgrade not
    // being set yet.
    JX().AutoMate();
    EXPECT_EQ(autoBuy, 0);

    Permanent().SetAutoWorkerUpgrade(true);
    JX().AutoMate();
    EXPECT_EQ(autoBuy, 1);
    // AutoMate merely broadcasts that a skill can be bought; ownership changes only if a listener
    // acts on it, and the fixture's listener just counts.
    EXPECT_TRUE(Record().JX_upgList().empty());

    Record().JX_upgList() = {1};  // owned: skill 2 is now the one on offer
    // One priest is below the price of 2 for skill 2, so the count must stay at 1.
    JX().points = BigDouble(1);
    JX().AutoMate();
    EXPECT_EQ(autoBuy, 1);  // and it is not affordable
}

}  // namespace
}  // namespace idletree
