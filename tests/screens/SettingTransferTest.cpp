// The settings screen's export and import on the game booted headless: the line goes to the
// clipboard and the export file, a good import restarts the game from it with nothing of the
// running game saved over it, and a bad one changes nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/BigDouble.h"
#include "core/GameApp.h"
#include "core/ProcessState.h"
#include "persistence/DataManagerPool.h"
#include "persistence/PermanentCtr.h"
#include "persistence/SaveTransfer.h"
#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/Engine.h"
#include "platform/UIFormManager.h"
#include "platform/Widgets.h"
#include "screens/GameUIForm.h"
#include "screens/SettingUIForm.h"
#include "support/TestFiles.h"

namespace idletree {
namespace {

namespace fs = std::filesystem;
using test::Slurp;

class SettingTransferTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::unsetenv("IDLETREE_SAVE_KEY");
        Clock::UseFake(DateTime(2026, 12, 22, 9, 0, 0));
        Clipboard::SetBackend(nullptr);
        Boot();
    }
    void TearDown() override {
        SaveTransfer::TakeRestartRequest();
        ResetProcessState();
        Clipboard::SetBackend(nullptr);
        Clock::UseReal();
    }
    // What the host does for a restart request.
    void Boot() {
        ResetProcessState();
        GameApp::Start(dir_.path);
        ASSERT_TRUE(GameApp::RunUntilMainScreen(1000, 0.02));
    }
    SettingUIForm& Open() {
        auto* f = UIFormManager::Instance().GetUIForm<SettingUIForm>(UIFormId::SettingUI);
        if (f == nullptr) {
            EXPECT_TRUE(GameApp::MainScreen()->Widgets().Find<Button>("btn_OpenSetting")->Click());
            Engine::Frame(0.02);
            f = UIFormManager::Instance().GetUIForm<SettingUIForm>(UIFormId::SettingUI);
        }
        EXPECT_NE(f, nullptr);
        return *f;
    }
    void Click(const char* button) { EXPECT_TRUE(Open().Widgets().Find<Button>(button)->Click()); }
    std::string Message() { return Open().Widgets().Find<Text>("txt_transfer")->GetText(); }
    fs::path Saves() const { return dir_.path / "LocalFile" / "dataFile"; }
    fs::path ExportFile() const { return dir_.path / "export" / "idletree-save.txt"; }
    static void SetDiamonds(double n) { PermanentCtr::I().SetDiamond(BigDouble(n)); }
    static BigDouble Diamonds() { return PermanentCtr::I().Diamond(); }

    test::TempDir dir_{"setting-transfer"};
};

TEST_F(SettingTransferTest, ExportThenImportRestartsFromTheExportedSave) {
    SetDiamonds(1234);
    Click("btn_exportSave");
    const auto line = Clipboard::Get();
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->starts_with("IDLETREE-SAVE-1:"));
    EXPECT_EQ(Slurp(ExportFile()), *line + "\n");
    EXPECT_EQ(Message(), "存档已复制到剪贴板，并保存到：" + ExportFile().string());

    // Play on, then bring the exported save back from the clipboard.
    SetDiamonds(50);
    Click("btn_importSave");
    EXPECT_EQ(Message(), "存档已导入，游戏将从导入的存档重新开始。");
    ASSERT_TRUE(SaveTransfer::TakeRestartRequest());

    // Until the host restarts, neither an autosave nor a focus loss writes the running game.
    const std::string imported = Slurp(Saves() / "PermanentMgr.txt");
    Engine::Frame(6.0);
    DataManagerPool::Instance().SaveData();
    EXPECT_EQ(Slurp(Saves() / "PermanentMgr.txt"), imported);

    Boot();
    EXPECT_EQ(Diamonds(), BigDouble(1234));
    // The save replaced, as it was at the import (after one save of the running game).
    bool backedUp = false;
    for (const auto& e : fs::directory_iterator(Saves())) {
        if (e.path().filename().string().starts_with("backup-")) backedUp = fs::exists(e.path() / "PermanentMgr.txt");
    }
    EXPECT_TRUE(backedUp);
}

TEST_F(SettingTransferTest, WithoutALineOnTheClipboardTheExportFileIsUsed) {
    SetDiamonds(77);
    Click("btn_exportSave");
    Clipboard::Set("some other text");
    SetDiamonds(1);
    Click("btn_importSave");
    ASSERT_TRUE(SaveTransfer::TakeRestartRequest()) << Message();
    Boot();
    EXPECT_EQ(Diamonds(), BigDouble(77));
}

TEST_F(SettingTransferTest, ABadLineIsRefusedWithAReasonAndChangesNothing) {
    Click("btn_importSave");
    EXPECT_EQ(Message(), "导入失败：剪贴板里没有存档，也无法读取文件：" + ExportFile().string());

    SetDiamonds(9);
    DataManagerPool::Instance().SaveData();
    Click("btn_exportSave");
    const std::string line = *Clipboard::Get();
    const std::string before = Slurp(Saves() / "PermanentMgr.txt");
    const struct {
        std::string line;
        const char* message;
    } cases[] = {
        {line.substr(0, line.size() - 4), "导入失败：存档文本不完整或已损坏，请重新复制，当前存档没有改变。"},
        {"IDLETREE-SAVE-7:AA.BB.CC", "导入失败：这份存档来自更新版本的游戏，当前存档没有改变。"},
    };
    for (const auto& c : cases) {
        SetDiamonds(3);
        Clipboard::Set(c.line);
        Click("btn_importSave");
        EXPECT_EQ(Message(), c.message);
        EXPECT_FALSE(SaveTransfer::RestartRequested());
        EXPECT_EQ(Diamonds(), BigDouble(3));
        EXPECT_EQ(Slurp(Saves() / "PermanentMgr.txt"), before);
    }

    // A line of a game with another key: the running game has not saved either.
    ::setenv("IDLETREE_SAVE_KEY", "otherkey", 1);
    Clipboard::Set(line);
    Click("btn_importSave");
    ::unsetenv("IDLETREE_SAVE_KEY");
    EXPECT_EQ(Message(), "导入失败：这份存档使用了另一个存档密钥，当前存档没有改变。");
    EXPECT_FALSE(SaveTransfer::RestartRequested());
    EXPECT_EQ(Slurp(Saves() / "PermanentMgr.txt"), before);
}

}  // namespace
}  // namespace idletree
