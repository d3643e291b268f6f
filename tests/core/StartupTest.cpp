// The real start-up chain on a temporary data directory, then the main loop: a tick on every
// fifth frame with the summed time, the autosave past 5 s of real time, the first-appearance
// watch, and a fresh start from the files after the process state is dropped.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "core/GameApp.h"
#include "core/GlobalCtr.h"
#include "core/ProcedureMenu.h"
#include "core/ProcessState.h"
#include "events/Messenger.h"
#include "layers/jx/JXEntity.h"
#include "layers/zf/ZFEntity.h"
#include "persistence/GamePath.h"
#include "persistence/GlobalMgr.h"
#include "platform/Clock.h"
#include "platform/Engine.h"
#include "platform/Procedure.h"
#include "platform/UIFormManager.h"
#include "screens/GameUIForm.h"

namespace idletree {
namespace {

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        dir_ = std::filesystem::temp_directory_path() / ("idletree-start-" + std::to_string(rd()));
        Clock::UseFake(DateTime(2026, 12, 22, 9, 0, 0));
        Boot();
    }
    void TearDown() override {
        MessengerInternal::SetBroadcastHook({});
        ResetProcessState();
        Clock::UseReal();
        std::filesystem::remove_all(dir_);
    }
    void Boot() {
        ResetProcessState();
        GameApp::Start(dir_);
        std::string stuck;
        ASSERT_TRUE(GameApp::RunUntilMainScreen(1000, 0.02, &stuck)) << "stuck in " << stuck;
    }
    ProcedureMenu& Menu() { return *ProcedureManager::Instance().GetProcedure<ProcedureMenu>(); }
    std::filesystem::path SaveFile() const { return dir_ / "LocalFile" / "dataFile" / "GlobalMgr.txt"; }

    std::filesystem::path dir_;
};

TEST_F(StartupTest, ChainEndsInTheMenuWithTheMainScreenAndTheLayers) {
    EXPECT_TRUE(ProcedureManager::Instance().IsCurrent<ProcedureMenu>());
    ASSERT_NE(GameApp::MainScreen(), nullptr);
    EXPECT_EQ(Menu().gameuiId, GameApp::MainScreen()->SerialId());
    EXPECT_EQ(GlobalCtr::I().Player->layerDic.size(), 10u);
    for (const char* d : {"Log", "UserData", "AssetsData/dataFile/Data", "dataFile"}) {
        EXPECT_TRUE(std::filesystem::is_directory(dir_ / "LocalFile" / d)) << d;
    }
}

TEST_F(StartupTest, EnginesTicksEveryFifthFrameWithTheSummedTime) {
    GlobalCtr::I().globalMgr->SetIsAutoAttack(false);  // auto-attack would spend what we count
    Menu().playerTimeCount = 0;  // the phase after start-up is not fixed; start a batch here
    const BigDouble before = GlobalCtr::I().Number();
    for (int i = 0; i < 4; ++i) Engine::Frame(0.1);
    EXPECT_EQ(GlobalCtr::I().Number(), before);
    Engine::Frame(0.1);
    // new game: one energy point per second, five frames of 0.1 s summed as floats
    EXPECT_NEAR((GlobalCtr::I().Number() - before).ToDouble(), 0.5, 1e-6);

    // paused: ticks still come, with no logical time
    Engine::SetPaused(true);
    const BigDouble paused = GlobalCtr::I().Number();
    for (int i = 0; i < 5; ++i) Engine::Frame(0.1);
    EXPECT_EQ(GlobalCtr::I().Number(), paused);
    EXPECT_EQ(Menu().playerTimeCount, 0);
}

TEST_F(StartupTest, AutosaveOnTheFirstFramePastFiveSeconds) {
    std::filesystem::remove(SaveFile());
    Menu().timer = 0.0f;
    for (int i = 0; i < 5; ++i) Engine::Frame(1.0);  // exactly 5.0: not yet
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));
    Engine::Frame(1.0);
    EXPECT_TRUE(std::filesystem::exists(SaveFile()));
    EXPECT_EQ(Menu().timer, 0.0f);
}

TEST_F(StartupTest, TheAutosaveCanBeSwitchedOffAndOnAgain) {
    std::filesystem::remove(SaveFile());
    Menu().timer = 0.0f;
    ASSERT_TRUE(GameApp::SetAutoSave(false));
    for (int i = 0; i < 12; ++i) Engine::Frame(1.0);
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));
    ASSERT_TRUE(GameApp::SetAutoSave(true));
    for (int i = 0; i < 6; ++i) Engine::Frame(1.0);
    EXPECT_TRUE(std::filesystem::exists(SaveFile()));
    ResetProcessState();
    EXPECT_FALSE(GameApp::SetAutoSave(false));  // no main loop to switch
}

TEST_F(StartupTest, FirstAppearanceIsAnnouncedOnce) {
    int shows = 0;
    MessengerInternal::SetBroadcastHook([&shows](const std::string& name, const std::string&) {
        if (name == "JXLayerShow") ++shows;
    });
    auto& jx = GlobalCtr::I().Player->Get<JXEntity>(Layer::JX);
    jx.unl = false;
    Engine::Frame(0.02);
    EXPECT_EQ(shows, 0);
    // JX shows once gold skill 4 is owned
    GlobalCtr::I().Player->Get<ZFEntity>(Layer::ZF).ZFItemList->push_back(4);
    Engine::Frame(0.02);
    Engine::Frame(0.02);
    EXPECT_EQ(shows, 1);
    EXPECT_TRUE(GlobalCtr::I().globalMgr->JX_Unl());
    EXPECT_TRUE(jx.unl);
}

TEST_F(StartupTest, RestartFromTheFilesKeepsTheState) {
    auto& zf = GlobalCtr::I().Player->Get<ZFEntity>(Layer::ZF);
    zf.points = BigDouble::Parse("4.5E33");
    zf.ZFItemList->assign({1, 2});
    GlobalCtr::I().SetNumber(777);
    Menu().timer = 0.0f;
    for (int i = 0; i < 6; ++i) Engine::Frame(1.0);  // autosave
    const BigDouble energy = GlobalCtr::I().Number();

    Boot();
    auto& again = GlobalCtr::I().Player->Get<ZFEntity>(Layer::ZF);
    EXPECT_EQ(again.points, BigDouble::Parse("4.5E33"));
    EXPECT_EQ(*again.ZFItemList, (std::vector<int>{1, 2}));
    EXPECT_EQ(GlobalCtr::I().Number(), energy);
}

}  // namespace
}  // namespace idletree
