#pragma once
// The game's settings (form SettingUI, 209), opened by the main screen's settings button: the
// one-time reward for joining the players' group on the messaging app, and each sound group's
// mute and volume, which take effect and are stored at once.
//
// Widgets:
//   btn_JoinQQ           join the players' group; shown only while the reward is unpaid and the
//                        platform has a messaging app
//   txt_tip              why joining did not work; cleared on closing
//   tog_musicMute        music muted (on: muted)
//   sld_musicVolume      music volume, 0..1
//   tog_soundMute        sound effects muted
//   sld_soundVolume      sound effects volume
//   tog_uiSoundMute      UI sounds muted
//   sld_uiSoundVolume    UI sounds volume
//   btn_exportSave       "导出存档": the save as one line, to the clipboard and to
//                        DATA/export/idletree-save.txt
//   btn_importSave       "导入存档": a line from the clipboard, else from that file
//   txt_transfer         what the last export or import did
//   txt_uiScaleLabel     "界面缩放", the caption of the scale slider
//   sld_uiScale          the window's UI scale, 0.75..1.5 ("UI.Scale"; the window applies it)
//   tgl_confirmReset     "重置前确认": ask before a reset that clears lower layers
//                        ("UI.ConfirmReset", off by default)
//   txt_notationLabel    "数字格式", the caption of the notation button
//   btn_notation         how big numbers are shown: "标准" → "科学" → "工程" → "标准"
//                        ("UI.Notation"); saves and the console never change with it
//   btn_Close            closes the form
#include <any>
#include <string>

#include "platform/UIForm.h"

namespace idletree {

class Button;
class MessagingBridge;
class Slider;
class Text;
class Toggle;

class SettingUIForm : public UIFormLogic {
public:
    // The settings-store key of the players' group key, and its value when none is set.
    static constexpr const char* GroupKeySetting = "Social.GroupKey";
    static constexpr const char* DefaultGroupKey = "IdleTree_PlayerGroup_2026_key_01";
    static constexpr int JoinRewardDiamonds = 300;

    // The comfort settings: their store keys and the scale's range.
    static constexpr const char* UIScaleSetting = "UI.Scale";
    static constexpr const char* ConfirmResetSetting = "UI.ConfirmReset";
    static constexpr float MinUIScale = 0.75f;
    static constexpr float MaxUIScale = 1.5f;

    SettingUIForm();

    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;

    // The join button: asks the messaging app to open the group and pays the reward once it took
    // the request.
    void JoinQQ();

    static std::string GroupKey();

    // The save-carrying buttons. A successful import leaves the running game unable to save and
    // asks its host to restart from the imported files (SaveTransfer::TakeRestartRequest).
    void ExportSave();
    void ImportSave();

    // The notation button: the next notation, stored, and shown at once where a screen
    // notation is in use.
    void CycleNotation();

private:
    void AddSoundGroup(const char* group, const char* muteName, const char* volumeName, const char* label);
    void ShowSound();
    void ShowComfort();

    Button* btn_JoinQQ = nullptr;
    Text* txt_tip = nullptr;
    Text* txt_transfer = nullptr;
    Slider* sld_uiScale = nullptr;
    Toggle* tgl_confirmReset = nullptr;
    Button* btn_notation = nullptr;
    // The platform's messaging app, taken when the form opens; null when there is none.
    MessagingBridge* m_activity = nullptr;

    struct SoundRow {
        const char* group;
        Toggle* mute;
        Slider* volume;
    };
    SoundRow m_sound[3]{};
    int m_soundRows = 0;
};

}  // namespace idletree
