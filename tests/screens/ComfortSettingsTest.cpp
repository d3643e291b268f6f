// The comfort settings on the real game booted headless: the settings form's UI scale, reset
// confirmation and notation controls (shown from the store, written to it), the layer panel's
// optional confirmation before a reset, and saves that do not change with the screen notation.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "core/BigDouble.h"
#include "core/GameApp.h"
#include "core/GlobalCtr.h"
#include "core/NumberText.h"
#include "core/PlayerEntity.h"
#include "core/ProcessState.h"
#include "layers/so/SOEntity.h"
#include "persistence/DataManagerPool.h"
#include "persistence/GamePath.h"
#include "persistence/PermanentCtr.h"
#include "platform/Clock.h"
#include "platform/Engine.h"
#include "platform/SettingsStore.h"
#include "platform/UIFormManager.h"
#include "platform/Widgets.h"
#include "screens/DialogUIForm.h"
#include "screens/NodeLayerUIForm.h"
#include "screens/NumberLabel.h"
#include "screens/SettingUIForm.h"
#include "support/MainScreen.h"
#include "support/TestFiles.h"

namespace idletree {
namespace {

// Checks that the comfort settings go from the settings form into the stored file and back, and
// that they act where they should: on number texts, on the question before a layer reset, and not
// on saves. The fixture boots the game to its main screen and offers helpers to open forms, to
// read the settings file afresh and to collect the bytes of the save files. The reset tests build
// on it with a layer panel that has enough gold. Tests that need a setting in force store it
// before opening the form or pressing the button.
class ComfortSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::StartAtMainScreen(dir_.path));
    }
    void TearDown() override {
        // Some tests set a screen notation; it is taken back here so that the next test starts
        // without one, as the first test expects.
        ClearScreenNotation();
        ResetProcessState();
        Clock::UseReal();
    }

    // Runs up to ten frames until the form is there, then fetches it by the serial of this very
    // opening, not by its id. The user data goes to the form, such as the layer a panel is to
    // show. A function that returns a value cannot use ASSERT, hence the EXPECT before the
    // reference is formed.
    template <class T>
    T& Open(UIFormId id, std::any userData = {}) {
        UIFormManager& forms = UIFormManager::Instance();
        const int serial = forms.OpenUIForm(id, std::move(userData));
        for (int i = 0; i < 10 && !forms.HasUIForm(serial); ++i) Engine::Frame(0.02);
        auto* form = dynamic_cast<T*>(forms.GetUIForm(serial));
        EXPECT_NE(form, nullptr);
        return *form;
    }
    static DialogUIForm* Dialog() { return UIFormManager::Instance().GetUIForm<DialogUIForm>(UIFormId::DialogForm); }
    static SettingsStore& Settings() { return SettingsStore::Instance(); }
    // The settings as a new process would read them from the file.
    SettingsStore Reloaded() {
        // A second store object that shares no memory with the running one: it sees a value only
        // if that value has already reached the file.
        SettingsStore store(dir_.path / SettingsStore::FileName);
        store.Load();
        return store;
    }
    PlayerEntity& Player() { return *GlobalCtr::I().Player; }

    // Every save file's bytes (backups aside), by name.
    static std::map<std::string, std::string> SaveFiles() {
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(GamePath::Instance().MineGameDataPath())) {
            if (!entry.is_regular_file() || entry.path().extension() == ".bak") continue;
            // Binary mode keeps line endings untranslated, so the comparison really is one of
            // bytes.
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            // Keyed by the full path, so files of the same name in different folders stay apart.
            files[entry.path().string()] = bytes.str();
        }
        return files;
    }

    test::TempDir dir_{"comfort"};
};

