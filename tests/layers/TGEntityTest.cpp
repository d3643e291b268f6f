/*
 * Checks the tomb layer's rules on a running game: loading from the record, buying milestones,
 * paying out and clearing on a reset, and running six challenges. State lives in three places that
 * the tests set directly: the entity's own fields, the record's milestone and challenge lists,
 * which the entity reads through pointers, and the energy points, which challenge goals and
 * rewards are measured against. Scalars written to the record reach the entity through StartData,
 * while changes to the two lists show at once. A challenge is entered, completed by the check made
 * when a reset is requested, or left, and leaving costs the tombs and the lower layers.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "events/Constant.h"
#include "events/Messenger.h"
#include "layers/bd/BDEntity.h"
#include "layers/bk/BankEntity.h"
#include "layers/jx/JXEntity.h"
#include "layers/mg/MGEntity.h"
#include "layers/tg/TGEntity.h"
#include "platform/Log.h"

namespace idletree {
namespace {

// The accessors look their object up on each call, so a test that reloads the game gets the
// current entity as long as it calls TG() again instead of keeping a reference.
class TGEntityTest : public GameFixture {
protected:
    TGEntity& TG() { return L<TGEntity>(Layer::TG); }
    BDEntity& BD() { return L<BDEntity>(Layer::BD); }
    // The energy points are the controller's global number, not a field of some layer, so they
    // have to be set and checked apart from the layers' points.
    void SetEnergy(const BigDouble& v) { GlobalCtr::I().SetNumber(v); }
    BigDouble Energy() { return GlobalCtr::I().Number(); }

    // Progress in every layer a TG reset clears, and in TG itself.
    void FillLowerLayers() {
        for (Layer l : {Layer::ZF, Layer::JX, Layer::EM, Layer::BK, Layer::SP}) Player().Get(l).points = BigDouble(50);
        SetEnergy(BigDouble(1000));
    }
    // Looks at the same five layers and the energy that FillLowerLayers fills. Keep the two lists
    // equal: a layer missing here could stay uncleared without failing a test.
    bool LowerLayersCleared() {
        for (Layer l : {Layer::ZF, Layer::JX, Layer::EM, Layer::BK, Layer::SP})
            if (Player().Get(l).points != BigDouble::Zero) return false;
        return Energy() == BigDouble::Zero;
    }
};

// Exponent 1.5, base 1E30 and requirement 1E520 are the inputs of the tomb formula worked through
// in MilestoneThreeBuysSeveralTombs, so changing one of them changes the expected amounts there
// too.
TEST_F(TGEntityTest, NewGameConstants) {
    EXPECT_FALSE(TG().unl);
    EXPECT_EQ(TG().exponent, 1.5f);
    EXPECT_EQ(TG().type, 2);
    EXPECT_EQ(TG().Base(), BigDouble::Parse("1E30"));
    EXPECT_EQ(TG().Requires(), BigDouble::Parse("1E520"));
    EXPECT_EQ(TG().GainMult(), BigDouble::One);
    EXPECT_EQ(TG().GainExp(), BigDouble::One);
    EXPECT_EQ(TG().nowChall, 0);
    // HaveChalls compares its argument with nowChall, so asking for 0 means asking whether no
    // challenge is running.
    EXPECT_TRUE(TG().HaveChalls(0));
    EXPECT_TRUE(TG().BuyablesLevelList.empty());
    EXPECT_EQ(TG().ResourceName(), "陵墓");
    EXPECT_EQ(TG().BaseResourceName(), "金币");
    EXPECT_EQ(TG().Microtabs(),
              "开始和关闭【挑战】会重置陵墓，解锁秘籍：“自动购买神官的技能”、“自动购买教士的技能”、“自动购买咒师的前四个研究”");
}

// The record keeps amounts as text and StartData parses them into the entity. The values all
// differ from a new game's, so a field that StartData skipped would show up.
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
    // Compares addresses, not contents: the entity points at the record's own vectors. This is why
    // later tests can assign Record().TG_MialStonList() and see the effect without another
    // StartData.
    EXPECT_EQ(TG().MillstonItemList, &r.TG_MialStonList());
    EXPECT_EQ(TG().ChallsList, &r.TG_ChallsList());
    EXPECT_TRUE(TG().HaveMilestone(1));
    EXPECT_FALSE(TG().HaveMilestone(2));
    EXPECT_TRUE(TG().DoneChalls(1));
    EXPECT_FALSE(TG().DoneChalls(2));
    EXPECT_TRUE(TG().HaveChalls(2));
    EXPECT_FALSE(TG().HaveChalls(0));
}

// Separates what a reset of the entity wipes (the three tomb counts and elo) from what outlives it
// (the running challenge, the levels and both lists).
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
    // ResetData does not end a running challenge; nowChall has to be set back separately when one
    // is left.
    EXPECT_EQ(TG().nowChall, 4);
    EXPECT_EQ(TG().BuyablesLevelList.at(1), BigDouble(2));
    EXPECT_EQ(r.TG_MialStonList(), std::vector<int>{0});
    EXPECT_EQ(r.TG_ChallsList(), (std::vector<int>{1, 2}));
}

// Milestones are judged by two amounts. Done() compares the requirement with the best count, while
// buying compares it with the tombs held and subtracts it.
TEST_F(TGEntityTest, MilestonesAreBoughtInOrderWithTombs) {
    const double req[] = {2, 3, 4, 6, 15, 40, 80};
    for (int k = 0; k <= 6; ++k) EXPECT_EQ(TG().MillstonPool.at(k)->RequirementDesc(), BigDouble(req[k])) << k;
    TG().points = BigDouble(3);
    TG().best = BigDouble(3);

    EXPECT_FALSE(TG().CanAfforMeilSton(7));  // not in the pool
    // BuyMeilston takes no id: it goes for the first milestone not yet owned. Milestone 0 costs 2,
    // so 3 - 2 leaves 1 tomb.
    TG().BuyMeilston();
    EXPECT_EQ(TG().points, BigDouble(1));
    EXPECT_EQ(Record().TG_MialStonList(), std::vector<int>{0});
    // Reached by the best count, but paid with the tombs held now.
    EXPECT_TRUE(TG().MillstonPool.at(1)->Done());
    // Milestone 2 needs 4 tombs, above the best count of 3.
    EXPECT_FALSE(TG().MillstonPool.at(2)->Done());
    TG().BuyMeilston();  // milestone 1 needs 3 tombs: refused
    EXPECT_EQ(TG().points, BigDouble(1));
    EXPECT_EQ(Record().TG_MialStonList().size(), 1u);
    // With the tombs back at 3 the same call succeeds: milestone 1 costs 3 and leaves 0, and its
    // id is appended after 0.
    TG().points = BigDouble(3);
    TG().BuyMeilston();
    EXPECT_EQ(TG().points, BigDouble::Zero);
    EXPECT_EQ(Record().TG_MialStonList(), (std::vector<int>{0, 1}));
}

TEST_F(TGEntityTest, MilestoneAndBuyableTexts) {
    EXPECT_EQ(TG().MillstonPool.at(3)->EffectDesc(), "批量探索【挑战】.");
    EXPECT_EQ(TG().MillstonPool.at(5)->EffectDesc(), "You can automate buying spell rebuyables.");
    // The queue's buyables are never offered, cost nothing and do nothing.
    for (int id : {1, 2}) {
        BuyablesBase& b = *TG().BuyablesPool.at(id);
        EXPECT_FALSE(b.Unl());
        EXPECT_TRUE(b.CanAfford());
        EXPECT_EQ(b.Cost(), BigDouble::Zero);
        EXPECT_EQ(b.Effect(), BigDouble::Zero);
        // Bought although not offered and affordable at zero cost, to show that Buy itself adds no
        // level; the empty level list after the loop confirms it for both ids.
        b.Buy();
    }
    EXPECT_TRUE(TG().BuyablesLevelList.empty());
    EXPECT_EQ(TG().BuyablesPool.at(1)->Title(), "Update the queue");
    EXPECT_EQ(TG().BuyablesPool.at(1)->Display(), "");
    EXPECT_EQ(TG().BuyablesPool.at(2)->Title(), "Change strategy");
    EXPECT_EQ(TG().BuyablesPool.at(2)->Display(), "You can get more strategies by geting more honor");
}

// Effect returns zero and delivers its result through fields instead, so whoever reads
// queueLength, territoryRed or soldierRed depends on Effect having run after the last change of
// tombs or levels.
TEST_F(TGEntityTest, EffectSetsTheQueueLength) {
    TG().points = BigDouble(25);
    BD().BuyablesLevelList[6] = BigDouble(3);
    // A value other than the expected 1, so the check below proves that Effect overwrites the
    // field and does not just leave its default.
    TG().territoryRed = BigDouble(7);
    EXPECT_EQ(TG().Effect(), BigDouble::Zero);
    EXPECT_EQ(TG().queueLength, BigDouble(3));  // floor(2.5 + 2 - 1)
    EXPECT_EQ(TG().territoryRed, BigDouble::One);
    EXPECT_EQ(TG().soldierRed, BigDouble::One);
    EXPECT_EQ(TG().EffectDescription(), "");

    TG().points = BigDouble::Zero;
    // Erased, not set to zero, so that Effect also has to cope with a level that has no entry in
    // the map.
    BD().BuyablesLevelList.erase(6);
    TG().Effect();
    EXPECT_EQ(TG().queueLength, BigDouble::Zero);
}

TEST_F(TGEntityTest, AutoMateSwitchesTheLowerAutomationOnlyWhenAllowed) {
    JXEntity& jx = L<JXEntity>(Layer::JX);
    MGEntity& mg = L<MGEntity>(Layer::MG);
    // Every JX milestone used here is owned from the start, so the first AutoMate can be held back
    // by nothing but TG's own switch.
    Record().JX_MialStonList() = {0, 1, 2, 3, 4, 5, 6, 7};
    TG().AutoMate();  // the switch is off
    EXPECT_FALSE(jx.AutoCoinUpgrade);
    EXPECT_FALSE(jx.AutoFinderUpgrade);
    EXPECT_FALSE(mg.AutoWorkfinderReset);

    TG().autoAutoToggles = true;
    TG().AutoMate();
    EXPECT_TRUE(jx.AutoCoinUpgrade);
    EXPECT_TRUE(jx.AutoFinderUpgrade);
    EXPECT_TRUE(mg.AutoWorkfinderReset);

    // Auto hiring follows JX milestone 6 both ways; the two purchases are only ever switched on.
    Record().JX_MialStonList() = {0, 1, 2, 3};
    TG().AutoMate();
    EXPECT_TRUE(jx.AutoCoinUpgrade);
    EXPECT_TRUE(jx.AutoFinderUpgrade);
    EXPECT_FALSE(mg.AutoWorkfinderReset);
}

TEST_F(TGEntityTest, AResetPaysOneTombAndClearsTheLowerLayers) {
    int clearJX = 0;
    int resetLevel = 0;
    Messenger<>::AddListener(Constant::ClearJXUI, Callback<>([&] { ++clearJX; }));
    Messenger<>::AddListener(Constant::ResetLevel, Callback<>([&] { ++resetLevel; }));
    FillLowerLayers();
    L<JXEntity>(Layer::JX).points = BigDouble(50);
    // Must come after FillLowerLayers, which puts 50 here. With milestone 3 this amount would pay
    // floor((380 / 30)^(2/3)) + 1 = 6 tombs, so the single tomb below shows the limit at work.
    Player().Get(Layer::ZF).points = BigDouble::Parse("1E900");  // far above the first tomb's 1E520
    Player().DoReset(Layer::TG, false);
    EXPECT_EQ(TG().points, BigDouble::One);  // without milestone 3, one tomb per reset
    EXPECT_TRUE(TG().unl);
    EXPECT_TRUE(LowerLayersCleared());
    EXPECT_EQ(clearJX, 1);
    EXPECT_EQ(resetLevel, 1);

    // Milestone 6: a TG reset no longer clears anything.
    Record().TG_MialStonList() = {0, 1, 2, 3, 4, 5, 6};
    FillLowerLayers();
    // Forced, because the refilled ZF points of 50 are far below the 1E520 requirement: an
    // unforced reset would stop early and the untouched layers would prove nothing about milestone
    // 6.
    Player().DoReset(Layer::TG, true);
    EXPECT_EQ(Player().Get(Layer::JX).points, BigDouble(50));
    EXPECT_EQ(Energy(), BigDouble(1000));
}

TEST_F(TGEntityTest, MilestoneThreeBuysSeveralTombs) {
    Record().TG_MialStonList() = {0, 1, 2, 3};
    // floor((log10(gold / 1E520) / 30)^(1 / 1.5)) - tombs + 1 = floor(27.33^(2/3)) - 0 + 1 = 9 + 1.
    Player().Get(Layer::ZF).points = BigDouble::Parse("1E1340");
    Player().DoReset(Layer::TG, false);
    EXPECT_EQ(TG().points, BigDouble(10));
}

// Both answers are worked out from the owned milestones at each call, so replacing the list is
// enough to change them.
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
    // Taken back to zero so that the unlocked flag alone has to keep the layer shown.
    L<BDEntity>(Layer::BD).BuyablesLevelList[4] = BigDouble::Zero;
    TG().unl = true;
    EXPECT_TRUE(TG().LayerShown());
}

// Challenge 1 depends on the best tomb count, challenges 2 to 6 on the necromancy level reaching
// their own id: level 4 offers 2, 3 and 4, level 6 adds 5 and 6.
TEST_F(TGEntityTest, ChallengesAreOfferedByTombsAndNecromancy) {
    BDEntity& bd = L<BDEntity>(Layer::BD);
    // Collects the ids in the order the pool is walked; the expected lists rely on that order
    // being ascending.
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

// One row of the goal table: a challenge id and the energy points it asks for, as text for
// BigDouble::Parse.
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
    // Just short of the goal, for example 1498500 of 1500000 for challenge 5: the challenge keeps
    // running and nothing is recorded.
    SetEnergy(goal * BigDouble(0.999));
    TG().CompleteChalls();
    EXPECT_TRUE(TG().HaveChalls(c.id));
    EXPECT_TRUE(Record().TG_ChallsList().empty());

    // Exactly the goal is enough, so the comparison has to include equality.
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
                                           GoalCase{4, "1E50"}, GoalCase{5, "1500000"}, GoalCase{6, "5000000"}),
                         [](const auto& info) { return "Challs" + std::to_string(info.param.id); });

TEST_F(TGEntityTest, CompleteChallsWithoutARunningChallengeDoesNothing) {
    // Above the highest goal in the table, 1E260, so a lack of energy cannot be the reason that
    // nothing completes.
    SetEnergy(BigDouble::Parse("1E300"));
    TG().CompleteChalls();
    EXPECT_TRUE(TG().HaveChalls(0));
    EXPECT_TRUE(Record().TG_ChallsList().empty());
}

// StartData takes over id 7 unchanged although the pool ends at 6. CompleteChalls then has no goal
// to compare with: it logs one warning, records nothing and leaves the id in place.
TEST_F(TGEntityTest, AChallengeIdFromADamagedSaveNeverCompletes) {
    Record().SetTG_NowChall(7);
    TG().StartData();
    SetEnergy(BigDouble::Parse("1E300"));
    // Started after StartData so that the single expected line comes from CompleteChalls.
    Log::StartCapture();
    TG().CompleteChalls();
    const auto lines = Log::Captured();
    Log::StopCapture();
    EXPECT_EQ(TG().nowChall, 7);
    EXPECT_TRUE(Record().TG_ChallsList().empty());
    // An assertion that stops the test, since the next line reads the first element.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Warning);
}

// Covers three separately stored things: a completed challenge, an owned milestone and the
// challenge in progress. Challenge 5 has to be completed first, because completing it sets the
// running id back to 0.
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

TEST_F(TGEntityTest, OnlyTheNextResetCompletesAChallengeAndSeesTheEnergyBeforeClearing) {
    TG().EnterChalls(4);
    SetEnergy(BigDouble::Parse("1E50"));
    Player().OnUpdate(0.1f, 0.1f);  // a tick with the goal reached completes nothing
    EXPECT_TRUE(TG().HaveChalls(4));
    EXPECT_FALSE(TG().DoneChalls(4));

    // A forced TG reset clears the energy points, but only after the check has seen them.
    FillLowerLayers();
    // FillLowerLayers has just set the energy to 1000, so the goal amount has to be put back
    // before the reset.
    SetEnergy(BigDouble::Parse("1E50"));
    Player().DoReset(Layer::TG, true);
    EXPECT_TRUE(TG().DoneChalls(4));
    EXPECT_TRUE(TG().HaveChalls(0));
    EXPECT_TRUE(LowerLayersCleared());
}

TEST_F(TGEntityTest, EvenAResetThatPaysNothingCompletes) {
    TG().EnterChalls(5);
    SetEnergy(BigDouble(1500000));
    // A reset of another layer is used to show that the completion check belongs to every
    // requested reset, not to TG's own, and that it runs before the reset decides whether it pays.
    // The unchanged energy confirms that nothing was cleared.
    Player().DoReset(Layer::JX, false);  // no gold: the reset itself stops at once
    EXPECT_TRUE(TG().DoneChalls(5));
    EXPECT_EQ(Energy(), BigDouble(1500000));
}

TEST_F(TGEntityTest, JustBelowTheGoalStaysRunning) {
    TG().EnterChalls(1);
    // 1E75 - 1 is 1E75 in a double mantissa; this is the largest amount below the goal.
    SetEnergy(BigDouble::Parse("9.999999999999999E74"));
    Player().DoReset(Layer::TG, true);
    EXPECT_TRUE(TG().HaveChalls(1));
    EXPECT_FALSE(TG().DoneChalls(1));
}

TEST_F(TGEntityTest, EnteringAndSwitchingDoNotReset) {
    TG().best = BigDouble(2);
    TG().points = BigDouble(2);
    BD().BuyablesLevelList[4] = BigDouble(6);
    FillLowerLayers();
    TG().EnterChalls(1);
    EXPECT_TRUE(TG().HaveChalls(1));
    TG().EnterChalls(3);  // abandons 1
    EXPECT_TRUE(TG().HaveChalls(3));
    EXPECT_EQ(TG().points, BigDouble(2));
    EXPECT_EQ(Player().Get(Layer::JX).points, BigDouble(50));
    EXPECT_EQ(Energy(), BigDouble(1000));

    // A completed challenge or an id outside the pool cannot be entered.
    Record().TG_ChallsList() = {2};
    TG().EnterChalls(2);
    TG().EnterChalls(7);
    // Zero stands for no running challenge, yet entering it does not stop challenge 3; that takes
    // LeaveChalls, with its reset.
    TG().EnterChalls(0);
    EXPECT_TRUE(TG().HaveChalls(3));
    EXPECT_TRUE(Record().TG_ChallsList() == std::vector<int>{2});
}

TEST_F(TGEntityTest, SwitchingAwayFromChallengeFiveOrSixEndsTheBusinessItForced) {
    auto& bank = L<BankEntity>(Layer::BK);
    // {from, to, the business left after a tick}: the new challenge forces its own or none.
    const struct { int from, to, after; } cases[] = {{5, 6, 4}, {6, 5, 3}, {5, 1, 0}, {6, 2, 0}};
    // The challenge is not ended between rounds, so a round may start with its first challenge
    // already running. Clearing the business and ticking once still brings the forced one back: 3
    // for challenge 5, 4 for challenge 6.
    for (const auto& c : cases) {
        bank.Setbanking(0);
        TG().EnterChalls(c.from);
        Player().OnUpdate(0.1f, 0.1f);
        // Confirms that the challenge really forced its business; otherwise the zeros expected
        // after switching would pass for the wrong reason.
        ASSERT_EQ(bank.banking(), c.from == 5 ? 3 : 4);
        TG().EnterChalls(c.to);
        Player().OnUpdate(0.1f, 0.1f);
        EXPECT_EQ(bank.banking(), c.after) << c.from << " -> " << c.to;
    }
    // A business the player chose outside any challenge is not touched by entering one.
    TG().SetNowChalls(0);
    bank.Setbanking(2);
    TG().EnterChalls(1);
    EXPECT_EQ(bank.banking(), 2);
}

TEST_F(TGEntityTest, LeavingResetsTheTombsAndTheLowerLayersAndHidesChallengeOne) {
    Record().TG_MialStonList() = {0, 1, 2, 3, 4, 5, 6};  // a TG reset would spare the lower layers
    Record().TG_ChallsList() = {4};
    TG().points = BigDouble(3);
    TG().best = BigDouble(3);
    TG().total = BigDouble(3);
    TG().EnterChalls(1);
    FillLowerLayers();
    int resetLevel = 0;
    Messenger<>::AddListener(Constant::ResetLevel, Callback<>([&] { ++resetLevel; }));

    // Clears the lower layers even though milestone 6 is owned, so leaving cannot rely on the
    // normal TG reset, which would skip them.
    TG().LeaveChalls();
    EXPECT_TRUE(TG().HaveChalls(0));
    EXPECT_EQ(TG().points, BigDouble::Zero);
    EXPECT_EQ(TG().best, BigDouble::Zero);
    EXPECT_EQ(TG().total, BigDouble::Zero);
    EXPECT_TRUE(LowerLayersCleared());
    EXPECT_EQ(resetLevel, 1);
    EXPECT_EQ(Record().TG_MialStonList().size(), 7u);
    EXPECT_EQ(Record().TG_ChallsList(), std::vector<int>{4});
    // Challenge 1 is offered by the best tomb count, which has just gone back to 0.
    EXPECT_FALSE(TG().ChallsPool.at(1)->Unl());
    EXPECT_EQ(TG().ChallCardState(1), TGEntity::ChallCard::Hidden);

    // With nothing running there is nothing to leave.
    FillLowerLayers();
    TG().LeaveChalls();
    EXPECT_EQ(Energy(), BigDouble(1000));
}

// One row of the reward table: the energy as text, the completed challenges, and the factors
// expected from challenges 1 and 2.
struct EffectCase {
    const char* name;
    const char* energy;
    std::vector<int> done;
    double challenge1;
    double challenge2;
};

class TGChallengeEffectTest : public TGEntityTest, public ::testing::WithParamInterface<EffectCase> {};

// Best 3 tombs and necromancy 3: challenges 4 and 6 each give sqrt(4) = 2 once completed.
TEST_P(TGChallengeEffectTest, EnergyRewards) {
    const EffectCase& c = GetParam();
    TG().best = BigDouble(3);
    BD().BuyablesLevelList[4] = BigDouble(3);
    Record().TG_ChallsList() = c.done;
    SetEnergy(BigDouble::Parse(c.energy));
    // The rewards come from logarithms and roots, so they are compared with a relative tolerance:
    // for an expected 20 it is 2e-8.
    EXPECT_NEAR(TG().ChallsPool.at(1)->Effect().ToDouble(), c.challenge1, 1e-9 * c.challenge1);
    EXPECT_NEAR(TG().ChallsPool.at(2)->Effect().ToDouble(), c.challenge2, 1e-9 * c.challenge2);
}

// Each reward is 1 plus the logarithm, times 2 for each of challenges 4 and 6 that is completed:
// (4 + 1) * 2 * 2 = 20 and (2 + 1) * 2 * 2 = 12. Zero energy gives 1, a neutral factor. In the
// plain row the tombs and necromancy are set but add nothing, since neither challenge is
// completed.
INSTANTIATE_TEST_SUITE_P(
    Table, TGChallengeEffectTest,
    ::testing::Values(EffectCase{"none", "0", {}, 1, 1},
                      EffectCase{"plain", "1E100", {}, 5, 3},    // log_1E25 = 4, log_1E50 = 2
                      EffectCase{"boosted", "1E100", {4, 6}, 20, 12},
                      EffectCase{"fourOnly", "1E100", {4}, 10, 6}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TGEntityTest, ChallengeTwoReplacesAnInfiniteRewardByOne) {
    Record().TG_ChallsList() = {4, 6};
    BD().BuyablesLevelList[4] = BigDouble(3);
    // Huge but finite energy and best: finite rewards.
    TG().best = BigDouble::Parse("1E300000");
    SetEnergy(BigDouble::Parse("1E1000000000000"));
    // Challenge 4 alone contributes about sqrt(1E300000) = 1E150000. The logarithm adds 1E12 / 50
    // = 2E10 and challenge 6 doubles it, so the result lies above the bound checked below.
    const BigDouble huge = TG().ChallsPool.at(2)->Effect();
    EXPECT_TRUE(huge.IsFinite());
    EXPECT_GT(huge, BigDouble::Parse("1E150000"));

    // Infinite energy: challenge 2 falls back to 1, challenge 1 has no such rule.
    SetEnergy(BigDouble::PositiveInfinity);
    EXPECT_EQ(TG().ChallsPool.at(2)->Effect(), BigDouble::One);
    EXPECT_TRUE(TG().ChallsPool.at(1)->Effect().IsPositiveInfinity());
}

// Challenge 4 follows the best tomb count, sqrt(8 + 1) = 3, and challenge 6 the necromancy level,
// sqrt(15 + 1) = 4.
TEST_F(TGEntityTest, ChallengesFourAndSixEffects) {
    TG().best = BigDouble(8);
    BD().BuyablesLevelList[4] = BigDouble(15);
    EXPECT_EQ(TG().ChallsPool.at(4)->Effect(), BigDouble(3));
    EXPECT_EQ(TG().ChallsPool.at(6)->Effect(), BigDouble(4));
    // Challenges 3 and 5 have no factor to show, so their effect is zero and their effect text
    // empty.
    for (int id : {3, 5}) {
        EXPECT_EQ(TG().ChallsPool.at(id)->Effect(), BigDouble::Zero);
        EXPECT_EQ(TG().ChallsPool.at(id)->EffectDisplay(), "");
    }
    for (int id : {1, 2, 4, 6}) EXPECT_EQ(TG().ChallsPool.at(id)->EffectDisplay(), "x");
}

// Walks the cards through their five states. With best 1 and necromancy 2, challenges 1 and 2 are
// offered and 3 is hidden; a tap on a hidden card must do nothing.
TEST_F(TGEntityTest, CardsShowTheChallengeStateAndTapsEnterSwitchOrLeave) {
    using Card = TGEntity::ChallCard;
    TG().best = BigDouble(1);
    BD().BuyablesLevelList[4] = BigDouble(2);
    // The running card repeats this text and adds its status and goal, so both checks build on the
    // same string.
    const std::string open1 = "勇者的试炼\n怪物掉落金币和能量点产量变为原来的平方根.\n根据能量点，使神庙的研究速度变得更快.";
    EXPECT_EQ(TG().ChallCardState(3), Card::Hidden);
    EXPECT_EQ(TG().ChallCardText(3), "");
    EXPECT_FALSE(TG().ChallCardTappable(3));
    TG().ClickChallCard(3);
    EXPECT_TRUE(TG().HaveChalls(0));

    EXPECT_EQ(TG().ChallCardState(1), Card::Open);
    EXPECT_EQ(TG().ChallCardText(1), open1);
    FillLowerLayers();
    TG().ClickChallCard(1);  // enters, no reset
    EXPECT_TRUE(TG().HaveChalls(1));
    EXPECT_EQ(Energy(), BigDouble(1000));
    EXPECT_EQ(TG().ChallCardState(1), Card::Running);
    EXPECT_EQ(TG().ChallCardText(1), open1 + "\n正在陵墓【挑战】中\n挑战目标：1E75能量点");
    EXPECT_EQ(TG().ChallCardState(2), Card::OtherRunning);
    EXPECT_EQ(TG().ChallCardText(2), "一次只能开启一个陵墓【挑战】");
    // The text says that one challenge can run at a time, but the card still takes taps: the next
    // one switches to challenge 2.
    EXPECT_TRUE(TG().ChallCardTappable(2));

    TG().ClickChallCard(2);  // switches, no reset
    EXPECT_TRUE(TG().HaveChalls(2));
    EXPECT_EQ(Energy(), BigDouble(1000));
    // The same tap that entered a challenge leaves it once it is running, and this costs the tombs
    // and the lower layers.
    TG().ClickChallCard(2);  // leaves, with the TG reset
    EXPECT_TRUE(TG().HaveChalls(0));
    EXPECT_TRUE(LowerLayersCleared());
    EXPECT_EQ(TG().ChallCardState(1), Card::Hidden);  // best went back to 0

    Record().TG_ChallsList() = {2};
    // Works although card 1 is hidden by now: EnterChalls does not ask whether a challenge is
    // offered, that rule is kept by the cards.
    TG().EnterChalls(1);  // a completed card reads the same while another runs
    EXPECT_EQ(TG().ChallCardState(2), Card::Completed);
    EXPECT_EQ(TG().ChallCardText(2),
              "教士罢工了\n无法使用教士.\n根据能量点数量，使寻找魔鬼和驱魔的速度变得更快\n已完成");
    EXPECT_FALSE(TG().ChallCardTappable(2));
    // A tap on a completed card is ignored: it neither restarts challenge 2 nor ends challenge 1.
    TG().ClickChallCard(2);
    EXPECT_TRUE(TG().HaveChalls(1));
}

}  // namespace
}  // namespace idletree
