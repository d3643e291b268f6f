/*
 * Holds one pending action per dialog: OnOpen copies the message and action from the opener's
 * UserData, Confirm runs the action after closing, and Cancel drops it. ConfirmReset is the static
 * way in and either opens the form or runs the action on the spot.
 */
#include "screens/DialogUIForm.h"

#include <utility>

#include "platform/Log.h"
#include "platform/SettingsStore.h"
#include "platform/UIFormId.h"
#include "platform/UIFormManager.h"
#include "platform/Widgets.h"
#include "screens/SettingUIForm.h"

namespace idletree {

DialogUIForm::DialogUIForm() {
    WidgetSet& w = Widgets();
    txt_message = &w.AddText("txt_message");
    w.AddButton("btn_Confirm", "确定", [this] { Confirm(); });
    btn_Cancel = &w.AddButton("btn_Cancel", "取消", [this] { Cancel(); });
}

void DialogUIForm::ConfirmReset(std::string message, std::function<void()> action) {
    UIFormManager& forms = UIFormManager::Instance();
    // With no dialog form registered the action also runs unasked, so the reset still happens.
    if (!SettingsStore::Instance().GetBool(SettingUIForm::ConfirmResetSetting, false) ||
        !forms.HasFormClass(UIFormId::DialogForm)) {
        // Calling an empty std::function throws, hence the check.
        if (action) action();
        return;
    }
    forms.OpenUIForm(UIFormId::DialogForm, UserData{std::move(message), std::move(action)});
}

void DialogUIForm::OnOpen(const std::any& userData) {
    // The pointer form of any_cast gives null for an empty or differently typed value instead of
    // throwing.
    const auto* data = std::any_cast<UserData>(&userData);
    btn_Cancel->SetVisible(data == nullptr || !data->notice);
    if (data == nullptr) {
        // An opener's mistake: a question with nothing behind it may only be dismissed.
        Log::Error("DialogUIForm needs DialogUIForm::UserData as its user data.");
        txt_message->SetText({});
        m_onConfirm = nullptr;
        return;
    }
    txt_message->SetText(data->message);
    m_onConfirm = data->onConfirm;
}

void DialogUIForm::Confirm() {
    // Taken first, so that the action runs once even if it opens another dialog.
    std::function<void()> action = std::move(m_onConfirm);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly.
    m_onConfirm = nullptr;
    Close();
    if (action) action();
}

void DialogUIForm::Cancel() {
    m_onConfirm = nullptr;
    Close();
}

}  // namespace idletree