TEST_F(ComfortSettingsTest, ControlsStartAtTheirDefaultsAndWriteTheSettings) {
    auto& f = Open<SettingUIForm>(UIFormId::SettingUI);
    auto& scale = *f.Widgets().Find<Slider>("sld_uiScale");
    auto& confirm = *f.Widgets().Find<Toggle>("tgl_confirmReset");
    auto& notation = *f.Widgets().Find<Button>("btn_notation");
    EXPECT_FLOAT_EQ(scale.Value(), 1.0f);
    EXPECT_FLOAT_EQ(scale.MinValue(), 0.75f);
    EXPECT_FLOAT_EQ(scale.MaxValue(), 1.5f);
    EXPECT_FALSE(confirm.On());
    EXPECT_EQ(confirm.Label().GetText(), "重置前确认");
    EXPECT_EQ(notation.GetText(), "标准");
    // The slider and the button say nothing themselves: their captions do.
    EXPECT_EQ(f.Widgets().Find<Text>("txt_uiScaleLabel")->GetText(), "界面缩放");
    EXPECT_EQ(f.Widgets().Find<Text>("txt_notationLabel")->GetText(), "数字格式");

    ASSERT_TRUE(scale.Slide(1.25f));
    ASSERT_TRUE(confirm.Switch(true));
    // Read back with no frame and no explicit save in between: moving a control writes the file at
    // once.
    EXPECT_FLOAT_EQ(Reloaded().GetFloat("UI.Scale"), 1.25f);
    EXPECT_TRUE(Reloaded().GetBool("UI.ConfirmReset"));
    // 9.0 lies above the maximum, and the clamped 1.5 is what gets stored, not the value asked
    // for.
    scale.Slide(9.0f);  // clamped like any slider
    EXPECT_FLOAT_EQ(Reloaded().GetFloat("UI.Scale"), 1.5f);

    // The button starts at the default, so the first press gives scientific. The fourth entry
    // repeats the first to show that the cycle wraps round after three presses.
    const std::pair<const char*, const char*> cycle[] = {
        {"科学", "scientific"}, {"工程", "engineering"}, {"标准", "default"}, {"科学", "scientific"}};
    for (const auto& [label, stored] : cycle) {
        ASSERT_TRUE(notation.Click());
        EXPECT_EQ(notation.GetText(), label);
        EXPECT_EQ(Reloaded().GetString("UI.Notation"), stored);
    }
    // Without a window nothing shows notations: the console's texts stay the display text.
    EXPECT_FALSE(ScreenNotation().has_value());
}

TEST_F(ComfortSettingsTest, ControlsShowTheStoredStateWhenTheFormOpens) {
    // 0.8 lies within 0.75 to 1.5, so the slider has to show it unchanged.
    Settings().SetFloat("UI.Scale", 0.8f);
    Settings().SetBool("UI.ConfirmReset", true);
    Settings().SetString("UI.Notation", "engineering");
    auto& f = Open<SettingUIForm>(UIFormId::SettingUI);
    EXPECT_FLOAT_EQ(f.Widgets().Find<Slider>("sld_uiScale")->Value(), 0.8f);
    EXPECT_TRUE(f.Widgets().Find<Toggle>("tgl_confirmReset")->On());
    EXPECT_EQ(f.Widgets().Find<Button>("btn_notation")->GetText(), "工程");
    // The closed form gets a frame to go away, so that the next opening reads the store anew.
    f.Close();
    Engine::Frame(0.02);

    // A hand-edited file: a scale out of range shows clamped, an unknown notation as the default.
    Settings().SetFloat("UI.Scale", 7.0f);
    Settings().SetString("UI.Notation", "roman");
    auto& g = Open<SettingUIForm>(UIFormId::SettingUI);
    EXPECT_FLOAT_EQ(g.Widgets().Find<Slider>("sld_uiScale")->Value(), 1.5f);
    EXPECT_EQ(g.Widgets().Find<Button>("btn_notation")->GetText(), "标准");
}

TEST_F(ComfortSettingsTest, TheNotationButtonAppliesAtOnceWhereTheScreenShowsNotations) {
    SetScreenNotation(Notation::Default);  // as the window does
    auto& f = Open<SettingUIForm>(UIFormId::SettingUI);
    const BigDouble big = BigDouble::Parse("1.2345E45");
    ASSERT_TRUE(f.Widgets().Find<Button>("btn_notation")->Click());
    EXPECT_EQ(ScreenNotation(), Notation::Scientific);
    EXPECT_EQ(NumberText(big), "1.23e45");
    ASSERT_TRUE(f.Widgets().Find<Button>("btn_notation")->Click());
    EXPECT_EQ(NumberText(big), "1.23e45");
    // The exponent 45 is a multiple of 3, so the number above looks the same in both notations.
    // 123456 tells them apart: engineering keeps the exponent at 3 and writes 123.46e3.
    EXPECT_EQ(NumberText(BigDouble(123456.0)), "123.46e3");

    // A label already showing a number takes the new notation at its next show, though the number
    // has not changed (the labels format only on a change).
    Text text("txt_gold");
    NumberLabel label(text);
    label.Show(big);
    EXPECT_EQ(text.GetText(), "1.23e45");
    // The third press returns to the default. The label is then given the same number again, so it
    // has to notice the changed notation and not just compare values.
    ASSERT_TRUE(f.Widgets().Find<Button>("btn_notation")->Click());
    label.Show(big);
    EXPECT_EQ(text.GetText(), "1.235E45");
}

