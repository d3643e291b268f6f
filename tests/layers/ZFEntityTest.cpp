#include <gtest/gtest.h>

#include <memory>

#include "GameFixture.h"
#include "core/NeutralItems.h"
#include "events/Constant.h"
#include "events/Messenger.h"
#include "layers/zf/ZFEntity.h"

namespace idletree {
namespace {

// An upgrade with a price and an unlock the test chooses.
class PricedUpgrade : public NeutralUpgrade {
public:
    PricedUpgrade(BigDouble cost, bool unlocked) : cost_(cost), unlocked_(unlocked) {}

protected:
    BigDouble GetCost() override { return cost_; }
    bool GetUnl() override { return unlocked_; }

private:
    BigDouble cost_;
    bool unlocked_;
};

class ZFEntityTest : public GameFixture {
protected:
    ZFEntity& ZF() { return L<ZFEntity>(Layer::ZF); }
    void Price(int id, double cost, bool unlocked = true) {
        ZF().ZFItemPool[id] = std::make_unique<PricedUpgrade>(BigDouble(cost), unlocked);
    }
};

TEST_F(ZFEntityTest, PoolHoldsTheTwentyThreeSkills) {
    ASSERT_EQ(ZF().ZFItemPool.size(), 23u);
    int key = 1;
    for (const auto& [id, skill] : ZF().ZFItemPool) {
        EXPECT_EQ(id, key++);
        EXPECT_NE(skill, nullptr) << id;
    }
}

TEST_F(ZFEntityTest, StartDataLoadsTheRecord) {
    Record().SetZf_currentPoint("1234.5");
    Record().SetZf_MaxPoint("1.5E21");
    Record().SetZf_TotalPoint("2E-7");
    Record().ZF_upgList() = {3, 1};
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
    Price(1, 5);
    ZF().points = BigDouble(5);
    EXPECT_TRUE(ZF().CanAfforUpg(1));
    ZF().BuyUpg(1);
    EXPECT_TRUE(ZF().HaveUpg(1));
    EXPECT_EQ(ZF().points, BigDouble::Zero);
    EXPECT_EQ(Record().ZF_upgList(), (std::vector<int>{1}));
}

TEST_F(ZFEntityTest, PurchasesThatCannotBeMadeAreIgnored) {
    Price(1, 5);
    Price(2, 10, /*unlocked=*/false);
    ZF().points = BigDouble(100);

    ZF().BuyUpg(2);  // not offered
    EXPECT_FALSE(ZF().CanAfforUpg(2));
    ZF().BuyUpg(1);
    ZF().BuyUpg(1);  // already owned: paid once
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
    const Case cases[] = {
        {{}, {}, 0}, {{0}, {}, 80}, {{0, 1}, {}, 330}, {{0, 1, 2}, {}, 10330}, {{0, 1, 2}, {0}, 1010330},
    };
    for (const Case& c : cases) {
        Record().JX_MialStonList() = c.jxMilestones;
        Record().MG_MialStonList() = c.mgMilestones;
        Record().ZF_upgList() = {1, 2, 3};
        ZF().points = BigDouble(7e9);
        ZF().best = BigDouble(8e9);
        ZF().total = BigDouble(9e9);
        int resetGad = 0;
        const Callback<> counter([&] { ++resetGad; });
        Messenger<>::AddListener(Constant::ResetGad, counter);

        ZF().ResetData();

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
    EXPECT_TRUE(ZF().HaveUpg(1));
    EXPECT_TRUE(ZF().HaveUpg(2));
    EXPECT_EQ(ZF().points, BigDouble(123456));
    EXPECT_EQ(ZF().best, BigDouble(2e30));
    EXPECT_EQ(ZF().total, BigDouble(3e30));
}

}  // namespace
}  // namespace idletree
