#pragma once
// Widgets of open forms and hosted panels, as `click`, `ui`, `slide` and `toggle` reach them.
#include <optional>
#include <string>
#include <string_view>

#include "platform/Widgets.h"

namespace idletree {

// TARGET is a form's class name ("GameUIForm", the newest instance when it is open twice) or
// FORM/PANEL for a hosted panel; KEY picks the entry of a list widget. Throws ConsoleError
// ("no open form GameUIForm has a widget btn_X") when there is no such widget.
Widget& FindWidget(std::string_view target, std::string_view widget, std::optional<int> key);

// The widget's kind with its article, for messages: "a Text", "an Image".
std::string KindPhrase(const Widget& w);
// The widget as `target widget [key]`, for messages.
std::string WidgetLabel(std::string_view target, std::string_view widget, std::optional<int> key);

// One property: text (default), visible, interactable, color, tint, fill, sprite, value, on,
// count. Throws ConsoleError for a property the widget does not have.
std::string WidgetProperty(const Widget& widget, std::string_view property);

// The properties `ui` knows, for messages and help.
inline constexpr std::string_view kWidgetProperties = "text visible interactable color tint fill sprite value on count";

}  // namespace idletree