// Enough gold for a JX reset; the button is pressable above the requirement.
class ResetConfirmationTest : public ComfortSettingsTest {
protected:
    // The gold is set before the panel opens, and one more frame lets the button follow it. The
    // layer to show travels as the form's user data.
    NodeLayerUIForm& Panel() {
        Player().Get(Layer::ZF).points = BigDouble(20000);
        NodeLayerUIForm& f = Open<NodeLayerUIForm>(UIFormId::NodeLayerUI, Layer::JX);
        Engine::Frame(0.02);
        EXPECT_TRUE(Buy(f).Interactable());
        return f;
    }
    static Button& Buy(NodeLayerUIForm& f) { return *f.Widgets().Find<Button>("btn_BuyLayerBase"); }
    // A new game holds no points in this layer, so having some is the sign that a reset took
    // place.
    bool ResetDone() { return Player().Get(Layer::JX).points > BigDouble::Zero; }
};

TEST_F(ResetConfirmationTest, OffByDefaultTheButtonResetsAtOnce) {
    NodeLayerUIForm& f = Panel();
    ASSERT_TRUE(Buy(f).Click());
    EXPECT_TRUE(ResetDone());
    // The reset takes the whole 20000 gold, not just the requirement.
    EXPECT_EQ(Player().Get(Layer::ZF).points, BigDouble::Zero);
    // A dialog needs a frame to open, so its absence means something only after one has run.
    Engine::Frame(0.02);
    EXPECT_EQ(Dialog(), nullptr);
}

TEST_F(ResetConfirmationTest, WhenOnTheResetWaitsForConfirmAndCancelChangesNothing) {
    Settings().SetBool("UI.ConfirmReset", true);
    NodeLayerUIForm& f = Panel();

    ASSERT_TRUE(Buy(f).Click());
    EXPECT_FALSE(ResetDone());
    Engine::Frame(0.02);
    DialogUIForm* ask = Dialog();
    ASSERT_NE(ask, nullptr);
    // Only the name of what the reset gives is looked for; the rest of the sentence may change
    // freely.
    EXPECT_NE(ask->Widgets().Find<Text>("txt_message")->GetText().find("神官"), std::string::npos);
    EXPECT_EQ(ask->Widgets().Find<Button>("btn_Confirm")->GetText(), "确定");
    ASSERT_TRUE(ask->Widgets().Find<Button>("btn_Cancel")->Click());
    Engine::Frame(0.02);
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_FALSE(ResetDone());
    // Cancel must leave the gold whole, and the second press below relies on that to be possible
    // at all.
    EXPECT_EQ(Player().Get(Layer::ZF).points, BigDouble(20000));

    ASSERT_TRUE(Buy(f).Click());
    Engine::Frame(0.02);
    ask = Dialog();
    ASSERT_NE(ask, nullptr);
    ASSERT_TRUE(ask->Widgets().Find<Button>("btn_Confirm")->Click());
    // Checked before the next frame: Confirm carries out the reset during its own click.
    EXPECT_TRUE(ResetDone());
    EXPECT_EQ(Player().Get(Layer::ZF).points, BigDouble::Zero);
    Engine::Frame(0.02);
    EXPECT_EQ(Dialog(), nullptr);
}

TEST_F(ResetConfirmationTest, NoQuestionForAResetThatWouldNotHappen) {
    Settings().SetBool("UI.ConfirmReset", true);
    NodeLayerUIForm& f = Panel();
    // The gold is lowered after the panel has enabled its button, and the method is called
    // directly, so the check has to be made at the time of the call and before a question is
    // asked.
    Player().Get(Layer::ZF).points = BigDouble(100);  // below the requirement
    f.BuyLayerBase();
    Engine::Frame(0.02);
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_FALSE(ResetDone());
}

TEST_F(ComfortSettingsTest, ASaveUnderTheScientificNotationEqualsOneUnderTheDefault) {
    const BigDouble big = BigDouble::Parse("1.2345E45");
    // Large numbers go into three places, the permanent record, a layer's points and a buyable's
    // level, so that a notation leaking into one of them would change the bytes.
    PermanentCtr::I().SetDiamond(big);
    Player().Get(Layer::ZF).points = big;
    Player().Get<SOEntity>(Layer::SO).BuyablesLevelList[1] = BigDouble(123456.0);
    DataManagerPool::Instance().SaveData();
    const auto plain = SaveFiles();
    // Two empty maps would be equal too, so there must be files to compare.
    ASSERT_FALSE(plain.empty());

    SetScreenNotation(Notation::Scientific);
    Settings().SetString("UI.Notation", "scientific");
    // Makes sure the other notation is really in force; without that the second save would prove
    // nothing. No frame runs between the two saves, so the game itself does not move on.
    ASSERT_EQ(NumberText(big), "1.23e45");
    DataManagerPool::Instance().SaveData();
    EXPECT_EQ(SaveFiles(), plain);
}

}  // namespace
}  // namespace idletree
