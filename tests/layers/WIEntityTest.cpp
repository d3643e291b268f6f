#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "GameFixture.h"
#include "core/NeutralItems.h"
#include "core/NumberText.h"
#include "layers/bd/BDEntity.h"
#include "layers/wi/WIEntity.h"
#include "layers/PricedItems.h"

namespace idletree {
namespace {

using test::PricedUpgrade;

class WIEntityTest : public GameFixture {
protected:
    WIEntity& WI() { return L<WIEntity>(Layer::WI); }
};

TEST_F(WIEntityTest, NewGameConstants) {
    EXPECT_FALSE(WI().unl);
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
        const BigDouble want = k == 4 ? BigDouble(2) : k == 8 ? BigDouble(123500) : BigDouble::Zero;
        EXPECT_EQ(WI().BuyablesLevelList.at(k), want) << k;
    }
    EXPECT_EQ(WI().ItemList, &r.WI_upgList());
    EXPECT_TRUE(WI().HaveUpg(6));
    EXPECT_FALSE(WI().HaveUpg(2));
}

TEST_F(WIEntityTest, UpgradeFortyChangesBaseAtOnceAndExponentAtTheNextStart) {
    Record().WI_upgList().push_back(40);
    EXPECT_EQ(WI().Base(), BigDouble::Parse("1E10"));
    EXPECT_EQ(WI().exponent, 2.6f);
    WI().StartData();
    EXPECT_EQ(WI().exponent, 3.0f);
}

TEST_F(WIEntityTest, BuyUpgSpendsDragonsOnceAndWritesTheRecordList) {
    WI().ItemPool[5] = std::make_unique<PricedUpgrade>(BigDouble(2));
    WI().points = BigDouble(5);
    EXPECT_FALSE(WI().CanAfforUpg(99));  // not in the pool
    EXPECT_FALSE(WI().CanAfforUpg(6));   // never offered yet: no price
    ASSERT_TRUE(WI().CanAfforUpg(5));

    WI().BuyUpg(5);
    EXPECT_EQ(WI().points, BigDouble(3));
    EXPECT_EQ(Record().WI_upgList(), std::vector<int>{5});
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
    EXPECT_TRUE(r.WI_upgList().empty());
    for (const auto& [k, level] : WI().BuyablesLevelList) EXPECT_EQ(level, BigDouble::Zero) << k;
}

TEST_F(WIEntityTest, DragonResearchShowsTheLayerForGood) {
    BDEntity& bd = L<BDEntity>(Layer::BD);
    EXPECT_FALSE(WI().LayerShown());
    EXPECT_FALSE(Record().WI_Unl());

    bd.BuyablesLevelList[7] = BigDouble(1);
    EXPECT_TRUE(WI().LayerShown());
    EXPECT_TRUE(WI().unl);
    EXPECT_TRUE(Record().WI_Unl());

    bd.BuyablesLevelList[7] = BigDouble::Zero;
    EXPECT_TRUE(WI().LayerShown());
}

TEST_F(WIEntityTest, SummaryNeverShowsNegativeUntamedDragons) {
    WI().points = BigDouble(3);
    WI().bought = BigDouble(5);
    WI().knowledge = BigDouble(20);
    WI().spent = BigDouble(6);
    EXPECT_EQ(WI().Microtabs(), "巨龙每秒贡献<color=green>" + NumberText(WI().Effect()) +
                                    "</color>龙血\n还有<color=yellow>0</color>未驯服的巨龙\n"
                                    "您拥有<color=white>20</color>龙血\n您已使用<color=grey>6</color>龙血\n");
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

    EXPECT_NEAR(WI().BuyablesPool.at(5)->Effect().ToDouble(), c.r5, 1e-12 * std::max(1.0, c.r5));
    const BigDouble r3 = WI().BuyablesPool.at(3)->Effect();
    if (std::isinf(c.log10R3)) {
        EXPECT_EQ(r3, BigDouble::Zero);
    } else {
        EXPECT_NEAR(r3.Log10(), c.log10R3, 1e-9 * std::max(1.0, std::fabs(c.log10R3)));
    }
}

const double kL2 = std::log10(2.0);
const double kL3 = std::log10(3.0);
const double kL4 = std::log10(4.0);
const double kNoResearch = -INFINITY;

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
