// The settings form on the real game booted headless: the group-join reward against a fake
// messaging app, the sound groups' mute toggles and volume sliders written to the settings
// store, and the sound operations behind them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/BigDouble.h"
#include "core/GameApp.h"
#include "core/ProcessState.h"
#include "persistence/PermanentCtr.h"
#include "persistence/PermanentMgr.h"
#include "platform/Clock.h"
#include "platform/Engine.h"
#include "platform/MessagingBridge.h"
#include "platform/SettingsStore.h"
#include "platform/Sound.h"
#include "platform/UIFormManager.h"
#include "platform/Widgets.h"
#include "screens/GameUIForm.h"
#include "screens/GetUIForm.h"
#include "screens/SettingUIForm.h"
#include "screens/SoundExtension.h"
#include "support/TestFiles.h"

namespace idletree {
namespace {

// Works the settings form through its widgets and checks the results in the player's data, the
// sound groups and the settings store. The fixture boots a game on its own directory, and Boot can
// run again inside a test to act as a restart on the same files. The join tests install FakeBridge
// before they open the form, since without a bridge the form hides its offer. The keys the form
// passes to the bridge end up in the fixture's calls_, which outlives the handover of the bridge.
// The last tests call SoundExtension directly and look at what SoundSystem received.
struct FakeBridge : MessagingBridge {
    bool answer = true;
    // Not owned, and used without a null check, so it must be set before the form can join.
    std::vector<std::string>* calls = nullptr;
    bool joinQQGroup(const std::string& key) override {
        calls->push_back(key);
        return answer;
    }
};

class SettingUIFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        Clock::UseFake(DateTime(2026, 12, 22, 9, 0, 0));
        Boot();
    }
    void TearDown() override {
        // The fake points into this fixture's calls_, so it is removed before the fixture goes
        // away and no later test meets it.
        MessagingBridge::SetCurrent(nullptr);
        ResetProcessState();
        Clock::UseReal();
    }
    // Keeps dir_ as it is, so a second call in one test starts from what the first run saved. A
    // failed ASSERT here leaves only Boot, not the test that called it.
    void Boot() {
        ResetProcessState();
        GameApp::Start(dir_.path);
        ASSERT_TRUE(GameApp::RunUntilMainScreen(1000, 0.02));
    }
    void UseBridge(bool answer) {
        auto bridge = std::make_unique<FakeBridge>();
        bridge->answer = answer;
        // Set before the move, after which this pointer is empty and the bridge belongs to
        // MessagingBridge.
        bridge->calls = &calls_;
        MessagingBridge::SetCurrent(std::move(bridge));
    }
    SettingUIForm& Open() {
        EXPECT_TRUE(GameApp::MainScreen()->Widgets().Find<Button>("btn_OpenSetting")->Click());
        // The form is looked up only after a frame has followed the click.
        Engine::Frame(0.02);
        auto* f = UIFormManager::Instance().GetUIForm<SettingUIForm>(UIFormId::SettingUI);
        EXPECT_NE(f, nullptr);
        return *f;
    }
    static Button& JoinButton(SettingUIForm& f) { return *f.Widgets().Find<Button>("btn_JoinQQ"); }
    static std::string Tip(SettingUIForm& f) { return f.Widgets().Find<Text>("txt_tip")->GetText(); }
    BigDouble Diamonds() { return PermanentCtr::I().Diamond(); }

    test::TempDir dir_{"settings"};
    std::vector<std::string> calls_;
};

TEST_F(SettingUIFormTest, WithoutAMessagingAppTheJoinOfferIsLeftOut) {
    SettingUIForm& f = Open();
    EXPECT_FALSE(JoinButton(f).Visible());
    const BigDouble before = Diamonds();
    // Calls past the hidden button: the method itself must also pay nothing and leave the joined
    // flag unset when there is no bridge.
    f.JoinQQ();
    EXPECT_EQ(Diamonds(), before);
    EXPECT_FALSE(PermanentCtr::I().m_permanentMgr->IsJoinQQ());
}

