/*
 * Links each settings widget to the store or system it changes. The sound widgets go through
 * SoundExtension, while UI scale, reset confirmation and number notation are written to
 * SettingsStore and saved on each change. The constructor's starting values are placeholders:
 * OnOpen reads the current state back into the widgets and fetches the messaging bridge that
 * JoinQQ needs. Export and import move one save line between SaveTransfer, the clipboard and a
 * file, and report in txt_transfer. The join reward is guarded by a flag in PermanentMgr.
 */
#include "screens/SettingUIForm.h"

#include <utility>

#include "core/BigDouble.h"
#include "core/NumberText.h"
#include "persistence/DesTool.h"
#include "persistence/SaveTransfer.h"
#include "persistence/PermanentCtr.h"
#include "persistence/PermanentMgr.h"
#include "platform/Clipboard.h"
#include "platform/FileSystem.h"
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

// Shown whenever joinQQGroup returns false.
constexpr const char* kNoQQText = "未安装qq或qq版本过低！";

// The switch has no default, so a compiler can warn when a new TransferError has no text. The
// return after it covers a value outside the list. None gives an empty string, so call this only
// for a failure.
std::string TransferProblem(TransferError error) {
    switch (error) {
        case TransferError::None: return {};
        case TransferError::KeyLength: return "存档密钥设置有误（必须是8个字节）";
        case TransferError::NoSave: return "还没有可导出的存档";
        case TransferError::DamagedSave: return "当前存档已损坏";
        case TransferError::NotASaveLine: return "这不是存档文本";
        case TransferError::NewerVersion: return "这份存档来自更新版本的游戏";
        case TransferError::Damaged: return "存档文本不完整或已损坏，请重新复制";
        case TransferError::OtherKey: return "这份存档使用了另一个存档密钥";
        case TransferError::NotARecord: return "存档内容无法读取";
        case TransferError::ReadFailed: return "当前存档无法读取，无法先行备份";
        case TransferError::BackupFailed: return "无法备份当前存档";
        case TransferError::WriteFailed: return "写入存档失败";
    }
    return "未知错误";
}

// Default leaves the switch and shares the last return with any value that is not an enumerator,
// so the button has a label in every case.
const char* NotationLabel(Notation notation) {
    switch (notation) {
        case Notation::Scientific: return "科学";
        case Notation::Engineering: return "工程";
        case Notation::Default: break;
    }
    return "标准";
}

// Reads the store on each call and keeps no copy, so the label and the next step of the cycle both
// start from what is stored.
Notation StoredNotation() {
    return NotationFromSetting(SettingsStore::Instance().GetString(NotationSetting));
}

}  // namespace

SettingUIForm::SettingUIForm() {
    WidgetSet& w = Widgets();
    btn_JoinQQ = &w.AddButton("btn_JoinQQ", "加入玩家群", [this] { JoinQQ(); });
    txt_tip = &w.AddText("txt_tip");
    AddSoundGroup(SoundSystem::kMusicGroup, "tog_musicMute", "sld_musicVolume", "音乐静音");
    AddSoundGroup(SoundSystem::kSoundGroup, "tog_soundMute", "sld_soundVolume", "音效静音");
    AddSoundGroup(SoundSystem::kUISoundGroup, "tog_uiSoundMute", "sld_uiSoundVolume", "界面音效静音");
    w.AddButton("btn_exportSave", "导出存档", [this] { ExportSave(); });
    w.AddButton("btn_importSave", "导入存档", [this] { ImportSave(); });
    txt_transfer = &w.AddText("txt_transfer");
    // A slider and a button say nothing of what they set: each has its caption before it.
    w.AddText("txt_uiScaleLabel", "界面缩放");
    sld_uiScale = &w.AddSlider("sld_uiScale", MinUIScale, MaxUIScale, 1.0f);
    // This only stores the scale; nothing in this form applies it to the window.
    sld_uiScale->SetOnValueChanged([](float v) {
        SettingsStore& settings = SettingsStore::Instance();
        settings.SetFloat(UIScaleSetting, v);
        settings.Save();
    });
    tgl_confirmReset = &w.AddToggle("tgl_confirmReset");
    tgl_confirmReset->Label().SetText("重置前确认");
    tgl_confirmReset->SetOnValueChanged([](bool on) {
        SettingsStore& settings = SettingsStore::Instance();
        settings.SetBool(ConfirmResetSetting, on);
        settings.Save();
    });
    w.AddText("txt_notationLabel", "数字格式");
    btn_notation = &w.AddButton("btn_notation", NotationLabel(Notation::Default), [this] { CycleNotation(); });
    w.AddButton("btn_Close", "关闭", [this] { Close(); });
}

