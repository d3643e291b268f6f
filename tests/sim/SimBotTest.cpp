// The simulator's bot and record on the real game: what the bot leaves alone, and the energy
// points' peak that a row of progress.csv shows.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "app/sim/SimBot.h"
#include "app/sim/SimRecord.h"
#include "core/BigDouble.h"
#include "core/GameApp.h"
#include "core/GlobalCtr.h"
#include "core/PlayerEntity.h"
#include "core/ProcessState.h"
#include "layers/bd/BDEntity.h"
#include "layers/bk/BankEntity.h"
#include "persistence/GlobalMgr.h"
#include "platform/Clock.h"
#include "platform/Engine.h"
#include "screens/GameUIForm.h"
#include "support/MainScreen.h"
#include "support/TestFiles.h"

namespace idletree {
namespace {

class SimGameTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(test::StartAtMainScreen(dir_.path)); }
    void TearDown() override {
        ResetProcessState();
        Clock::UseReal();
    }

    GameUIForm& Screen() { return *GameApp::MainScreen(); }
    BankEntity& BK() { return GlobalCtr::I().Player->Get<BankEntity>(Layer::BK); }

    test::TempDir dir_{"sim"};
};

TEST_F(SimGameTest, BotLeavesTheBankBusinessesAlone) {
    // Two banks built: every business is on offer (the deposit table holds an entry for each).
    BK().unl = true;
    GlobalCtr::I().globalMgr->SetBK_Unl(true);
    BK().points = BK().best = BK().total = BigDouble(2);
    BK().ResetYW();
    ASSERT_TRUE(BK().LayerShown());
    ASSERT_TRUE(BK().BuyablesPool.at(1)->CanAfford());

    SimBot bot(SimStrategy::Greedy);
    for (int i = 1; i <= 4; ++i) bot.Step(Screen(), 0.5 * i);

    // A press would have switched a business on (or off) and forced a bank reset of the gold.
    EXPECT_EQ(BK().banking(), 0);
    EXPECT_EQ(BK().points, BigDouble(2));
    for (const auto& [id, deposit] : BK().BuyablesLevelList) EXPECT_EQ(deposit, BigDouble::Zero) << id;
}

// A temple research is a switch as well: the bot runs one at a time, never presses it again
// before it has run its time and gained a level, and then stops it.
TEST_F(SimGameTest, BotRunsOneTempleResearchAtATime) {
    auto& bd = GlobalCtr::I().Player->Get<BDEntity>(Layer::BD);
    GlobalCtr::I().globalMgr->Data().mg_mialston.push_back(1);  // the temples' layer is shown
    bd.unl = true;
    bd.points = bd.best = bd.total = BigDouble(1);
    ASSERT_TRUE(bd.LayerShown());
    ASSERT_TRUE(bd.BuyablesPool.at(1)->CanAfford());

    SimBot bot(SimStrategy::Greedy);
    const double hold = SimRules(SimStrategy::Greedy).researchSeconds;
    bot.Step(Screen(), 0.5);
    EXPECT_EQ(bd.building, 1);  // the least advanced, lowest number first
    const int presses = bot.Purchases();
    for (int i = 2; i <= 40; ++i) bot.Step(Screen(), 0.5 * i);
    EXPECT_EQ(bd.building, 1);  // not pressed again (that would stop it) while it runs its time
    EXPECT_EQ(bot.Purchases(), presses);
    bot.Step(Screen(), hold + 1);
    EXPECT_EQ(bd.building, 1);  // its time is up, but it has not gained a level yet
    bd.BuyablesLevelList[1] = BigDouble(1);
    bot.Step(Screen(), hold + 2);
    EXPECT_NE(bd.building, 1);  // stopped; the next research starts at a later decision or now
}

TEST_F(SimGameTest, EnergyPeakCountsWhatWasSpentWithinAFrame) {
    SimRecord record;
    GlobalCtr& ctr = GlobalCtr::I();
    // A tick adds, then the auto-attack spends it all before anyone looks.
    ctr.SetNumber(BigDouble::Parse("1E50"));
    ctr.SetNumber(BigDouble::Zero);
    record.Sample(1);
    ctr.SetNumber(BigDouble(1000));
    ctr.SetNumber(BigDouble::Zero);
    record.Sample(2);
    // Nothing held since the last row: the cell stays empty.
    record.Sample(3);
    ASSERT_EQ(record.Samples().size(), 3u);
    EXPECT_NEAR(record.Samples()[0].log10[0], 50.0, 1e-9);
    EXPECT_NEAR(record.Samples()[1].log10[0], 3.0, 1e-9);  // the peak starts again after each row
    EXPECT_EQ(record.Samples()[2].log10[0], -INFINITY);
}

TEST_F(SimGameTest, EnergyPeakAtCoarseFrames) {
    // Frames of a second: each one ticks, and the auto-attack spends the energy within it.
    SimRecord record;
    Engine::SetWatched(false);
    if (!GlobalCtr::I().globalMgr->IsAutoAttack()) Screen().OpenAutoAttack();
    for (int f = 0; f < 30; ++f) Engine::Frame(1.0);
    record.Sample(30);
    EXPECT_TRUE(std::isfinite(record.Samples().back().log10[0]));
}

TEST(SimRecordFiles, AFailedWriteSaysWhy) {
    test::TempDir dir("sim-files");
    std::filesystem::create_directory(dir.path / "progress.csv");
    const SimRecord record;
    const std::string failed = record.WriteProgressCsv(dir.path / "progress.csv");
    EXPECT_NE(failed.find("progress.csv"), std::string::npos) << failed;
    EXPECT_NE(failed.find("directory"), std::string::npos) << failed;
}

}  // namespace
}  // namespace idletree
