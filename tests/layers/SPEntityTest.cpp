#include <gtest/gtest.h>

#include <cmath>

#include "GameFixture.h"
#include "layers/bd/BDEntity.h"
#include "layers/sp/SPEntity.h"
#include "layers/tg/TGEntity.h"
#include "layers/wi/WIEntity.h"

namespace idletree {
namespace {

class SPEntityTest : public GameFixture {
protected:
    SPEntity& SP() { return L<SPEntity>(Layer::SP); }
};

TEST_F(SPEntityTest, NewGameConstants) {
    EXPECT_FALSE(SP().unl);
    EXPECT_EQ(SP().exponent, 0.02f);
    EXPECT_EQ(SP().type, 1);
    EXPECT_EQ(SP().Requires(), BigDouble::Parse("1E140"));
    EXPECT_EQ(SP().GainExp(), BigDouble::One);
    EXPECT_FALSE(SP().CanBuyMax());
    EXPECT_FALSE(SP().ResetsNothing());
    EXPECT_EQ(SP().ResourceName(), "咒师");
    EXPECT_EQ(SP().BaseResourceName(), "金币");
    EXPECT_EQ(SP().Microtabs(), "您拥有0符咒");
    EXPECT_EQ(SP().MainDisplay(), "");
}

TEST_F(SPEntityTest, StartDataLoadsTheRecordAndGivesEveryKeyALevel) {
    GlobalMgr& r = Record();
    r.SetSP_currentPoint("2");
    r.SetSP_MaxPoint("9");
    r.SetSP_TotalPoint("1E150");
    r.SetSP_Magic("75");
    r.SetSP_Unl(true);
    r.SP_Buyables() = {{1, "3"}, {5, "12.5"}};
    SP().StartData();

    EXPECT_EQ(SP().points, BigDouble(2));
    EXPECT_EQ(SP().best, BigDouble(9));
    EXPECT_EQ(SP().total, BigDouble::Parse("1E150"));
    EXPECT_EQ(SP().magic, BigDouble(75));
    EXPECT_TRUE(SP().unl);
    ASSERT_EQ(SP().BuyablesLevelList.size(), 14u);
    for (int k = 1; k <= 14; ++k) {
        const BigDouble want = k == 1 ? BigDouble(3) : k == 5 ? BigDouble(12.5) : BigDouble::Zero;
        EXPECT_EQ(SP().BuyablesLevelList.at(k), want) << k;
    }
    EXPECT_EQ(SP().Microtabs(), "您拥有75符咒");
}

TEST_F(SPEntityTest, ResetDataClearsLevelsTimersAndTalismans) {
    Record().SP_Buyables() = {{2, "4"}, {9, "30"}};
    Record().SetSP_Magic("100");
    Record().SetSP_currentPoint("8");
    SP().StartData();
    SP().ResetData();

    EXPECT_EQ(SP().points, BigDouble::Zero);
    EXPECT_EQ(SP().best, BigDouble::Zero);
    EXPECT_EQ(SP().total, BigDouble::Zero);
    EXPECT_EQ(SP().magic, BigDouble::Zero);
    ASSERT_EQ(SP().BuyablesLevelList.size(), 14u);
    for (const auto& [k, level] : SP().BuyablesLevelList) EXPECT_EQ(level, BigDouble::Zero) << k;
}

TEST_F(SPEntityTest, ShownAfterSpellResearchUnlessALateChallengeRuns) {
    TGEntity& tg = L<TGEntity>(Layer::TG);
    EXPECT_FALSE(SP().LayerShown());
    L<BDEntity>(Layer::BD).BuyablesLevelList[3] = BigDouble(1);
    for (int chall = 0; chall <= 6; ++chall) {
        tg.SetNowChalls(chall);
        EXPECT_EQ(SP().LayerShown(), chall <= 3) << chall;
    }
}

TEST_F(SPEntityTest, GainMultIsDragonResearchThree) {
    WIEntity& wi = L<WIEntity>(Layer::WI);
    // No dragon research yet: its effect is 0, so a reset pays no spellcasters.
    EXPECT_EQ(SP().GainMult(), BigDouble::Zero);

    wi.BuyablesLevelList[3] = BigDouble(1);
    wi.knowledge = BigDouble(9);
    EXPECT_EQ(SP().GainMult(), wi.BuyablesPool.at(3)->Effect());
    EXPECT_NEAR(SP().GainMult().Log10(), 350 * std::log10(2.0), 1e-9);
}

TEST_F(SPEntityTest, PaidInGold) {
    Player().Get(Layer::ZF).points = BigDouble::Parse("1E141");
    EXPECT_EQ(SP().BaseAmount(), BigDouble::Parse("1E141"));
}

}  // namespace
}  // namespace idletree