void SettingUIForm::AddSoundGroup(const char* group, const char* muteName, const char* volumeName,
                                  const char* label) {
    WidgetSet& w = Widgets();
    Toggle& mute = w.AddToggle(muteName);
    mute.Label().SetText(label);
    // The handlers and the row keep the pointer and do not copy the name, so group must outlive
    // the form's widgets. The constructor passes SoundSystem's constants.
    mute.SetOnValueChanged([group](bool on) { SoundExtension::Mute(group, on); });
    Slider& volume = w.AddSlider(volumeName, 0.0f, 1.0f, 1.0f);
    volume.SetOnValueChanged([group](float v) { SoundExtension::SetVolume(group, v); });
    // The index is not checked against the size of m_sound, which has three slots for the
    // constructor's three calls. A fourth group needs a larger array.
    m_sound[m_soundRows++] = SoundRow{group, &mute, &volume};
}

void SettingUIForm::OnOpen(const std::any&) {
    // Taken anew at each opening, as JoinQQ works with this pointer and not with a fresh lookup.
    m_activity = MessagingBridge::Current();
    const PermanentMgr* permanent = PermanentCtr::I().m_permanentMgr;
    // A missing PermanentMgr counts as not joined here; JoinQQ tests the pointer again before it
    // pays.
    const bool joined = permanent != nullptr && permanent->IsJoinQQ();
    // Without a messaging app the offer could never be taken up: leave it out.
    btn_JoinQQ->SetVisible(!joined && m_activity != nullptr);
    ShowSound();
    ShowComfort();
}

void SettingUIForm::ShowComfort() {
    const SettingsStore& settings = SettingsStore::Instance();
    // SetValue clamps a hand-edited scale into the range, as the window does.
    sld_uiScale->SetValue(settings.GetFloat(UIScaleSetting, 1.0f));
    // Confirmation is off and the scale is 1 when nothing has been stored yet.
    tgl_confirmReset->SetOn(settings.GetBool(ConfirmResetSetting, false));
    btn_notation->SetText(NotationLabel(StoredNotation()));
}

void SettingUIForm::CycleNotation() {
    // Stepping starts from the stored notation, not from the button's text. With Scientific
    // stored, next becomes Engineering and the button reads "工程"; one more press goes back to
    // Default.
    Notation next = Notation::Default;
    switch (StoredNotation()) {
        case Notation::Default: next = Notation::Scientific; break;
        case Notation::Scientific: next = Notation::Engineering; break;
        case Notation::Engineering: next = Notation::Default; break;
    }
    // Stored before the host is asked about its screen notation, so the choice is kept even where
    // it cannot be shown at once.
    SettingsStore& settings = SettingsStore::Instance();
    settings.SetString(NotationSetting, NotationSettingValue(next));
    settings.Save();
    btn_notation->SetText(NotationLabel(next));
    // Only a host that shows notations has set one; the console keeps the display text.
    if (ScreenNotation()) SetScreenNotation(next);
}

// Clears the messages so that the next opening does not show the result of an earlier join, export
// or import.
void SettingUIForm::OnClose(bool, const std::any&) {
    txt_tip->SetText({});
    txt_transfer->SetText({});
}

