#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "GameFixture.h"
#include "core/NeutralItems.h"
#include "layers/mg/MGEntity.h"
#include "layers/PricedItems.h"

namespace idletree {
namespace {

using test::PricedMilestone;

class MGEntityTest : public GameFixture {
protected:
    MGEntity& MG() { return L<MGEntity>(Layer::MG); }

    std::vector<int> LevelKeys() {
        std::vector<int> keys;
        for (const auto& entry : MG().BuyablesLevelList) keys.push_back(entry.first);
        return keys;
    }
};

TEST_F(MGEntityTest, PoolsHoldTheLoaderKeys) {
    ASSERT_EQ(MG().MillstonPool.size(), 9u);
    int key = 0;
    for (const auto& [id, milestone] : MG().MillstonPool) {
        EXPECT_EQ(id, key++);
        EXPECT_NE(milestone, nullptr) << id;
    }
    ASSERT_EQ(MG().BuyablesPool.size(), 10u);
    key = 1;
    for (const auto& [id, building] : MG().BuyablesPool) {
        EXPECT_EQ(id, key++);
        EXPECT_NE(building, nullptr) << id;
    }
}

TEST_F(MGEntityTest, NewGameState) {
    EXPECT_FALSE(MG().unl);
    EXPECT_FALSE(MG().LayerShown());
    EXPECT_EQ(MG().exponent, 1.01f);
    EXPECT_EQ(MG().type, 2);
    EXPECT_EQ(MG().Base(), BigDouble(1.22727));
    EXPECT_EQ(MG().Requires(), BigDouble(22));
    EXPECT_FALSE(MG().CanBuyMax());
    EXPECT_FALSE(MG().HaveUpg(1));
    EXPECT_FALSE(MG().CanAfforUpg(1));
    EXPECT_EQ(LevelKeys(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    for (const auto& [id, level] : MG().BuyablesLevelList) EXPECT_EQ(level, BigDouble::Zero) << id;
    for (int i = 0; i < MGEntity::BuildingCount; ++i) {
        EXPECT_EQ(MG().LandsAvailable[i], BigDouble::Zero);
        EXPECT_EQ(MG().LandsAllocated[i], BigDouble::Zero);
    }
    EXPECT_EQ(MG().Microtabs(), "");
    EXPECT_EQ(MG().ResourceName(), "魔塔");
    EXPECT_EQ(MG().BaseResourceName(), "银行");
}

TEST_F(MGEntityTest, StartDataLoadsTheRecordAndFillsMissingLevels) {
    Record().SetMG_Unl(true);
    Record().SetMG_currentPoint("4");
    Record().SetMG_MaxPoint("5");
    Record().SetMG_TotalPoint("6");
    Record().SetMG_Allocat("3");
    Record().MG_MialStonList() = {0, 1};
    Record().MG_Buyable() = {{0, "0"}, {3, "2"}, {10, "1.235E5"}};
    MG().AutoWorkfinderReset = true;
    MG().StartData();

    EXPECT_TRUE(MG().unl);
    EXPECT_EQ(MG().points, BigDouble(4));
    EXPECT_EQ(MG().best, BigDouble(5));
    EXPECT_EQ(MG().total, BigDouble(6));
    EXPECT_EQ(MG().allocated, BigDouble(3));
    EXPECT_FALSE(MG().AutoWorkfinderReset);
    EXPECT_TRUE(MG().HaveMilestone(1));
    EXPECT_FALSE(MG().HaveMilestone(2));
    EXPECT_EQ(MG().MillstonItemList, &Record().MG_MialStonList());
    // Saved keys stay (0 included); every building without one starts at level 0.
    EXPECT_EQ(LevelKeys(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(MG().BuyablesLevelList.at(3), BigDouble(2));
    EXPECT_EQ(MG().BuyablesLevelList.at(10), BigDouble(123500));
    EXPECT_EQ(MG().BuyablesLevelList.at(1), BigDouble::Zero);
}

TEST_F(MGEntityTest, ShownOnceClericSkillTenIsOwnedOrUnlocked) {
    Record().EM_upgList() = {10};
    EXPECT_TRUE(MG().LayerShown());
    Record().EM_upgList().clear();
    MG().unl = true;
    EXPECT_TRUE(MG().LayerShown());
}

TEST_F(MGEntityTest, ResetsNothingWithTombMilestoneSix) {
    EXPECT_FALSE(MG().ResetsNothing());
    Record().TG_MialStonList() = {0, 1, 2, 3, 4, 5, 6};
    EXPECT_TRUE(MG().ResetsNothing());
}

TEST_F(MGEntityTest, MilestonesAreBoughtInOrderForTheirRequirement) {
    const double req[] = {1, 2, 3, 4, 5, 6, 7, 8, 10};
    for (int id = 0; id < 9; ++id) MG().MillstonPool[id] = std::make_unique<PricedMilestone>(BigDouble(req[id]));
    MG().points = BigDouble(3);
    MG().BuyMeilston();  // 0 costs 1
    MG().BuyMeilston();  // 1 costs 2
    MG().BuyMeilston();  // 2 costs 3: nothing left
    EXPECT_EQ(Record().MG_MialStonList(), (std::vector<int>{0, 1}));
    EXPECT_EQ(MG().points, BigDouble::Zero);

    Record().MG_MialStonList() = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    MG().points = BigDouble(1e9);
    MG().BuyMeilston();
    EXPECT_EQ(Record().MG_MialStonList().size(), 9u);
    EXPECT_EQ(MG().points, BigDouble(1e9));
    EXPECT_FALSE(MG().CanAfforMeilSton(9));
}

TEST_F(MGEntityTest, ResetDataClearsTowersBuildingsAndMilestones) {
    MG().points = BigDouble(9);
    MG().best = BigDouble(10);
    MG().total = BigDouble(11);
    MG().allocated = BigDouble(4);
    MG().AutoWorkfinderReset = true;
    MG().BuyablesLevelList[2] = BigDouble(3);
    MG().LandsAllocated[1] = BigDouble(12);
    Record().MG_MialStonList() = {0, 1, 2};
    MG().ResetData();

    EXPECT_EQ(MG().points, BigDouble::Zero);
    EXPECT_EQ(MG().best, BigDouble::Zero);
    EXPECT_EQ(MG().total, BigDouble::Zero);
    EXPECT_EQ(MG().allocated, BigDouble::Zero);
    EXPECT_FALSE(MG().AutoWorkfinderReset);
    EXPECT_EQ(LevelKeys(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    for (const auto& [id, level] : MG().BuyablesLevelList) EXPECT_EQ(level, BigDouble::Zero) << id;
    EXPECT_EQ(MG().LandsAllocated[1], BigDouble(12));  // allocated land is not given back
    EXPECT_TRUE(Record().MG_MialStonList().empty());
}

TEST_F(MGEntityTest, LevelsAndMilestonesSurviveAReload) {
    MG().BuyablesLevelList[5] = BigDouble(2);
    MG().allocated = BigDouble(2);
    Record().MG_MialStonList() = {0};
    SaveAndReload();
    EXPECT_EQ(MG().BuyablesLevelList.at(5), BigDouble(2));
    EXPECT_EQ(MG().allocated, BigDouble(2));
    EXPECT_TRUE(MG().HaveMilestone(0));
}

}  // namespace
}  // namespace idletree
