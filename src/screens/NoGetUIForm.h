#pragma once
// A form with nothing to do (form NoGetUI, 208): it shows, and its button closes it.
//
// Widgets:
//   btn_Close   closes the form
#include "platform/UIForm.h"

namespace idletree {

class NoGetUIForm : public UIFormLogic {
public:
    NoGetUIForm();
};

}  // namespace idletree