void SettingUIForm::ExportSave() {
    const ExportResult exported = SaveTransfer::ExportGame();
    // A failure here ends the export before the file or the clipboard is touched, so an earlier
    // export stays as it was.
    if (!exported) {
        Log::Error("[SettingUIForm] export failed: {}", exported.message);
        txt_transfer->SetText("导出失败：" + TransferProblem(exported.error));
        return;
    }
    const std::filesystem::path file = SaveTransfer::GameExportFile();
    // One status carries both steps: the write runs only if the directory is there, and the error
    // logged below belongs to whichever step failed.
    FsStatus written = FileSystem::CreateDirectories(file.parent_path());
    // Only the file gets the closing newline; the clipboard receives the bare line.
    if (written) written = FileSystem::WriteAtomic(file, exported.line + "\n");
    if (!written) Log::Error("[SettingUIForm] the save line could not be written: {}", written.error);
    const bool copied = Clipboard::Set(exported.line);
    // The two targets are independent and one is enough for a usable export, so each of the four
    // outcomes has its own text. If the directory cannot be made but the copy works, the third
    // branch reports the clipboard and names the file that failed.
    if (copied && written) {
        txt_transfer->SetText("存档已复制到剪贴板，并保存到：" + file.string());
    } else if (written) {
        txt_transfer->SetText("存档已保存到：" + file.string() + "（未能复制到剪贴板）");
    } else if (copied) {
        txt_transfer->SetText("存档已复制到剪贴板（未能写入文件：" + file.string() + "）");
    } else {
        txt_transfer->SetText("导出失败：无法复制到剪贴板，也无法写入文件：" + file.string());
    }
}

void SettingUIForm::ImportSave() {
    // The clipboard when it holds something meant as a save line, else the export file.
    std::optional<std::string> line = Clipboard::Get();
    // Only text that is no save line at all is dropped in favour of the file. A damaged line, or
    // one from a newer version, is kept so that ImportGame reports its problem instead of an older
    // export file being imported unnoticed.
    if (line && SaveTransfer::Check(*line, DesTool::CurrentKey()).error == TransferError::NotASaveLine) {
        line.reset();
    }
    const std::filesystem::path file = SaveTransfer::GameExportFile();
    if (!line) {
        auto read = FileSystem::ReadText(file);
        if (!read) {
            // A file that does not exist is an ordinary case and is not logged; other read errors
            // are. The player sees the same text for both.
            if (!read.notFound) Log::Error("[SettingUIForm] {}", read.error);
            txt_transfer->SetText("导入失败：剪贴板里没有存档，也无法读取文件：" + file.string());
            return;
        }
        line = std::move(*read.value);
    }
    const ImportResult imported = SaveTransfer::ImportGame(*line);
    if (!imported) {
        txt_transfer->SetText("导入失败：" + TransferProblem(imported.error) + "，当前存档没有改变。");
        return;
    }
    txt_transfer->SetText("存档已导入，游戏将从导入的存档重新开始。");
}

// Reads the groups' current state through SoundExtension, not the stored settings. Only the rows
// that AddSoundGroup filled are visited, so no null widget is used.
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
    // A refused request leaves the joined flag unset and the button visible, so the player can try
    // again.
    if (!m_activity->joinQQGroup(GroupKey())) {
        txt_tip->SetText(kNoQQText);
        return;
    }
    PermanentCtr& ctr = PermanentCtr::I();
    // The amount added is also the amount the reward form shows: a balance of 50 becomes 350 and
    // the form shows 300.
    ctr.SetDiamond(ctr.Diamond() + BigDouble(JoinRewardDiamonds));
    UIFormManager::Instance().OpenUIForm(
        UIFormId::GetUI, GetUIForm::UserData(GetUIForm::DiamondIcon, BigDouble(JoinRewardDiamonds)));
    btn_JoinQQ->SetVisible(false);
    // From here on the check above stops a second payment, and OnOpen keeps the button hidden.
    permanent->SetIsJoinQQ(true);
}

}  // namespace idletree