TEST_F(SettingUIFormTest, JoiningWithoutTheAppShowsTheTipAndPaysNothing) {
    // The bridge is there but answers false, so the offer is shown and the attempt fails. The
    // button stays, and the player can try again.
    UseBridge(false);
    SettingUIForm& f = Open();
    ASSERT_TRUE(JoinButton(f).Visible());
    const BigDouble before = Diamonds();
    ASSERT_TRUE(JoinButton(f).Click());
    EXPECT_EQ(Tip(f), "未安装qq或qq版本过低！");
    EXPECT_EQ(Diamonds(), before);
    EXPECT_TRUE(JoinButton(f).Visible());
    EXPECT_FALSE(PermanentCtr::I().m_permanentMgr->IsJoinQQ());
    ASSERT_TRUE(f.Widgets().Find<Button>("btn_Close")->Click());
    // Closing empties the tip, so an old failure does not show at the next opening.
    EXPECT_EQ(Tip(f), "");
}

TEST_F(SettingUIFormTest, ASuccessfulJoinPaysThreeHundredOnceAndTheOfferNeverReturns) {
    UseBridge(true);
    // A balance other than 0 tells adding from overwriting: 5 + 300 = 305.
    PermanentCtr::I().SetDiamond(BigDouble(5));
    SettingUIForm& f = Open();
    ASSERT_TRUE(JoinButton(f).Click());
    ASSERT_EQ(calls_.size(), 1u);
    EXPECT_EQ(calls_[0], SettingUIForm::DefaultGroupKey);
    EXPECT_EQ(std::string(SettingUIForm::DefaultGroupKey).size(), 32u);
    EXPECT_EQ(Diamonds(), BigDouble(305));
    EXPECT_FALSE(JoinButton(f).Visible());
    EXPECT_TRUE(PermanentCtr::I().m_permanentMgr->IsJoinQQ());

    f.JoinQQ();  // even reached again: paid once
    EXPECT_EQ(Diamonds(), BigDouble(305));
    // Still one call, so the repeat stops at the joined flag before it reaches the bridge.
    EXPECT_EQ(calls_.size(), 1u);

    // The reward popup is looked up after a frame, like the form in Open.
    Engine::Frame(0.02);
    auto* popup = UIFormManager::Instance().GetUIForm<GetUIForm>(UIFormId::GetUI);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Widgets().Find<Text>("txt_amount")->GetText(), "300");
    EXPECT_TRUE(popup->Widgets().Find("img_diamond")->Visible());

    f.Close();
    Engine::Frame(0.02);
    // A new opening must hide the button from the saved flag, not just keep it hidden from the
    // click above.
    EXPECT_FALSE(JoinButton(Open()).Visible());
}

TEST_F(SettingUIFormTest, TheGroupKeyIsASetting) {
    // Stored before the join, so the form has to prefer this value to DefaultGroupKey.
    SettingsStore::Instance().SetString(SettingUIForm::GroupKeySetting, "another_group_key");
    UseBridge(true);
    Open().JoinQQ();
    ASSERT_EQ(calls_.size(), 1u);
    EXPECT_EQ(calls_[0], "another_group_key");
}

TEST_F(SettingUIFormTest, MuteTogglesAndVolumeSlidersApplyAndAreStored) {
    struct Case {
        const char* group;
        const char* toggle;
        const char* slider;
    };
    // The group name also forms the store keys: "Music" gives "Setting.MusicMuted" and
    // "Setting.MusicVolume".
    const Case cases[] = {{"Music", "tog_musicMute", "sld_musicVolume"},
                          {"Sound", "tog_soundMute", "sld_soundVolume"},
                          {"UISound", "tog_uiSoundMute", "sld_uiSoundVolume"}};
    SettingUIForm& f = Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        Toggle& mute = *f.Widgets().Find<Toggle>(c.toggle);
        Slider& volume = *f.Widgets().Find<Slider>(c.slider);
        // The form shows the groups as they are.
        EXPECT_EQ(mute.On(), SoundSystem::GetGroup(c.group)->Mute());
        EXPECT_FLOAT_EQ(volume.Value(), SoundSystem::GetGroup(c.group)->Volume());

        ASSERT_TRUE(mute.Switch(true));
        ASSERT_TRUE(volume.Slide(0.25f));
        EXPECT_TRUE(SoundSystem::GetGroup(c.group)->Mute());
        EXPECT_FLOAT_EQ(SoundSystem::GetGroup(c.group)->Volume(), 0.25f);
    }
    // Saved to the file at once: a store read from it has every value.
    SettingsStore fromFile(SettingsStore::Instance().FilePath());
    ASSERT_TRUE(fromFile.Load());
    for (const Case& c : cases) {
        const std::string g = c.group;
        EXPECT_TRUE(fromFile.GetBool("Setting." + g + "Muted"));
        // The default of -1 is no valid volume, so a missing entry cannot pass for a stored one.
        EXPECT_FLOAT_EQ(fromFile.GetFloat("Setting." + g + "Volume", -1.0f), 0.25f);
    }
    // And the next start applies them.
    Boot();
    EXPECT_TRUE(SoundSystem::GetGroup("Sound")->Mute());
    EXPECT_FLOAT_EQ(SoundSystem::GetGroup("UISound")->Volume(), 0.25f);
    EXPECT_TRUE(Open().Widgets().Find<Toggle>("tog_musicMute")->On());
}

