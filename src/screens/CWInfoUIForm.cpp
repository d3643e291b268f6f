/*
 * Builds a card of stars, an icon, a count, a name and description lines, and blanks the
 * description lines on closing.
 */
#include "screens/CWInfoUIForm.h"

#include <string>

#include "platform/Widgets.h"

namespace idletree {

CWInfoUIForm::CWInfoUIForm() {
    WidgetSet& w = Widgets();
    for (int i = 0; i < StarCount; ++i) stars[static_cast<std::size_t>(i)] = &w.AddImage("img_star" + std::to_string(i));
    img_icon = &w.AddImage("img_icon");
    txt_number = &w.AddText("txt_number");
    txt_name = &w.AddText("txt_name");
    for (int i = 0; i < DescCount; ++i) {
        Text& desc = w.AddText("txt_desc" + std::to_string(i));
        desc.SetAlignment(TextAlignment::Left);
        descs[static_cast<std::size_t>(i)] = &desc;
    }
    w.AddButton("btn_Close", "关闭", [this] { Close(); });
}

void CWInfoUIForm::OnClose(bool, const std::any&) {
    // Only these lines are cleared; the stars, icon, count and name keep what they last showed.
    for (Text* desc : descs) desc->SetText({});
}

}  // namespace idletree
