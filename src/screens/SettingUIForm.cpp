#include "screens/SettingUIForm.h"

#include <utility>

#include "core/BigDouble.h"
#include "persistence/PermanentCtr.h"
#include "persistence/PermanentMgr.h"
#include "platform/Log.h"
#include "platform/MessagingBridge.h"
#include "platform/SettingsStore.h"
#include "platform/Sound.h"
#include "platform/UIFormManager.h"
#include "platform/Widgets.h"
#include "screens/GetUIForm.h"
#include "screens/SoundExtension.h"

namespace idletree {

namespace {

constexpr const char* kNoQQText = "未安装qq或qq版本过低！";

}  // namespace

SettingUIForm::SettingUIForm() {
    WidgetSet& w = Widgets();
    btn_JoinQQ = &w.AddButton("btn_JoinQQ", "加入玩家群", [this] { JoinQQ(); });
    txt_tip = &w.AddText("txt_tip");
    AddSoundGroup(SoundSystem::kMusicGroup, "tog_musicMute", "sld_musicVolume", "音乐静音");
    AddSoundGroup(SoundSystem::kSoundGroup, "tog_soundMute", "sld_soundVolume", "音效静音");
    AddSoundGroup(SoundSystem::kUISoundGroup, "tog_uiSoundMute", "sld_uiSoundVolume", "界面音效静音");
    w.AddButton("btn_Close", "关闭", [this] { Close(); });
}

void SettingUIForm::AddSoundGroup(const char* group, const char* muteName, const char* volumeName,
                                  const char* label) {
    WidgetSet& w = Widgets();
    Toggle& mute = w.AddToggle(muteName);
    mute.Label().SetText(label);
    mute.SetOnValueChanged([group](bool on) { SoundExtension::Mute(group, on); });
    Slider& volume = w.AddSlider(volumeName, 0.0f, 1.0f, 1.0f);
    volume.SetOnValueChanged([group](float v) { SoundExtension::SetVolume(group, v); });
    m_sound[m_soundRows++] = SoundRow{group, &mute, &volume};
}

void SettingUIForm::OnOpen(const std::any&) {
    m_activity = MessagingBridge::Current();
    const PermanentMgr* permanent = PermanentCtr::I().m_permanentMgr;
    const bool joined = permanent != nullptr && permanent->IsJoinQQ();
    // Without a messaging app the offer could never be taken up: leave it out.
    btn_JoinQQ->SetVisible(!joined && m_activity != nullptr);
    ShowSound();
}

void SettingUIForm::OnClose(bool, const std::any&) { txt_tip->SetText({}); }

void SettingUIForm::ShowSound() {
    for (int i = 0; i < m_soundRows; ++i) {
        const SoundRow& row = m_sound[i];
        row.mute->SetOn(SoundExtension::IsMuted(row.group));
        row.volume->SetValue(SoundExtension::GetVolume(row.group));
    }
}

std::string SettingUIForm::GroupKey() {
    return SettingsStore::Instance().GetString(GroupKeySetting, DefaultGroupKey);
}

void SettingUIForm::JoinQQ() {
    if (m_activity == nullptr) {
        Log::Info("not found qqplugin");
        return;
    }
    PermanentMgr* permanent = PermanentCtr::I().m_permanentMgr;
    // The reward is paid once, however the join is reached.
    if (permanent == nullptr || permanent->IsJoinQQ()) return;
    if (!m_activity->joinQQGroup(GroupKey())) {
        txt_tip->SetText(kNoQQText);
        return;
    }
    PermanentCtr& ctr = PermanentCtr::I();
    ctr.SetDiamond(ctr.Diamond() + BigDouble(JoinRewardDiamonds));
    UIFormManager::Instance().OpenUIForm(
        UIFormId::GetUI, GetUIForm::UserData(GetUIForm::DiamondIcon, BigDouble(JoinRewardDiamonds)));
    btn_JoinQQ->SetVisible(false);
    permanent->SetIsJoinQQ(true);
}

}  // namespace idletree
