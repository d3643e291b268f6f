#include <gtest/gtest.h>

#include <string>

#include "GameFixture.h"
#include "core/NumberText.h"
#include "layers/bd/BDEntity.h"
#include "layers/so/SOEntity.h"

namespace idletree {
namespace {

class SOEntityTest : public GameFixture {
protected:
    SOEntity& SO() { return L<SOEntity>(Layer::SO); }
};

TEST_F(SOEntityTest, NewGameConstants) {
    EXPECT_FALSE(SO().unl);
    EXPECT_EQ(SO().exponent, 0.9f);
    EXPECT_EQ(SO().type, 2);
    EXPECT_EQ(SO().Base(), BigDouble::Parse("1E30"));
    EXPECT_EQ(SO().Requires(), BigDouble::Parse("1E800"));
    EXPECT_EQ(SO().GainMult(), BigDouble::One);
    EXPECT_EQ(SO().GainExp(), BigDouble::One);
    EXPECT_TRUE(SO().CanBuyMax());
    EXPECT_EQ(SO().ResourceName(), "佣兵");
    EXPECT_EQ(SO().BaseResourceName(), "金币");
}

TEST_F(SOEntityTest, StartDataLoadsTheRecordAndGivesEveryKeyALevel) {
    GlobalMgr& r = Record();
    r.SetSO_currentPoint("4");
    r.SetSO_MaxPoint("6");
    r.SetSO_TotalPoint("10");
    r.SetSO_rating("2.5E3");
    r.SetSO_Unl(true);
    r.SO_Buyables() = {{3, "7"}};
    SO().StartData();

    EXPECT_EQ(SO().points, BigDouble(4));
    EXPECT_EQ(SO().best, BigDouble(6));
    EXPECT_EQ(SO().total, BigDouble(10));
    EXPECT_EQ(SO().rating, BigDouble(2500));
    EXPECT_TRUE(SO().unl);
    ASSERT_EQ(SO().BuyablesLevelList.size(), 3u);
    EXPECT_EQ(SO().BuyablesLevelList.at(1), BigDouble::Zero);
    EXPECT_EQ(SO().BuyablesLevelList.at(2), BigDouble::Zero);
    EXPECT_EQ(SO().BuyablesLevelList.at(3), BigDouble(7));
}

TEST_F(SOEntityTest, ResetDataClearsAttributesAndRating) {
    Record().SO_Buyables() = {{1, "2"}, {2, "3"}};
    Record().SetSO_rating("50");
    Record().SetSO_currentPoint("5");
    SO().StartData();
    SO().ResetData();

    EXPECT_EQ(SO().points, BigDouble::Zero);
    EXPECT_EQ(SO().best, BigDouble::Zero);
    EXPECT_EQ(SO().total, BigDouble::Zero);
    EXPECT_EQ(SO().rating, BigDouble::Zero);
    for (const auto& [k, level] : SO().BuyablesLevelList) EXPECT_EQ(level, BigDouble::Zero) << k;
}

TEST_F(SOEntityTest, ShownByMercenaryCampOrOnceUnlocked) {
    EXPECT_FALSE(SO().LayerShown());
    L<BDEntity>(Layer::BD).BuyablesLevelList[6] = BigDouble(1);
    EXPECT_TRUE(SO().LayerShown());
    L<BDEntity>(Layer::BD).BuyablesLevelList[6] = BigDouble::Zero;
    SO().unl = true;
    EXPECT_TRUE(SO().LayerShown());
}

TEST_F(SOEntityTest, TombMilestoneSixStopsResetsOfLowerLayers) {
    EXPECT_FALSE(SO().ResetsNothing());
    Record().TG_MialStonList() = {0, 1, 2, 3, 4, 5, 6};
    EXPECT_TRUE(SO().ResetsNothing());
}

TEST_F(SOEntityTest, SummaryShowsAttributesOnlyOnceUnlocked) {
    SO().rating = BigDouble(12.5);
    const std::string head = "您当前的雇佣兵评分为: <color=#57BE85>12.5</color> ,因此能量点产量变为了" +
                             NumberText(SO().Effect()) + "倍。";
    EXPECT_EQ(SO().Microtabs(), head);

    SO().unl = true;
    SO().atk = BigDouble(1);
    SO().gen = BigDouble(2);
    SO().mhp = BigDouble(3);
    SO().spd = BigDouble(4);
    EXPECT_EQ(SO().Microtabs(), head +
                                    "基础伤害: <color=#57BE85>1</color>,生命恢复速度:<color=#57BE85>2</color> /秒\n"
                                    "最大生命值: <color=#57BE85>3</color> ,\n"
                                    "移动速度: <color=#57BE85>4</color> \n");
}

}  // namespace
}  // namespace idletree
