#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "GameFixture.h"
#include "core/NeutralItems.h"
#include "events/Constant.h"
#include "events/Messenger.h"
#include "layers/jx/JXEntity.h"

namespace idletree {
namespace {

class PricedUpgrade : public NeutralUpgrade {
public:
    explicit PricedUpgrade(BigDouble cost) : cost_(cost) {}

protected:
    BigDouble GetCost() override { return cost_; }  // stays locked: JX does not ask

private:
    BigDouble cost_;
};

class PricedMilestone : public NeutralMilestone {
public:
    explicit PricedMilestone(BigDouble requirement) : requirement_(requirement) {}

protected:
    BigDouble GetRequirementDesc() override { return requirement_; }

private:
    BigDouble requirement_;
};

class JXEntityTest : public GameFixture {
protected:
    JXEntity& JX() { return L<JXEntity>(Layer::JX); }

    // The milestones' real requirements: 7 costs nothing and follows 6.
    void PriceMilestones() {
        const double req[] = {1, 2, 3, 4, 5, 6, 7, 0, 9, 12, 13};
        for (int id = 0; id <= 10; ++id) JX().MillstonPool[id] = std::make_unique<PricedMilestone>(BigDouble(req[id]));
    }

    void SetUp() override {
        GameFixture::SetUp();
        Messenger<>::AddListener(Constant::ShowAutoMateZF, Callback<>([this] { ++showZF; }));
        Messenger<>::AddListener(Constant::ShowAutoMateEM, Callback<>([this] { ++showEM; }));
    }

    int showZF = 0;
    int showEM = 0;
};

TEST_F(JXEntityTest, PoolsHoldTheLoaderKeys) {
    ASSERT_EQ(JX().JXItemPool.size(), 10u);
    int key = 1;
    for (const auto& [id, skill] : JX().JXItemPool) {
        EXPECT_EQ(id, key++);
        EXPECT_NE(skill, nullptr) << id;
    }
    ASSERT_EQ(JX().MillstonPool.size(), 11u);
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
    EXPECT_EQ(JX().JXItemList, &Record().JX_upgList());
    EXPECT_EQ(JX().MillstonItemList, &Record().JX_MialStonList());
}

TEST_F(JXEntityTest, ShownOnceGoldSkillFourIsOwnedOrUnlocked) {
    Record().ZF_upgList() = {4};
    EXPECT_TRUE(JX().LayerShown());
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
    JX().JXItemPool[6] = std::make_unique<PricedUpgrade>(BigDouble(6));
    JX().points = BigDouble(5);
    EXPECT_FALSE(JX().CanAfforUpg(6));
    JX().BuyUpg(6);
    EXPECT_FALSE(JX().HaveUpg(6));

    JX().points = BigDouble(13);
    EXPECT_TRUE(JX().CanAfforUpg(6));  // its predecessor is not owned
    JX().BuyUpg(6);
    JX().BuyUpg(6);
    EXPECT_EQ(Record().JX_upgList(), (std::vector<int>{6}));
    EXPECT_EQ(JX().points, BigDouble(7));
    EXPECT_FALSE(JX().CanAfforUpg(6));
    EXPECT_FALSE(JX().CanAfforUpg(11));
}

TEST_F(JXEntityTest, MilestonesAreBoughtInOrderForTheirRequirement) {
    PriceMilestones();
    JX().points = BigDouble(2);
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
    PriceMilestones();
    Record().JX_MialStonList() = {0, 1, 2, 3, 4, 5, 6};
    JX().points = BigDouble(8);
    JX().BuyMeilston();  // 7 costs nothing
    JX().BuyMeilston();  // 8 needs 9
    EXPECT_EQ(Record().JX_MialStonList().size(), 8u);
    EXPECT_EQ(JX().points, BigDouble(8));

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
    EXPECT_TRUE(JX().unl);
    EXPECT_FALSE(JX().AutoCoinUpgrade);
    EXPECT_FALSE(JX().AutoFinderUpgrade);
    EXPECT_TRUE(Record().JX_upgList().empty());
    EXPECT_TRUE(Record().JX_MialStonList().empty());
}

}  // namespace
}  // namespace idletree
