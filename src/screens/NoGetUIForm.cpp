/*
 * Builds a single button whose press closes the form again.
 */
#include "screens/NoGetUIForm.h"

#include "platform/Widgets.h"

namespace idletree {

NoGetUIForm::NoGetUIForm() { Widgets().AddButton("btn_Close", "关闭", [this] { Close(); }); }

}  // namespace idletree
