#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "core/NeutralItems.h"
#include "events/Constant.h"
#include "events/Messenger.h"
#include "layers/em/EMEntity.h"
#include "layers/tg/TGEntity.h"

namespace idletree {
namespace {

class PricedUpgrade : public NeutralUpgrade {
public:
    explicit PricedUpgrade(BigDouble cost) : cost_(cost) {}

protected:
    BigDouble GetCost() override { return cost_; }

private:
    BigDouble cost_;
};

class EMEntityTest : public GameFixture {
protected:
    EMEntity& EM() { return L<EMEntity>(Layer::EM); }
};

TEST_F(EMEntityTest, PoolsHoldTheLoaderKeys) {
    ASSERT_EQ(EM().ItemPool.size(), 10u);
    int key = 1;
    for (const auto& [id, skill] : EM().ItemPool) {
        EXPECT_EQ(id, key++);
        EXPECT_NE(skill, nullptr) << id;
    }
    ASSERT_EQ(EM().BuyablesPool.size(), 6u);
    key = 1;
    for (const auto& [id, buyable] : EM().BuyablesPool) {
        EXPECT_EQ(id, key++);
        EXPECT_NE(buyable, nullptr) << id;
    }
}

TEST_F(EMEntityTest, NewGameState) {
    EXPECT_FALSE(EM().unl);
    EXPECT_EQ(EM().exponent, 0.6f);
    EXPECT_EQ(EM().type, 2);
    EXPECT_EQ(EM().Base(), BigDouble(5000));
    EXPECT_EQ(EM().Requires(), BigDouble::Parse("1E20"));
    EXPECT_EQ(EM().WorkDone, BigDouble::Zero);
    EXPECT_EQ(EM().WorkUnDone, BigDouble::Zero);
    EXPECT_EQ(EM().WorkDoneEffect, BigDouble::One);
    EXPECT_EQ(EM().WorkUndoneEffect, BigDouble::One);
    EXPECT_EQ(EM().wueLog, BigDouble::Parse("1E10"));
    // The empty saved list gets one level per buyable plus the unused index 0.
    EXPECT_EQ(Record().EM_Buyable(), (std::vector<int>(7, 0)));
    EXPECT_EQ(EM().BuyablesLevelList, &Record().EM_Buyable());
    EXPECT_EQ(EM().ItemList, &Record().EM_upgList());
    EXPECT_EQ(EM().ResourceName(), "教士");
    EXPECT_EQ(EM().BaseResourceName(), "金币");
}

TEST_F(EMEntityTest, StartDataLoadsTheRecord) {
    Record().SetEM_Unl(true);
    Record().SetEM_currentPoint("3");
    Record().SetEM_MaxPoint("4");
    Record().SetEM_TotalPoint("5");
    Record().SetWorkDone("1.5E30");
    Record().SetWorkUnDone("250");
    Record().EM_upgList() = {1, 2};
    Record().EM_Buyable() = {0, 3, 0, 0, 0, 0, 2};
    EM().StartData();

    EXPECT_TRUE(EM().unl);
    EXPECT_EQ(EM().points, BigDouble(3));
    EXPECT_EQ(EM().best, BigDouble(4));
    EXPECT_EQ(EM().total, BigDouble(5));
    EXPECT_EQ(EM().WorkDone, BigDouble::Parse("1.5E30"));
    EXPECT_EQ(EM().WorkUnDone, BigDouble(250));
    EXPECT_TRUE(EM().HaveUpg(2));
    EXPECT_FALSE(EM().HaveUpg(3));
    EXPECT_EQ(Record().EM_Buyable(), (std::vector<int>{0, 3, 0, 0, 0, 0, 2}));
    EXPECT_TRUE(EM().HaveBuyables(1));
    EXPECT_FALSE(EM().HaveBuyables(2));
    EXPECT_TRUE(EM().HaveBuyables(6));
    EXPECT_FALSE(EM().HaveBuyables(7));
}

TEST_F(EMEntityTest, UnreadableDevilAndExorcismCountsLoadAsOne) {
    for (const char* text : {"", "abc", "NaN", "1.5Exyz"}) {
        Record().SetWorkDone(text);
        Record().SetWorkUnDone(text);
        EM().StartData();
        EXPECT_EQ(EM().WorkDone, BigDouble::One) << text;
        EXPECT_EQ(EM().WorkUnDone, BigDouble::One) << text;
    }
}

TEST_F(EMEntityTest, AShortSavedLevelListIsPaddedAndKeepsItsLevels) {
    Record().EM_Buyable() = {0, 5};
    EM().StartData();
    EXPECT_EQ(Record().EM_Buyable(), (std::vector<int>{0, 5, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(EM().HaveBuyables(1));
    EXPECT_FALSE(EM().HaveBuyables(6));
}

TEST_F(EMEntityTest, ShownByReachOutsideAnyChallengeButTheFirst) {
    auto& tg = L<TGEntity>(Layer::TG);
    EXPECT_FALSE(EM().LayerShown());
    struct Case {
        int challenge;
        bool shown;
    };
    const Case cases[] = {{0, true}, {1, true}, {2, false}, {6, false}};
    for (const Case& c : cases) {
        tg.nowChall = c.challenge;
        Record().JX_MialStonList() = {0, 1, 2, 3};
        EXPECT_EQ(EM().LayerShown(), c.shown) << "JX milestone 3, challenge " << c.challenge;
        Record().JX_MialStonList().clear();
        EM().unl = true;
        EXPECT_EQ(EM().LayerShown(), c.shown) << "unlocked, challenge " << c.challenge;
        EM().unl = false;
        L<EntityBase>(Layer::MG).unl = true;
        EXPECT_EQ(EM().LayerShown(), c.shown) << "MG unlocked, challenge " << c.challenge;
        L<EntityBase>(Layer::MG).unl = false;
    }
}

TEST_F(EMEntityTest, BuyMaxAndResetsNothingFollowOwnership) {
    EXPECT_FALSE(EM().CanBuyMax());
    Record().JX_upgList() = {8};
    EXPECT_TRUE(EM().CanBuyMax());
    Record().JX_upgList().clear();
    Record().MG_MialStonList() = {0};
    EXPECT_TRUE(EM().CanBuyMax());

    EXPECT_FALSE(EM().ResetsNothing());  // needs JX milestone 6 as well
    Record().JX_MialStonList() = {0, 1, 2, 3, 4, 5, 6};
    EXPECT_TRUE(EM().ResetsNothing());
    Record().MG_MialStonList().clear();
    EXPECT_FALSE(EM().ResetsNothing());
}

TEST_F(EMEntityTest, BuyingSkillTenUnlocksTheMagicTowers) {
    EM().ItemPool[9] = std::make_unique<PricedUpgrade>(BigDouble(252));
    EM().ItemPool[10] = std::make_unique<PricedUpgrade>(BigDouble(300));
    EM().points = BigDouble(400);
    EM().BuyUpg(9);
    EXPECT_FALSE(Record().MG_Unl());
    EM().BuyUpg(10);  // 148 left: too dear
    EXPECT_FALSE(EM().HaveUpg(10));
    EM().points = BigDouble(300);
    EXPECT_TRUE(EM().CanAfforUpg(10));
    EM().BuyUpg(10);
    EXPECT_EQ(EM().points, BigDouble::Zero);
    EXPECT_EQ(Record().EM_upgList(), (std::vector<int>{9, 10}));
    EXPECT_TRUE(Record().MG_Unl());
    EXPECT_FALSE(EM().CanAfforUpg(10));  // owned
}

TEST_F(EMEntityTest, ResetDataClearsTheSimulation) {
    int resetEM = 0;
    Messenger<>::AddListener(Constant::ResetEM, Callback<>([&] { ++resetEM; }));
    EM().points = BigDouble(10);
    EM().best = BigDouble(11);
    EM().total = BigDouble(12);
    EM().WorkDone = BigDouble(1e40);
    EM().WorkUnDone = BigDouble(1e20);
    EM().WorkDoneEffect = BigDouble(50);
    EM().WorkUndoneEffect = BigDouble(0.5);
    EM().WorkDonePerSec = BigDouble(7);
    EM().WorkUndonePerSec = BigDouble(8);
    Record().EM_upgList() = {1, 2, 3};
    Record().EM_Buyable() = {1, 2, 3, 4, 5, 6, 7};

    EM().ResetData();

    EXPECT_EQ(EM().points, BigDouble::Zero);
    EXPECT_EQ(EM().best, BigDouble::Zero);
    EXPECT_EQ(EM().total, BigDouble::Zero);
    EXPECT_EQ(EM().WorkDone, BigDouble::Zero);
    EXPECT_EQ(EM().WorkUnDone, BigDouble::Zero);
    EXPECT_EQ(EM().WorkDoneEffect, BigDouble::One);
    EXPECT_EQ(EM().WorkUndoneEffect, BigDouble::One);
    EXPECT_EQ(EM().WorkDonePerSec, BigDouble::Zero);
    EXPECT_EQ(EM().WorkUndonePerSec, BigDouble::Zero);
    EXPECT_TRUE(Record().EM_upgList().empty());
    EXPECT_EQ(Record().EM_Buyable(), (std::vector<int>(7, 0)));
    EXPECT_EQ(resetEM, 1);
}

TEST_F(EMEntityTest, MainDisplayOfANewGame) {
    EXPECT_EQ(EM().Microtabs(),
              "您已驱除 <color=##f2eadd>0</color> 魔鬼,可提升金币【技能】1,2,3,4,5,7的效果至 <color=#f6c2c2>1</color> 倍。"
              "您有: <color=#57BE85>0</color> 魔鬼,使驱魔效果变为原来的 <color=#f6c2c2>^1</color> 。"
              "教士每秒带来 <color=#f9fbba>0</color> 魔鬼,神官每秒驱除 <color=#f6c2c2>0</color> 魔鬼。"
              "【每秒实际上带来 <color=#d4edf4>0</color> 魔鬼,驱除 <color=#f6c2c2>0</color> 魔鬼。】");
}

TEST_F(EMEntityTest, MainDisplayShowsTheSoftCapFromAHundredClerics) {
    EM().points = BigDouble(10000);
    EM().best = BigDouble(10000);
    EM().awf = BigDouble(1000);  // log 3 of log 4
    EM().WorkUndonePerSec = BigDouble(5);
    EM().WorkDonePerSec = BigDouble(7);
    const std::string text = EM().MainDisplay();
    EXPECT_EQ(text.rfind("超过<color=#d4edf4>100</color>以后，教士的效果将开始下降,目前效果：75%。您已驱除 ", 0), 0u)
        << text;
    EXPECT_NE(text.find("【每秒实际上带来 <color=#d4edf4>-2</color> 魔鬼"), std::string::npos) << text;
}

TEST_F(EMEntityTest, SharedListsSurviveAReload) {
    Record().EM_upgList() = {1};
    Record().EM_Buyable()[3] = 4;
    EM().WorkDone = BigDouble(2.5e21);
    EM().WorkUnDone = BigDouble(42);
    SaveAndReload();
    EXPECT_TRUE(EM().HaveUpg(1));
    EXPECT_EQ(Record().EM_Buyable(), (std::vector<int>{0, 0, 0, 4, 0, 0, 0}));
    EXPECT_EQ(EM().WorkDone, BigDouble(2.5e21));
    EXPECT_EQ(EM().WorkUnDone, BigDouble(42));
}

}  // namespace
}  // namespace idletree
