/*
 * Sets up the dragon layer's state, runs it through loading, buying, ticks and resets, and
 * compares the results with numbers worked out by hand. A test writes its inputs straight to the
 * live entity or its saved record: research levels, blood in knowledge, dragons in points, owned
 * upgrade ids. Effects, costs and texts are then worked out from that state when asked for. The
 * upgrade list is shared with the record, so a change there counts at once, while a copied field
 * such as exponent waits for StartData. Two tables cover research costs and research 3, and large
 * values are compared as base-10 logarithms.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <cmath>
#include <ostream>
#include <memory>
#include <vector>

#include "GameFixture.h"
#include "core/NeutralItems.h"
#include "core/NumberText.h"
#include "layers/bd/BDEntity.h"
#include "layers/wi/WIEntity.h"
#include "layers/PricedItems.h"
#include "events/Constant.h"
#include "events/Messenger.h"

namespace idletree {
namespace {

using test::PricedUpgrade;

class WIEntityTest : public GameFixture {
protected:
    WIEntity& WI() { return L<WIEntity>(Layer::WI); }
    // The effect is computed from the levels, blood and dragons of the moment, so a test can
    // change one and call again. An unknown k throws from at() instead of adding an empty entry.
    BigDouble R(int k) { return WI().BuyablesPool.at(k)->Effect(); }
    // Replaces the whole list instead of adding to it, so Own({}) takes every upgrade away. The
    // assignment goes into the record's own vector, whose address stays the same, so the entity
    // sees the new ids without another StartData.
    void Own(std::vector<int> ids) { Record().WI_upgList() = std::move(ids); }
};

TEST_F(WIEntityTest, NewGameConstants) {
    EXPECT_FALSE(WI().unl);
    // The field is compared exactly, so the literal must be a float too: 2.6 as a double is a
    // different number.
    EXPECT_EQ(WI().exponent, 2.6f);
    EXPECT_EQ(WI().type, 2);
    EXPECT_EQ(WI().Base(), BigDouble(2));
    EXPECT_EQ(WI().Requires(), BigDouble::Parse("1E18"));
    EXPECT_EQ(WI().GainMult(), BigDouble::One);
    EXPECT_EQ(WI().GainExp(), BigDouble::One);
    EXPECT_TRUE(WI().CanBuyMax());
    EXPECT_FALSE(WI().ResetsNothing());
    EXPECT_EQ(WI().ResourceName(), "巨龙");
    EXPECT_EQ(WI().BaseResourceName(), "咒师");
}

TEST_F(WIEntityTest, StartDataLoadsTheRecordAndSharesTheUpgradeList) {
    GlobalMgr& r = Record();
    r.SetWI_currentPoint("3");
    r.SetWI_MaxPoint("4");
    r.SetWI_TotalPoint("5");
    r.SetWI_knowledge("1E20");
    r.SetWI_bought("1");
    r.SetWI_spent("250");
    r.SetWI_Unl(true);
    // Two of the eight researches are saved, to show that a sparse record still loads into a full
    // set of levels.
    r.WI_Buyables() = {{4, "2"}, {8, "1.235E5"}};
    r.WI_upgList() = {1, 6};
    WI().StartData();

    EXPECT_EQ(WI().points, BigDouble(3));
    EXPECT_EQ(WI().best, BigDouble(4));
    EXPECT_EQ(WI().total, BigDouble(5));
    EXPECT_EQ(WI().knowledge, BigDouble::Parse("1E20"));
    EXPECT_EQ(WI().bought, BigDouble(1));
    EXPECT_EQ(WI().spent, BigDouble(250));
    EXPECT_TRUE(WI().unl);
    ASSERT_EQ(WI().BuyablesLevelList.size(), 8u);
    for (int k = 1; k <= 8; ++k) {
        // The six researches absent from the record must be present at level zero, since costs and
        // effects read levels by number.
        const BigDouble want = k == 4 ? BigDouble(2) : k == 8 ? BigDouble(123500) : BigDouble::Zero;
        EXPECT_EQ(WI().BuyablesLevelList.at(k), want) << k;
    }
    // Compares addresses, not contents: the entity works on the record's list itself, so a
    // purchase is in the record without a separate save step.
    EXPECT_EQ(WI().ItemList, &r.WI_upgList());
    EXPECT_TRUE(WI().HaveUpg(6));
    EXPECT_FALSE(WI().HaveUpg(2));
}

TEST_F(WIEntityTest, UpgradeFortyChangesBaseAtOnceAndExponentAtTheNextStart) {
    // Only the record changes here. Base looks for upgrade 40 at each call and sees it at once,
    // whereas exponent is a stored field that StartData sets, so it stays 2.6 until then.
    Record().WI_upgList().push_back(40);
    EXPECT_EQ(WI().Base(), BigDouble::Parse("1E10"));
    EXPECT_EQ(WI().exponent, 2.6f);
    WI().StartData();
    EXPECT_EQ(WI().exponent, 3.0f);
}

TEST_F(WIEntityTest, BuyUpgSpendsDragonsOnceAndWritesTheRecordList) {
    // Swaps in an upgrade with a price of 2, so the sums below don't depend on the game's real
    // price for upgrade 5.
    WI().ItemPool[5] = std::make_unique<PricedUpgrade>(BigDouble(2));
    WI().points = BigDouble(5);
    EXPECT_FALSE(WI().CanAfforUpg(99));  // not in the pool
    EXPECT_FALSE(WI().CanAfforUpg(6));   // costs 100 dragons
    ASSERT_TRUE(WI().CanAfforUpg(5));

    WI().BuyUpg(5);
    EXPECT_EQ(WI().points, BigDouble(3));
    EXPECT_EQ(Record().WI_upgList(), std::vector<int>{5});
    // Three dragons would still cover the price of 2, so the refusal comes from ownership and not
    // from a lack of dragons. A second charge would leave 1.
    EXPECT_FALSE(WI().CanAfforUpg(5));
    WI().BuyUpg(5);  // owned: ignored
    EXPECT_EQ(WI().points, BigDouble(3));
    EXPECT_EQ(Record().WI_upgList().size(), 1u);

    WI().points = BigDouble(1);
    WI().ItemPool[7] = std::make_unique<PricedUpgrade>(BigDouble(2));
    WI().BuyUpg(7);  // too dear: ignored
    EXPECT_EQ(WI().points, BigDouble(1));
    EXPECT_FALSE(WI().HaveUpg(7));
}

TEST_F(WIEntityTest, ResetDataClearsEverythingTheLayerOwns) {
    GlobalMgr& r = Record();
    r.SetWI_knowledge("7");
    r.SetWI_bought("2");
    r.SetWI_spent("3");
    r.SetWI_currentPoint("9");
    r.WI_Buyables() = {{1, "5"}};
    r.WI_upgList() = {1, 2, 40};
    WI().StartData();
    WI().ResetData();

    EXPECT_EQ(WI().points, BigDouble::Zero);
    EXPECT_EQ(WI().best, BigDouble::Zero);
    EXPECT_EQ(WI().total, BigDouble::Zero);
    EXPECT_EQ(WI().knowledge, BigDouble::Zero);
    EXPECT_EQ(WI().bought, BigDouble::Zero);
    EXPECT_EQ(WI().spent, BigDouble::Zero);
    // Checked through the record because the list is shared: an id left in it would still count as
    // owned after the reset.
    EXPECT_TRUE(r.WI_upgList().empty());
    for (const auto& [k, level] : WI().BuyablesLevelList) EXPECT_EQ(level, BigDouble::Zero) << k;
}

TEST_F(WIEntityTest, DragonResearchShowsTheLayerForGood) {
    BDEntity& bd = L<BDEntity>(Layer::BD);
    // LayerShown does more than answer: once its condition holds it also sets unl and writes the
    // record. This first call shows that asking too early sets neither.
    EXPECT_FALSE(WI().LayerShown());
    EXPECT_FALSE(Record().WI_Unl());

    bd.BuyablesLevelList[7] = BigDouble(1);
    EXPECT_TRUE(WI().LayerShown());
    EXPECT_TRUE(WI().unl);
    EXPECT_TRUE(Record().WI_Unl());

    // Taking the level away again proves that the answer is latched. Without the stored flag the
    // layer would vanish when the temple research is reset.
    bd.BuyablesLevelList[7] = BigDouble::Zero;
    EXPECT_TRUE(WI().LayerShown());
}

TEST_F(WIEntityTest, SummaryNeverShowsNegativeUntamedDragons) {
    WI().points = BigDouble(3);
    // More dragons tamed than owned: 3 − 5 = −2, which the text must show as 0.
    WI().bought = BigDouble(5);
    WI().knowledge = BigDouble(20);
    WI().spent = BigDouble(6);
    EXPECT_EQ(WI().Microtabs(), "巨龙每秒贡献<color=green>" + NumberText(WI().Effect()) +
                                    "</color>龙血\n还有<color=yellow>0</color>未驯服的巨龙\n"
                                    "您拥有<color=white>20</color>龙血\n您已使用<color=grey>6</color>龙血\n");
}

TEST_F(WIEntityTest, NewGameValues) {
    // No dragons: no blood, and every research at its resting value.
    EXPECT_EQ(WI().Effect(), BigDouble::Zero);
    // With every level at 0 the formula gives 0^2 = 0. Research 4 rests at 1 instead, from 0² × (0
    // + 1) + 1, because it is a multiplier.
    EXPECT_EQ(R(1), BigDouble::Zero);
    // The smallest positive float times pi, both widened from single precision.
    EXPECT_EQ(R(2), BigDouble(std::numeric_limits<float>::denorm_min()) * BigDouble(3.1415927f));
    EXPECT_EQ(R(3), BigDouble::Zero);
    EXPECT_EQ(R(4), BigDouble::One);
    for (int k = 5; k <= 8; ++k) EXPECT_EQ(R(k), BigDouble::Zero) << k;
    for (int k = 1; k <= 8; ++k) {
        EXPECT_TRUE(WI().BuyablesPool.at(k)->Unl()) << k;
        EXPECT_EQ(WI().BuyablesPool.at(k)->Title(), std::to_string(k));
    }

    // Upgrade 40: one blood a second from nothing, and a far higher requirement.
    Own({40});
    EXPECT_EQ(WI().Effect(), BigDouble::One);
    EXPECT_EQ(WI().Requires(), BigDouble::Parse("1E50"));
}

// Research costs by level; "levels" are the levels of researches 1..8.
struct CostCase {
    // Research numbers start at 1 and the array at 0, so research k's level is levels[k - 1].
    // Levels left out of a table row are zero.
    int k;
    std::array<double, 8> levels;
    double log10Cost;
};

// A stable listing for the test registry (the padding bytes are not).
void PrintTo(const CostCase& c, std::ostream* os) { *os << "research " << c.k; }

class WIResearchCostTest : public WIEntityTest, public ::testing::WithParamInterface<CostCase> {};

TEST_P(WIResearchCostTest, Cost) {
    const CostCase& c = GetParam();
    // Sets all eight levels, not just that of the research under test, because some costs also
    // read the levels of others.
    for (int k = 1; k <= 8; ++k) WI().BuyablesLevelList[k] = BigDouble(c.levels[k - 1]);
    const BigDouble cost = WI().BuyablesPool.at(c.k)->Cost();
    // The floor can take off almost 1, which matters for small costs, so these are compared
    // directly with a tolerance of just over 1. Larger costs are compared by logarithm with a
    // relative tolerance, as the floor no longer shows there.
    if (c.log10Cost < 15) {
        // small enough for the floor to show
        const double want = std::pow(10.0, c.log10Cost);
        EXPECT_NEAR(cost.ToDouble(), want, 1 + 1e-12 * want) << NumberText(cost);
    } else {
        EXPECT_NEAR(cost.Log10(), c.log10Cost, 1e-9 * c.log10Cost) << NumberText(cost);
    }
    EXPECT_EQ(cost, cost.Floor());
}

// The steepening joins without a jump: at level 25 the squared form 25²/25 gives the same exponent
// as the plain level, so the first row to differ is 26, with 27.04. In the same way research 4 at
// level 7 uses 49/6 ≈ 8.17 instead of 7. The 2^0.9 and 5^0.9 terms are the effects of research 8
// at level 1 and research 7 at level 2.
INSTANTIATE_TEST_SUITE_P(
    Table, WIResearchCostTest,
    ::testing::Values(
        // At level 0 each cost is its scale times its base.
        CostCase{1, {}, 2}, CostCase{2, {}, 5}, CostCase{3, {}, std::log10(1.5e7)},
        CostCase{4, {}, std::log10(2e11)}, CostCase{5, {}, std::log10(5e16)}, CostCase{6, {}, 32},
        CostCase{7, {}, 60}, CostCase{8, {}, 116},
        // Level 24 is below the steepening; at 25, x = 625/25 = 25; at 26, 676/25.
        CostCase{1, {24}, 2 * std::pow(1.2, 24)}, CostCase{1, {25}, 2 * std::pow(1.2, 25)},
        CostCase{1, {26}, 2 * std::pow(1.2, 26.0 * 26 / 25)},
        // Level 6 of research 5: x = 36/6 = 6, 1000000^(1.55^6) × 5E10.
        CostCase{5, {0, 0, 0, 0, 6}, 6 * std::pow(1.55, 6) + std::log10(5e10)},
        CostCase{4, {0, 0, 0, 7}, 4 * std::pow(1.225, 49.0 / 6) + std::log10(2e7)},
        // Research 8 adds to research 2's exponent and research 6's level; 7 and 8 to research 3's.
        CostCase{2, {0, 1, 0, 0, 0, 0, 0, 1}, 2 * std::pow(1.225, 1 + std::pow(2.0, 0.9)) + 3},
        CostCase{3, {0, 0, 2, 0, 0, 0, 2, 0}, 2 * std::pow(1.225, 2 + std::pow(5.0, 0.9)) + std::log10(1.5e5)},
        CostCase{6, {0, 0, 0, 0, 0, 3, 0, 1}, 11 * std::pow(0.1 * (3 + std::pow(2.0, 0.9)) + 1.3, 3 + std::pow(2.0, 0.9)) + 21},
        CostCase{7, {0, 0, 0, 0, 0, 0, 4}, 20 * (std::pow(1.7, 4) + 4.0 / 3) + 40},
        CostCase{8, {0, 0, 0, 0, 0, 0, 0, 2}, 50 * (std::pow(1.7, 2) + 2.0 / 3) + 66}),
    [](const ::testing::TestParamInfo<CostCase>& info) {
        // Several rows share a research number, so the row index is added to keep the test names
        // unique.
        return "Research" + std::to_string(info.param.k) + "_" + std::to_string(info.index);
    });

TEST_F(WIEntityTest, ResearchEffects) {
    // Research 1: (L1 + L2 + L3 + L4 + R6 + R8)^(2 + L3/5 + R5 + R7 + R8).
    WI().BuyablesLevelList[1] = BigDouble(2);
    WI().BuyablesLevelList[3] = BigDouble(5);
    // (2 + 5)^(2 + 5/5) = 7^3 = 343. Research 3 counts twice, once in the base and once in the
    // exponent.
    EXPECT_EQ(R(1), BigDouble(343));
    WI().BuyablesLevelList[5] = BigDouble(1);
    // Research 5 at level 1 adds 1 to the exponent, giving 7^4 = 2401.
    EXPECT_NEAR(R(1).ToDouble(), 2401, 1e-9);

    // Research 4: L4² × (D + 1) + 1.
    WI().BuyablesLevelList[4] = BigDouble(3);
    WI().points = BigDouble(2);
    // 3² × (2 + 1) + 1 = 28.
    EXPECT_EQ(R(4), BigDouble(28));

    // Research 2 lifts the tiny base by ((M + 1)^1E8)^0.75, M = (L2 + R6) × log10(log10(R1 + 1) + 1).
    for (int k = 1; k <= 8; ++k) WI().BuyablesLevelList[k] = BigDouble::Zero;
    WI().BuyablesLevelList[1] = BigDouble(1);
    WI().BuyablesLevelList[2] = BigDouble(1);
    // R1 = 2^2 = 4
    const double m = std::log10(std::log10(5.0) + 1);
    // The sum is taken in logarithms because the value is near 10 to the power 6.75 million, far
    // past a double. The first term is the lift, the other two the tiny resting value, about
    // 10^-44.
    const double want = 1e8 * 0.75 * std::log10(m + 1) + std::log10(double(std::numeric_limits<float>::denorm_min())) +
                        std::log10(double(3.1415927f));
    EXPECT_NEAR(R(2).Log10(), want, 1e-6);
}

TEST_F(WIEntityTest, BuyingResearchSpendsBloodOnly) {
    WI().knowledge = BigDouble(150);
    BuyablesBase& r1 = *WI().BuyablesPool.at(1);
    ASSERT_TRUE(r1.CanAfford());
    r1.Buy();
    // The first level costs 100, so 150 − 100 = 50 remains. The spent counter below must stay at
    // 0, as buying research doesn't touch it.
    EXPECT_EQ(WI().knowledge, BigDouble(50));
    EXPECT_EQ(WI().Level(1), BigDouble::One);
    EXPECT_EQ(WI().spent, BigDouble::Zero);
    EXPECT_EQ(r1.Cost(), BigDouble(251));  // floor(100^1.2)
    EXPECT_FALSE(r1.CanAfford());
}

TEST_F(WIEntityTest, DragonBloodPerSecond) {
    WI().points = BigDouble(3);
    // 3^1.05 ≈ 3.17, so three dragons give 2^3.17 − 1 ≈ 8 blood a second.
    const BigDouble base = BigDouble(2).Pow(std::pow(3.0, 1.05)) - BigDouble::One;
    EXPECT_NEAR(WI().Effect().ToDouble(), base.ToDouble(), 1e-12);

    // Research 1 adds to the base and multiplies: (E + R1) × (R1 + 1).
    WI().BuyablesLevelList[1] = BigDouble(2);  // R1 = 4
    // Adding comes before multiplying: (8 + 4) × 5 ≈ 60. The other order would give about 44.
    const double withR1 = (base.ToDouble() + 4) * 5;
    EXPECT_NEAR(WI().Effect().ToDouble(), withR1, 1e-9);

    // Upgrades 24 and 30 multiply while owned.
    WI().knowledge = BigDouble(10);
    L<BDEntity>(Layer::BD).BuyablesLevelList[7] = BigDouble(4);
    Own({24, 30});
    const double u24 = WI().ItemPool.at(24)->Effect().ToDouble();
    // With 10 blood the base of the logarithm is (10^0.4)^11 = 10^4.4, so log_b(1E100) + 1 =
    // 100/4.4 + 1 ≈ 23.7.
    EXPECT_NEAR(u24, 100 / 4.4 + 1, 1e-9);
    // The last factor of 5 is upgrade 30: temple research 7 at level 4, plus 1.
    EXPECT_NEAR(WI().Effect().ToDouble(), withR1 * u24 * 5, 1e-6);

    // A tick adds a second's worth times its length.
    const BigDouble before = WI().knowledge;
    // The rate must be read before the tick. Upgrade 24 depends on the blood held, so a rate read
    // afterwards would no longer be the one that was applied.
    const BigDouble rate = WI().Effect();
    // The gain follows the first argument, half a second; the 7.0 must have no influence on it.
    WI().Update(0.5f, 7.0f);
    EXPECT_NEAR(WI().knowledge.ToDouble(), (before + rate * BigDouble(0.5)).ToDouble(), 1e-6);
}

TEST_F(WIEntityTest, RequirementDividedByOwnedUpgradesAndResearchThree) {
    const BigDouble e18 = BigDouble::Parse("1E18");
    // Upgrade 35 is worked out from the spellcasters, so they need a value large enough to make it
    // a real divisor.
    Player().Get(Layer::SP).points = BigDouble::Parse("1E700");
    WI().knowledge = BigDouble::Parse("1E10");
    // Upgrade 15 divides by 1; 18 and 35 by their effects.
    Own({15});
    EXPECT_EQ(WI().Requires(), e18);
    Own({15, 18, 35});
    const BigDouble u18 = WI().ItemPool.at(18)->Effect();
    const BigDouble u35 = WI().ItemPool.at(35)->Effect();
    // The divisors outweigh the 18 by far, since upgrade 35 alone is 1E400 here. The requirement
    // therefore drops well below 1, and even below the range of a double, so it is compared by
    // logarithm.
    EXPECT_NEAR(WI().Requires().Log10(), 18 - u18.Log10() - u35.Log10(), 1e-9);

    // Research 3: q / (R3^(t − 1))^(log_(R3+1)(1E20) + 1), t = log_(R3+1)(1E10) + 1 + (D + 1)^0.5.
    Own({});
    WI().knowledge = BigDouble(9);
    WI().BuyablesLevelList[3] = BigDouble(1);
    WI().points = BigDouble(3);
    const double lr = R(3).Log10();
    // An assertion that stops the test, because the figures below are built on lr. Blood 9 and one
    // level give 2^350, which three dragons raise to the power 4^0.02, so lr ≈ 108.3.
    ASSERT_NEAR(lr, 350 * std::log10(2.0) * std::pow(4.0, 0.02), 1e-9);
    // lr stands in for the logarithm of R3 + 1: beside a value near 1E108 the added 1 is lost. The
    // closing 2 is (3 + 1)^0.5.
    const double t = 10 / lr + 1 + 2;
    EXPECT_NEAR(WI().Requires().Log10(), 18 - lr * (t - 1) * (20 / lr + 1), 1e-6);
}

TEST_F(WIEntityTest, LittleOrNoBloodGivesUpgradesSixteenAndEighteenOrdinaryValues) {
    Own({16, 18});
    WI().knowledge = BigDouble::One;
    const BigDouble at1 = WI().ItemPool.at(16)->Effect();
    // At 1 blood, K^0.08 is 1 and the logarithm has base 2, leaving log2(1E10)^0.85 ≈ 19.6.
    EXPECT_NEAR(at1.ToDouble(), std::pow(std::log2(1e10), 0.85), 1e-9);
    EXPECT_EQ(WI().ItemPool.at(18)->Effect(), BigDouble::One);
    // Zero, a tiny amount and a half are where a logarithm of blood would be minus infinity or
    // negative. Upgrade 16 must keep its value at 1 blood, and upgrade 18 must divide by 1, so the
    // requirement stays 1E18.
    for (const char* blood : {"0", "1E-300", "0.5"}) {
        WI().knowledge = BigDouble::Parse(blood);
        EXPECT_EQ(WI().ItemPool.at(16)->Effect(), at1) << blood;
        EXPECT_EQ(WI().ItemPool.at(18)->Effect(), BigDouble::One) << blood;
        EXPECT_EQ(WI().Requires(), BigDouble::Parse("1E18")) << blood;
    }
    // Just above 1 the requirement is divided by barely more than 1: no step at 1.
    WI().knowledge = BigDouble(1.001);
    EXPECT_NEAR(WI().ItemPool.at(18)->Effect().ToDouble(), 1.0, 1e-4);
}

// The engine's static formula: a reset needs Requires × 2^(dragons^2.6) spellcasters.
TEST_F(WIEntityTest, ResetTakesSeveralDragonsAndClearsTheLowerLayers) {
    PlayerEntity& p = Player();
    int clearJx = 0;
    int resetLevel = 0;
    // The listeners are added before the reset so that its messages are counted; one reset must
    // send each of the two exactly once.
    Messenger<>::AddListener(Constant::ClearJXUI, Callback<>([&] { ++clearJx; }));
    Messenger<>::AddListener(Constant::ResetLevel, Callback<>([&] { ++resetLevel; }));
    // All start at the same nonzero value, so a layer that was cleared can be told from one that
    // was left alone.
    for (Layer l : {Layer::ZF, Layer::EM, Layer::BK, Layer::JX, Layer::MG, Layer::BD, Layer::SO}) p.Get(l).points = BigDouble(7);
    GlobalCtr::I().SetNumber(BigDouble(1000));
    WI().knowledge = BigDouble(40);
    WI().BuyablesLevelList[2] = BigDouble(1);
    Own({1});

    // 2^8 × 1E18: (log2 256)^(1/2.6) = 2.22, so two levels and one more.
    p.Get(Layer::SP).points = BigDouble::Parse("2.56E20");
    // Checked step by step: the first three dragons need 1, 2 and about 67 times 1E18, within the
    // 256 at hand, while a fourth needs about 2^17.4 times. The gain is asked for before DoReset,
    // which clears the spellcasters it is computed from.
    EXPECT_EQ(p.GetResetGain(Layer::WI, -1), BigDouble(3));
    p.DoReset(Layer::WI, false);
    EXPECT_EQ(WI().points, BigDouble(3));
    EXPECT_TRUE(WI().unl);

    for (Layer l : {Layer::ZF, Layer::EM, Layer::BK, Layer::JX, Layer::SP}) EXPECT_EQ(p.Get(l).points, BigDouble::Zero) << int(l);
    // These layers are not below this one in the reset, so they keep their points.
    for (Layer l : {Layer::MG, Layer::BD, Layer::SO}) EXPECT_EQ(p.Get(l).points, BigDouble(7)) << int(l);
    EXPECT_EQ(GlobalCtr::I().Number(), BigDouble::Zero);
    // The dragon layer keeps its own blood, research levels and upgrades through its own reset;
    // losing them would undo the player's progress in it.
    EXPECT_EQ(WI().knowledge, BigDouble(40));
    EXPECT_EQ(WI().Level(2), BigDouble::One);
    EXPECT_TRUE(WI().HaveUpg(1));
    EXPECT_EQ(clearJx, 1);
    EXPECT_EQ(resetLevel, 1);
}

TEST_F(WIEntityTest, ResearchTexts) {
    WI().BuyablesLevelList[1] = BigDouble(1);  // R1 = 1
    // The cost in the text is that of the next level, floor(100^1.2) = 251, not the 100 paid for
    // the level owned.
    EXPECT_EQ(WI().BuyablesPool.at(1)->Display(),
              "等级1\n,花费:251龙血\n使基础的龙血获取量增加2,并使龙血获取量变为2倍.");
    EXPECT_EQ(WI().BuyablesPool.at(4)->Display(),
              "等级0\n,花费:" + NumberText(BigDouble(2e11)) + "龙血\n使驱魔的效果和神庙研究速度变为 1倍");

    // Research 3's divisor: log_(1E20)(w + 1), w = (log_(v+1)(1E10))^(R3 + 1), v = R3(R3 + 1) + 1 + (D + 1)^0.5.
    WI().BuyablesLevelList[1] = BigDouble::Zero;
    WI().BuyablesLevelList[3] = BigDouble(1);  // no blood: R3 = 1
    // One level and no blood give log10(1 × 1) + 1 = 1, and 1^350 = 1. The hand calculation of v
    // below relies on this exact value.
    ASSERT_EQ(R(3), BigDouble::One);
    // v + 1 = 5, so log_5(1E10) ≈ 14.3, and its square is w ≈ 205.
    const double w = std::pow(10 / std::log10(5.0), 2);  // v = 1 × 2 + 1 + 1
    const std::string text = WI().BuyablesPool.at(3)->Display();
    const std::string head = "等级1\n,花费:" + NumberText(WI().BuyablesPool.at(3)->Cost()) +
                             "龙血\n使咒师获取量变为 1倍，并将龙血获取所需的咒师数值除以";
    const std::string tail = "(基于龙血和巨龙)。另外使巨龙【研究】1的基础等级增加 1，并使巨龙【研究】1 效果的指数增加 0.2.";
    // These checks stop the test on failure because the divisor is cut out by the lengths of head
    // and tail. With a shorter text the unsigned subtraction would wrap around.
    ASSERT_EQ(text.substr(0, head.size()), head);
    ASSERT_GT(text.size(), head.size() + tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    const std::string divisor = text.substr(head.size(), text.size() - head.size() - tail.size());
    // In the display form, as every number on the screens: two decimals.
    EXPECT_EQ(divisor, NumberText(BigDouble(std::log10(w + 1) / 20)));
    // log10(w + 1) / 20 ≈ 0.1157, which rounds to 0.12. The literal pins the display form itself,
    // which a comparison through NumberText alone can't do.
    EXPECT_EQ(divisor, "0.12");
}

// Research 3 reads researches 5 to 8 for its level bonus.
struct ResearchCase {
    double l3, l5, l6, l7, l8;
    const char* knowledge;
    double dragons;
    double r5;         // expected research 5 effect
    double log10R3;    // expected log10 of research 3's effect (-inf for 0)
};

class WIResearchThreeTest : public WIEntityTest, public ::testing::WithParamInterface<ResearchCase> {};

TEST_P(WIResearchThreeTest, Effect) {
    const ResearchCase& c = GetParam();
    WI().BuyablesLevelList[3] = BigDouble(c.l3);
    WI().BuyablesLevelList[5] = BigDouble(c.l5);
    WI().BuyablesLevelList[6] = BigDouble(c.l6);
    WI().BuyablesLevelList[7] = BigDouble(c.l7);
    WI().BuyablesLevelList[8] = BigDouble(c.l8);
    WI().knowledge = BigDouble::Parse(c.knowledge);
    WI().points = BigDouble(c.dragons);

    // Research 5 is checked first because research 3 adds it to its level: if this fails, the
    // failure below follows from it.
    EXPECT_NEAR(WI().BuyablesPool.at(5)->Effect().ToDouble(), c.r5, 1e-12 * std::max(1.0, c.r5));
    const BigDouble r3 = WI().BuyablesPool.at(3)->Effect();
    // An effect of 0 has no finite logarithm, and the difference of two infinities is not a
    // number, so this case is compared directly with zero.
    if (std::isinf(c.log10R3)) {
        EXPECT_EQ(r3, BigDouble::Zero);
    } else {
        EXPECT_NEAR(r3.Log10(), c.log10R3, 1e-9 * std::max(1.0, std::fabs(c.log10R3)));
    }
}

const double kL2 = std::log10(2.0);
const double kL3 = std::log10(3.0);
const double kL4 = std::log10(4.0);
// Marks the rows whose expected effect is exactly 0, the logarithm of zero being minus infinity.
const double kNoResearch = -INFINITY;

// The rows follow one form: ((level + research 5) × (blood + 1)), its logarithm plus 1, to the
// power 350. Around the cap, 3^350 ≈ 10^167 stays as it is, while 4^350 ≈ 10^210.7 becomes
// 10^165.4. Research 5's own cap joins smoothly: sqrt(10 × 10) = 10, and 12 becomes about 10.95.
INSTANTIATE_TEST_SUITE_P(
    Table, WIResearchThreeTest,
    ::testing::Values(
        // A new game: no level and no blood, so the logarithm is of 0 and the effect is 0.
        ResearchCase{0, 0, 0, 0, 0, "0", 0, 0, kNoResearch},
        // Blood alone is not enough: the level factor is still 0.
        ResearchCase{0, 0, 0, 0, 0, "1E30", 5, 0, kNoResearch},
        // log10(1 × 10) + 1 = 2 → 2^350.
        ResearchCase{1, 0, 0, 0, 0, "9", 0, 0, 350 * kL2},
        // 3^350 is below 10^200 and stays.
        ResearchCase{1, 0, 0, 0, 0, "99", 0, 0, 350 * kL3},
        // 4^350 is above 10^200: sqrt(v × 10^120).
        ResearchCase{1, 0, 0, 0, 0, "999", 0, 0, (350 * kL4 + 120) / 2},
        // Dragons raise it to the power (D + 1)^0.02.
        ResearchCase{1, 0, 0, 0, 0, "9", 31, 0, 350 * kL2 * std::pow(32.0, 0.02)},
        // Research 5 stands in for missing research 3 levels: log10(3) + 1.
        ResearchCase{0, 3, 0, 0, 0, "0", 0, 3, 1000 * 0.35 * std::log10(kL3 + 1)},
        // Research 5 sums researches 6 to 8: 1^0.9 + 5^0.9 + 2^0.9, below 10.
        ResearchCase{0, 0, 1, 2, 1, "0", 0, 1 + std::pow(5.0, 0.9) + std::pow(2.0, 0.9),
                     1000 * 0.35 * std::log10(std::log10(1 + std::pow(5.0, 0.9) + std::pow(2.0, 0.9)) + 1)},
        // From 10 on research 5 is sqrt(l × 10); exactly 10 stays 10.
        ResearchCase{0, 10, 0, 0, 0, "0", 0, 10, 350 * kL2},
        ResearchCase{0, 12, 0, 0, 0, "0", 0, std::sqrt(120.0), 350 * std::log10(std::log10(std::sqrt(120.0)) + 1)}));

}  // namespace
}  // namespace idletree
