/*
 * Follows the SO layer from loading a save to its reset: gold, the points of the ZF layer, pays
 * for mercenaries and also for the three attributes. Update turns the mercenary count and the
 * attribute levels into the rating, atk, mhp, spd and gen, and Effect then reads the rating to
 * multiply point generation. Since those values are derived, a test that assigns them by hand has
 * to read them before an update runs. Amounts beyond the range of a double are parsed from
 * strings.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "core/NumberText.h"
#include "events/Constant.h"
#include "events/Messenger.h"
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
    // Saving attribute 3 alone shows that StartData adds keys 1 and 2 at level 0 while keeping the
    // stored level.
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
    // Loading first gives ResetData nonzero points, rating and levels to clear.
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
    // Back to zero, so that unl alone has to show the layer.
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
    // Built after the rating is assigned, because the text contains Effect, which depends on the
    // rating.
    const std::string head = "您当前的雇佣兵评分为: <color=#57BE85>12.5</color> ,因此能量点产量变为了" +
                             NumberText(SO().Effect()) + "倍。";
    EXPECT_EQ(SO().Microtabs(), head);

    SO().unl = true;
    // These values last because no update runs in this test; Update would recompute them from the
    // mercenaries.
    SO().atk = BigDouble(1);
    SO().gen = BigDouble(2);
    SO().mhp = BigDouble(3);
    SO().spd = BigDouble(4);
    EXPECT_EQ(SO().Microtabs(), head +
                                    "基础伤害: <color=#57BE85>1</color>,生命恢复速度:<color=#57BE85>2</color> /秒\n"
                                    "最大生命值: <color=#57BE85>3</color> ,\n"
                                    "移动速度: <color=#57BE85>4</color> \n");
}

// For attribute 1 the cost is 1E(810 + 30x). x starts as the level and, for the thresholds 100,
// 50, 20 and 10 in that order, becomes x² / threshold if it has reached the threshold. Level 20
// gives 400 / 20 = 20, then 400 / 10 = 40, so the exponent is 810 + 1200 = 2010. The order
// matters: taking 10 before 20 would give 80 instead of 40.
TEST_F(SOEntityTest, AttributeCostsSquareTheLevelPastEachThreshold) {
    struct Case {
        int k;
        double level;
        const char* cost;
    } const cases[] = {
        {1, 0, "1E810"},   {2, 0, "1E850"},   {3, 0, "1E1000"},
        {1, 9, "1E1080"},  {1, 10, "1E1110"},  // 10 -> 100/10 = 10
        {1, 20, "1E2010"},                     // 20 -> 400/20 = 20 -> 400/10 = 40
        {1, 100, "1E12000810"},                // 100 -> 100 -> 200 -> 2000 -> 400000
        {3, 10, "1E1800"},
    };
    for (const Case& c : cases) {
        SO().BuyablesLevelList[c.k] = BigDouble(c.level);
        // Whole powers of 1E30 may carry an ulp of the double power.
        const BigDouble cost = SO().BuyablesPool.at(c.k)->Cost();
        // The costs are far beyond what a double can hold, so the quotient, which is close to 1,
        // is what gets converted.
        EXPECT_NEAR((cost / BigDouble::Parse(c.cost)).ToDouble(), 1.0, 1e-14) << c.k << " at " << c.level;
    }
}

TEST_F(SOEntityTest, AttributesAreBoughtWithGoldOnceUnlocked) {
    BuyablesBase& strength = *SO().BuyablesPool.at(1);
    EXPECT_FALSE(strength.Unl());
    SO().unl = true;
    EXPECT_TRUE(strength.Unl());
    EXPECT_EQ(strength.Title(), "力量");
    EXPECT_EQ(strength.Effect(), BigDouble(5));

    EntityBase& zf = Player().Get(Layer::ZF);
    // Pays the first cost of 1E810 and leaves 0.5E810, far below the next cost of 1E(810 + 30).
    zf.points = BigDouble::Parse("1.5E810");
    ASSERT_TRUE(strength.CanAfford());
    strength.Buy();
    EXPECT_EQ(SO().Level(1), BigDouble::One);
    EXPECT_EQ(strength.Effect(), BigDouble(6));
    EXPECT_EQ(zf.points, BigDouble::Parse("1.5E810") - BigDouble::Parse("1E810"));
    EXPECT_FALSE(strength.CanAfford());  // the next costs 1E840
    EXPECT_EQ(strength.Display(), "基础属性:6\n,花费:" + NumberText(BigDouble::Parse("1E840")) +
                                      "金币\n,增加佣兵的攻击伤害");
}

TEST_F(SOEntityTest, RatingAndAttributesFollowTheMercenariesEveryTick) {
    // Every attribute at level 0 is worth 5, so the rating is the mercenary count.
    SO().points = BigDouble(7);
    SO().rating = BigDouble(99);  // a saved rating is replaced on the first tick
    Player().OnUpdate(0.1f, 0.1f);
    EXPECT_EQ(SO().rating, BigDouble(7));
    // atk is count × attribute 1, mhp is 5 × count × attribute 2, spd is count × attribute 3 / 5,
    // and gen is count × the cube root of attribute 3, halved. Seven mercenaries with attributes
    // of 5 give 35, 175 and 7.
    EXPECT_EQ(SO().atk, BigDouble(35));
    EXPECT_EQ(SO().mhp, BigDouble(175));
    EXPECT_EQ(SO().spd, BigDouble(7));
    EXPECT_NEAR(SO().gen.ToDouble(), 7 * std::cbrt(5.0) / 2, 1e-12);

    // Levels 1, 2, 3 make the attributes 6, 7, 8.
    SO().BuyablesLevelList = {{1, BigDouble(1)}, {2, BigDouble(2)}, {3, BigDouble(3)}};
    SO().points = BigDouble(10);
    // No time passes, yet the values change: they are computed afresh from the current state, not
    // accumulated. The rating becomes 10 × 336 / 125 = 26.88, and gen is 10 × 2 / 2 = 10.
    SO().Update(0, 0);
    EXPECT_NEAR(SO().rating.ToDouble(), 10 * 6 * 7 * 8 / 125.0, 1e-12);
    EXPECT_EQ(SO().atk, BigDouble(60));
    EXPECT_EQ(SO().mhp, BigDouble(350));
    EXPECT_EQ(SO().spd, BigDouble(16));
    EXPECT_EQ(SO().gen, BigDouble(10));
}

TEST_F(SOEntityTest, EffectGrowsWithTheRatingAndMultipliesPointGeneration) {
    EXPECT_EQ(SO().Effect(), BigDouble::One);  // no mercenaries, rating 0
    const BigDouble before = Player().PointGen();
    SO().rating = BigDouble(9);  // 10^15 × (1 + 1)^5
    EXPECT_EQ(SO().Effect(), BigDouble(3.2e16));
    // Dividing by the expected factor makes the tolerance relative. Near 3.2e16 neighbouring
    // doubles are 4 apart, so an absolute tolerance of 1e-12 would demand an exact match.
    EXPECT_NEAR((Player().PointGen() / before).ToDouble() / 3.2e16, 1.0, 1e-12);
    EXPECT_EQ(SO().EffectDescription(), "使怪物掉落金币变为原来的" + NumberText(BigDouble(3.2e16)) + "倍");
}

TEST_F(SOEntityTest, AResetPaysMercenariesForGoldAndClearsTheLowerLayers) {
    std::vector<std::string> events;
    Messenger<>::AddListener(Constant::ClearJXUI, Callback<>([&] { events.push_back("ClearJXUI"); }));
    Messenger<>::AddListener(Constant::ResetLevel, Callback<>([&] { events.push_back("ResetLevel"); }));
    EntityBase& zf = Player().Get(Layer::ZF);
    // floor((70 / 30)^(1 / 0.9)) + 1 = floor(2.56) + 1: three mercenaries at once
    zf.points = BigDouble::Parse("1E870");
    for (Layer l : {Layer::JX, Layer::EM, Layer::BK, Layer::SP}) Player().Get(l).points = BigDouble(4);
    GlobalCtr::I().SetNumber(BigDouble(50));
    Player().DoReset(Layer::SO, false);

    EXPECT_EQ(SO().points, BigDouble(3));
    EXPECT_TRUE(SO().unl);
    for (Layer l : {Layer::ZF, Layer::JX, Layer::EM, Layer::BK, Layer::SP}) {
        EXPECT_EQ(Player().Get(l).points, BigDouble::Zero) << static_cast<int>(l);
    }
    EXPECT_EQ(GlobalCtr::I().Number(), BigDouble::Zero);
    EXPECT_EQ(events, (std::vector<std::string>{"ClearJXUI", "ResetLevel"}));
}

TEST_F(SOEntityTest, TombMilestoneSixKeepsEverythingBelowOnReset) {
    Record().TG_MialStonList() = {0, 1, 2, 3, 4, 5, 6};
    EntityBase& zf = Player().Get(Layer::ZF);
    // Exactly the requirement: (0 / 30)^(1 / 0.9) + 1 = 1 mercenary. The gold is still there
    // afterwards because this milestone stops the payment along with the lower resets.
    zf.points = BigDouble::Parse("1E800");
    for (Layer l : {Layer::JX, Layer::EM, Layer::BK, Layer::SP}) Player().Get(l).points = BigDouble(4);
    GlobalCtr::I().SetNumber(BigDouble(50));
    Player().DoReset(Layer::SO, false);

    EXPECT_EQ(SO().points, BigDouble::One);
    EXPECT_EQ(zf.points, BigDouble::Parse("1E800"));
    for (Layer l : {Layer::JX, Layer::EM, Layer::BK, Layer::SP}) {
        EXPECT_EQ(Player().Get(l).points, BigDouble(4)) << static_cast<int>(l);
    }
    EXPECT_EQ(GlobalCtr::I().Number(), BigDouble(50));
}

}  // namespace
}  // namespace idletree
