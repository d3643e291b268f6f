#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "layers/bk/BankEntity.h"
#include "layers/tg/TGEntity.h"

namespace idletree {
namespace {

class BankEntityTest : public GameFixture {
protected:
    BankEntity& BK() { return L<BankEntity>(Layer::BK); }

    std::vector<int> DepositKeys() {
        std::vector<int> keys;
        for (const auto& entry : BK().BuyablesLevelList) keys.push_back(entry.first);
        return keys;
    }
};

TEST_F(BankEntityTest, PoolHoldsTheNineBusinesses) {
    ASSERT_EQ(BK().BuyablesPool.size(), 9u);
    int key = 1;
    for (const auto& [id, business] : BK().BuyablesPool) {
        EXPECT_EQ(id, key++);
        EXPECT_NE(business, nullptr) << id;
    }
}

TEST_F(BankEntityTest, NewGameState) {
    EXPECT_FALSE(BK().unl);
    EXPECT_EQ(BK().exponent, 1.25f);
    EXPECT_EQ(BK().type, 2);
    EXPECT_EQ(BK().Base(), BigDouble(50000));
    EXPECT_EQ(BK().Requires(), BigDouble::Parse("1E13"));
    EXPECT_EQ(BK().e10, BigDouble::Parse("1E10"));
    EXPECT_TRUE(BK().BuyablesLevelList.empty());
    EXPECT_EQ(BK().banking(), 0);
    EXPECT_FALSE(BK().HaveUpg(1));
    EXPECT_FALSE(BK().HaveMilestone(0));
    EXPECT_FALSE(BK().CanAfforUpg(1));
    EXPECT_FALSE(BK().ResetsNothing());
    EXPECT_EQ(BK().ResourceName(), "银行");
    EXPECT_EQ(BK().BaseResourceName(), "金币");
}

TEST_F(BankEntityTest, StartDataKeepsExactlyTheSavedDepositKeys) {
    Record().SetBK_Unl(true);
    Record().SetBK_currentPoint("3");
    Record().SetBK_MaxPoint("12");
    Record().SetBK_TotalPoint("15");
    Record().Data().bk_buyables = {{2, "5"}, {7, "1.235E5"}, {9, "0"}};
    BK().StartData();

    EXPECT_TRUE(BK().unl);
    EXPECT_EQ(BK().points, BigDouble(3));
    EXPECT_EQ(BK().best, BigDouble(12));
    EXPECT_EQ(BK().total, BigDouble(15));
    EXPECT_EQ(DepositKeys(), (std::vector<int>{2, 7, 9}));
    EXPECT_EQ(BK().BuyablesLevelList.at(7), BigDouble(123500));
    EXPECT_TRUE(BK().HaveBuyables(9));  // present, whatever the value
    EXPECT_FALSE(BK().HaveBuyables(1));
}

TEST_F(BankEntityTest, BankingModeIsTheRecordsField) {
    BK().Setbanking(16);
    EXPECT_EQ(Record().BK_banking(), 16);
    Record().SetBK_banking(4);
    EXPECT_EQ(BK().banking(), 4);
}

TEST_F(BankEntityTest, ResetDataClearsBanksBusinessAndDeposits) {
    BK().points = BigDouble(20);
    BK().best = BigDouble(21);
    BK().total = BigDouble(22);
    BK().speed = BigDouble(3);
    BK().bankTime = BigDouble(40);
    BK().Setbanking(16);
    BK().BuyablesLevelList = {{1, BigDouble(1e30)}, {4, BigDouble(5)}};
    BK().ResetData();

    EXPECT_EQ(BK().points, BigDouble::Zero);
    EXPECT_EQ(BK().best, BigDouble::Zero);
    EXPECT_EQ(BK().total, BigDouble::Zero);
    EXPECT_EQ(BK().speed, BigDouble::Zero);
    EXPECT_EQ(BK().bankTime, BigDouble::Zero);
    EXPECT_EQ(Record().BK_banking(), 0);
    EXPECT_EQ(DepositKeys(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    for (const auto& [id, deposit] : BK().BuyablesLevelList) EXPECT_EQ(deposit, BigDouble::Zero) << id;
}

TEST_F(BankEntityTest, ResetYWEndsTheBusinessButKeepsTheBanks) {
    BK().points = BigDouble(20);
    BK().best = BigDouble(21);
    BK().speed = BigDouble(3);
    BK().bankTime = BigDouble(40);
    BK().Setbanking(1);
    BK().BuyablesLevelList = {{3, BigDouble(7)}};
    BK().ResetYW();

    EXPECT_EQ(BK().points, BigDouble(20));
    EXPECT_EQ(BK().best, BigDouble(21));
    EXPECT_EQ(BK().speed, BigDouble::Zero);
    EXPECT_EQ(BK().bankTime, BigDouble::Zero);
    EXPECT_EQ(BK().banking(), 0);
    EXPECT_EQ(DepositKeys(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(BK().BuyablesLevelList.at(3), BigDouble::Zero);
}

TEST_F(BankEntityTest, ShownByReachOutsideChallengesOtherThanOneAndTwo) {
    auto& tg = L<TGEntity>(Layer::TG);
    EXPECT_FALSE(BK().LayerShown());
    struct Case {
        int challenge;
        bool shown;
    };
    const Case cases[] = {{0, true}, {1, true}, {2, true}, {3, false}, {5, false}};
    for (const Case& c : cases) {
        tg.nowChall = c.challenge;
        Record().JX_MialStonList() = {0, 1, 2, 3, 4, 5, 6};
        EXPECT_EQ(BK().LayerShown(), c.shown) << "JX milestone 6, challenge " << c.challenge;
        Record().JX_MialStonList() = {0, 1, 2, 3, 4, 5};
        EXPECT_FALSE(BK().LayerShown()) << "JX milestone 5 only, challenge " << c.challenge;
        BK().unl = true;
        EXPECT_EQ(BK().LayerShown(), c.shown) << "unlocked, challenge " << c.challenge;
        BK().unl = false;
        Player().Get(Layer::MG).unl = true;
        EXPECT_EQ(BK().LayerShown(), c.shown) << "MG unlocked, challenge " << c.challenge;
        Player().Get(Layer::MG).unl = false;
    }
}

TEST_F(BankEntityTest, BuyMaxWithJXMilestoneTenOrMGMilestoneZero) {
    EXPECT_FALSE(BK().CanBuyMax());
    Record().JX_MialStonList() = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_TRUE(BK().CanBuyMax());
    Record().JX_MialStonList().clear();
    Record().MG_MialStonList() = {0};
    EXPECT_TRUE(BK().CanBuyMax());
}

TEST_F(BankEntityTest, MainDisplayByBankingMode) {
    EXPECT_EQ(BK().Microtabs(), "能量点产量的总加成为: <color=#57BE85>1</color>倍。");
    BK().bankTime = BigDouble(12.5);
    BK().speed = BigDouble(3);
    BK().Setbanking(3);
    EXPECT_EQ(BK().MainDisplay(),
              "您已经进行了: <color=#57BE85>12.5</color> 的业务,\n"
              "能量点产量的总加成为: <color=#57BE85>1</color>倍。");
    BK().Setbanking(16);
    EXPECT_EQ(BK().MainDisplay(),
              "您已经进行了: <color=#57BE85>12.5</color> 的业务,\n"
              "您拥有: <color=#57BE85>3</color> 速度,\n"
              "能量点产量的总加成为: <color=#57BE85>1</color>倍。");
}

TEST_F(BankEntityTest, DepositKeysAndModeSurviveAReload) {
    BK().BuyablesLevelList = {{4, BigDouble(123456)}};
    BK().Setbanking(8);
    BK().points = BigDouble(2);
    SaveAndReload();
    EXPECT_EQ(DepositKeys(), (std::vector<int>{4}));
    // Levels are stored as display text, which keeps four digits.
    EXPECT_EQ(BK().BuyablesLevelList.at(4), BigDouble(123500));
    EXPECT_EQ(BK().banking(), 8);
    EXPECT_EQ(BK().points, BigDouble(2));
}

}  // namespace
}  // namespace idletree
