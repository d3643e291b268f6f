#pragma once
// A yes/no question (form DialogForm, 1): the message, and what to do when the player agrees.
// Cancelling, or closing the form any other way, does nothing. A notice is the message with
// "确定" alone.
//
// Widgets:
//   txt_message   the question
//   btn_Confirm   "确定": closes the form, then runs the action
//   btn_Cancel    "取消": closes the form
#include <any>
#include <functional>
#include <string>

#include "platform/UIForm.h"

namespace idletree {

class Button;
class Text;

class DialogUIForm : public UIFormLogic {
public:
    struct UserData {
        std::string message;
        std::function<void()> onConfirm;
        bool notice = false;  // nothing to agree to: btn_Cancel is hidden
    };

    DialogUIForm();

    // With the setting "UI.ConfirmReset" on, asks `message` first and runs the action only on
    // "确定"; with it off, runs the action at once. The action must hold no pointer to a form
    // or panel: it may run after they have gone.
    static void ConfirmReset(std::string message, std::function<void()> action);

    void OnOpen(const std::any& userData) override;

    void Confirm();
    void Cancel();

private:
    Text* txt_message = nullptr;
    Button* btn_Cancel = nullptr;
    std::function<void()> m_onConfirm;
};

}  // namespace idletree