TEST_F(SettingUIFormTest, SoundOperationsRefuseGroupsThatDoNotExist) {
    // Counted first, so an entry written for a group that does not exist would show as a higher
    // count.
    const std::size_t stored = SettingsStore::Instance().Count();
    for (const char* bad : {"", "Voice"}) {
        SCOPED_TRACE(bad);
        SoundExtension::Mute(bad, true);
        SoundExtension::SetVolume(bad, 0.5f);
        // An unknown group reads as muted at volume 0. That alone would look as if Mute had
        // worked; the unchanged count below shows that nothing was stored.
        EXPECT_TRUE(SoundExtension::IsMuted(bad));
        EXPECT_EQ(SoundExtension::GetVolume(bad), 0.0f);
    }
    EXPECT_EQ(SettingsStore::Instance().Count(), stored);
    // A volume out of range is stored as the group keeps it.
    SoundExtension::SetVolume("Sound", 3.0f);
    // The 3.0 is limited to 1.0 before it is stored, so the file and the group agree.
    EXPECT_FLOAT_EQ(SettingsStore::Instance().GetFloat("Setting.SoundVolume"), 1.0f);
}

TEST_F(SettingUIFormTest, MusicLoopsAloneAndUISoundsPlayOnce) {
    const std::optional<int> first = SoundExtension::PlayMusic(1);
    ASSERT_TRUE(first.has_value());
    // The same track again gets its own serial id and stops the first, so two pieces of music do
    // not overlap.
    const std::optional<int> second = SoundExtension::PlayMusic(1);
    ASSERT_TRUE(second.has_value());
    EXPECT_FALSE(SoundSystem::IsPlaying(*first));
    EXPECT_TRUE(SoundSystem::IsPlaying(*second));
    // Copied, because the UI sound played further down becomes the new last request.
    const SoundRequest music = *SoundSystem::LastRequest();
    EXPECT_EQ(music.groupName, "Music");
    EXPECT_TRUE(music.params.loop);
    EXPECT_EQ(music.assetPriority, 20);
    EXPECT_EQ(music.params.priority, 64);
    EXPECT_FLOAT_EQ(music.params.fadeInSeconds, 1.0f);

    SoundExtension::StopMusic();
    EXPECT_FALSE(SoundSystem::IsPlaying(*second));
    // Stopping also clears the remembered serial id, so no id of a stopped track is left.
    EXPECT_FALSE(SoundExtension::MusicSerialId().has_value());

    ASSERT_TRUE(SoundExtension::PlayUISound(1).has_value());
    const SoundRequest ui = *SoundSystem::LastRequest();
    EXPECT_EQ(ui.groupName, "UISound");
    EXPECT_FALSE(ui.params.loop);
    EXPECT_EQ(ui.assetPriority, 30);

    // An id without a sound gives an empty result instead of a serial id, for music and UI sounds
    // alike.
    EXPECT_FALSE(SoundExtension::PlayMusic(999).has_value());
    EXPECT_FALSE(SoundExtension::PlayUISound(999).has_value());
}

}  // namespace
}  // namespace idletree
