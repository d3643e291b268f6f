#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "GameFixture.h"
#include "core/NeutralItems.h"
#include "layers/bd/BDEntity.h"
#include "layers/tg/TGEntity.h"
#include "platform/Log.h"
#include "layers/PricedItems.h"

namespace idletree {
namespace {

using test::PricedMilestone;

class TGEntityTest : public GameFixture {
protected:
    TGEntity& TG() { return L<TGEntity>(Layer::TG); }
    void SetEnergy(const BigDouble& v) { GlobalCtr::I().SetNumber(v); }
};

TEST_F(TGEntityTest, NewGameConstants) {
    EXPECT_FALSE(TG().unl);
    EXPECT_EQ(TG().exponent, 1.5f);
    EXPECT_EQ(TG().type, 2);
    EXPECT_EQ(TG().Base(), BigDouble::Parse("1E30"));
    EXPECT_EQ(TG().Requires(), BigDouble::Parse("1E520"));
    EXPECT_EQ(TG().GainMult(), BigDouble::One);
    EXPECT_EQ(TG().GainExp(), BigDouble::One);
    EXPECT_EQ(TG().nowChall, 0);
    EXPECT_TRUE(TG().HaveChalls(0));
    EXPECT_TRUE(TG().BuyablesLevelList.empty());
    EXPECT_EQ(TG().ResourceName(), "陵墓");
    EXPECT_EQ(TG().BaseResourceName(), "金币");
    EXPECT_EQ(TG().Microtabs(),
              "开始和关闭【挑战】会重置陵墓，解锁秘籍：“自动购买神官的技能”、“自动购买教士的技能”、“自动购买咒师的前四个研究”");
}

TEST_F(TGEntityTest, StartDataLoadsTheRecordAndSharesItsLists) {
    GlobalMgr& r = Record();
    r.SetTG_currentPoint("3");
    r.SetTG_MaxPoint("8");
    r.SetTG_TotalPoint("11");
    r.SetTG_elo("1500");
    r.SetTG_AutoAutoToggles(true);
    r.SetTG_autoSpells(true);
    r.SetTG_autoSpellRebuyables(true);
    r.SetTG_NowChall(2);
    r.SetTG_Unl(true);
    r.TG_Buyables() = {{2, "3"}};
    r.TG_MialStonList() = {0, 1};
    r.TG_ChallsList() = {1};
    TG().StartData();

    EXPECT_EQ(TG().points, BigDouble(3));
    EXPECT_EQ(TG().best, BigDouble(8));
    EXPECT_EQ(TG().total, BigDouble(11));
    EXPECT_EQ(TG().elo, BigDouble(1500));
    EXPECT_TRUE(TG().autoAutoToggles);
    EXPECT_TRUE(TG().autoSpells);
    EXPECT_TRUE(TG().autoSpellRebuyables);
    EXPECT_EQ(TG().nowChall, 2);
    EXPECT_TRUE(TG().unl);
    // Only the keys the record has: no level is made up for buyable 1.
    EXPECT_EQ(TG().BuyablesLevelList, (std::map<int, BigDouble>{{2, BigDouble(3)}}));
    EXPECT_EQ(TG().MillstonItemList, &r.TG_MialStonList());
    EXPECT_EQ(TG().ChallsList, &r.TG_ChallsList());
    EXPECT_TRUE(TG().HaveMilestone(1));
    EXPECT_FALSE(TG().HaveMilestone(2));
    EXPECT_TRUE(TG().DoneChalls(1));
    EXPECT_FALSE(TG().DoneChalls(2));
    EXPECT_TRUE(TG().HaveChalls(2));
    EXPECT_FALSE(TG().HaveChalls(0));
}

TEST_F(TGEntityTest, ResetDataKeepsMilestonesChallengesAndLevels) {
    GlobalMgr& r = Record();
    r.SetTG_currentPoint("5");
    r.SetTG_MaxPoint("5");
    r.SetTG_TotalPoint("5");
    r.SetTG_elo("900");
    r.SetTG_NowChall(4);
    r.TG_Buyables() = {{1, "2"}};
    r.TG_MialStonList() = {0};
    r.TG_ChallsList() = {1, 2};
    TG().StartData();
    TG().ResetData();

    EXPECT_EQ(TG().points, BigDouble::Zero);
    EXPECT_EQ(TG().best, BigDouble::Zero);
    EXPECT_EQ(TG().total, BigDouble::Zero);
    EXPECT_EQ(TG().elo, BigDouble::Zero);
    EXPECT_EQ(TG().nowChall, 4);
    EXPECT_EQ(TG().BuyablesLevelList.at(1), BigDouble(2));
    EXPECT_EQ(r.TG_MialStonList(), std::vector<int>{0});
    EXPECT_EQ(r.TG_ChallsList(), (std::vector<int>{1, 2}));
}

TEST_F(TGEntityTest, MilestonesAreBoughtInOrderWithTombs) {
    const double req[] = {2, 3, 4, 6, 15, 40, 80};
    for (int k = 0; k <= 6; ++k) TG().MillstonPool[k] = std::make_unique<PricedMilestone>(BigDouble(req[k]));
    TG().points = BigDouble(3);

    EXPECT_FALSE(TG().CanAfforMeilSton(7));  // not in the pool
    TG().BuyMeilston();
    EXPECT_EQ(TG().points, BigDouble(1));
    EXPECT_EQ(Record().TG_MialStonList(), std::vector<int>{0});
    TG().BuyMeilston();  // milestone 1 needs 3 tombs: refused
    EXPECT_EQ(TG().points, BigDouble(1));
    EXPECT_EQ(Record().TG_MialStonList().size(), 1u);
}

TEST_F(TGEntityTest, MilestonesThreeAndSixSwitchBuyMaxAndResets) {
    EXPECT_FALSE(TG().CanBuyMax());
    EXPECT_FALSE(TG().ResetsNothing());
    Record().TG_MialStonList() = {0, 1, 2, 3};
    EXPECT_TRUE(TG().CanBuyMax());
    EXPECT_FALSE(TG().ResetsNothing());
    Record().TG_MialStonList() = {0, 1, 2, 3, 4, 5, 6};
    EXPECT_TRUE(TG().ResetsNothing());
}

TEST_F(TGEntityTest, ShownByNecromancyOrOnceUnlocked) {
    EXPECT_FALSE(TG().LayerShown());
    L<BDEntity>(Layer::BD).BuyablesLevelList[4] = BigDouble(1);
    EXPECT_TRUE(TG().LayerShown());
    L<BDEntity>(Layer::BD).BuyablesLevelList[4] = BigDouble::Zero;
    TG().unl = true;
    EXPECT_TRUE(TG().LayerShown());
}

TEST_F(TGEntityTest, ChallengesAreOfferedByTombsAndNecromancy) {
    BDEntity& bd = L<BDEntity>(Layer::BD);
    auto offered = [&] {
        std::vector<int> ids;
        for (const auto& [k, chall] : TG().ChallsPool)
            if (chall->Unl()) ids.push_back(k);
        return ids;
    };
    EXPECT_TRUE(offered().empty());
    TG().best = BigDouble(1);
    EXPECT_EQ(offered(), std::vector<int>{1});
    bd.BuyablesLevelList[4] = BigDouble(4);
    EXPECT_EQ(offered(), (std::vector<int>{1, 2, 3, 4}));
    bd.BuyablesLevelList[4] = BigDouble(6);
    TG().best = BigDouble::Zero;  // leaving a challenge clears best: challenge 1 hides
    EXPECT_EQ(offered(), (std::vector<int>{2, 3, 4, 5, 6}));
}

struct GoalCase {
    int id;
    const char* goal;
};

class TGGoalTest : public TGEntityTest, public ::testing::WithParamInterface<GoalCase> {};

TEST_P(TGGoalTest, ReachingTheGoalCompletesTheRunningChallenge) {
    const GoalCase& c = GetParam();
    const BigDouble goal = BigDouble::Parse(c.goal);
    EXPECT_EQ(TG().ChallsPool.at(c.id)->Goal(), goal);

    TG().SetNowChalls(c.id);
    SetEnergy(goal * BigDouble(0.999));
    TG().CompleteChalls();
    EXPECT_TRUE(TG().HaveChalls(c.id));
    EXPECT_TRUE(Record().TG_ChallsList().empty());

    SetEnergy(goal);
    TG().CompleteChalls();
    EXPECT_TRUE(TG().HaveChalls(0));
    EXPECT_TRUE(TG().DoneChalls(c.id));
    EXPECT_EQ(Record().TG_ChallsList(), std::vector<int>{c.id});
    EXPECT_EQ(GlobalCtr::I().Number(), goal);  // the check clears nothing

    TG().CompleteChalls();  // nothing runs now: nothing more is recorded
    EXPECT_EQ(Record().TG_ChallsList().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Table, TGGoalTest,
                         ::testing::Values(GoalCase{1, "1E75"}, GoalCase{2, "1E150"}, GoalCase{3, "1E260"},
                                           GoalCase{4, "1E50"}, GoalCase{5, "1500000"}, GoalCase{6, "5000000"}));

TEST_F(TGEntityTest, CompleteChallsWithoutARunningChallengeDoesNothing) {
    SetEnergy(BigDouble::Parse("1E300"));
    TG().CompleteChalls();
    EXPECT_TRUE(TG().HaveChalls(0));
    EXPECT_TRUE(Record().TG_ChallsList().empty());
}

TEST_F(TGEntityTest, AChallengeIdFromADamagedSaveNeverCompletes) {
    Record().SetTG_NowChall(7);
    TG().StartData();
    SetEnergy(BigDouble::Parse("1E300"));
    Log::StartCapture();
    TG().CompleteChalls();
    const auto lines = Log::Captured();
    Log::StopCapture();
    EXPECT_EQ(TG().nowChall, 7);
    EXPECT_TRUE(Record().TG_ChallsList().empty());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Warning);
}

TEST_F(TGEntityTest, ChallengesAndMilestonesSurviveARestart) {
    TG().SetNowChalls(5);
    SetEnergy(BigDouble(1500000));
    TG().CompleteChalls();
    Record().TG_MialStonList().push_back(0);
    TG().SetNowChalls(2);
    SaveAndReload();
    EXPECT_TRUE(TG().DoneChalls(5));
    EXPECT_TRUE(TG().HaveMilestone(0));
    EXPECT_TRUE(TG().HaveChalls(2));  // a running challenge resumes
}

}  // namespace
}  // namespace idletree
