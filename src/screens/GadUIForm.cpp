/*
 * Creates the card's widgets under their names and keeps no pointers to them; btn_Close is the
 * only one given a handler here.
 */
#include "screens/GadUIForm.h"

#include "platform/Widgets.h"

namespace idletree {

GadUIForm::GadUIForm() {
    WidgetSet& w = Widgets();
    w.AddImage("img_icon");
    w.AddText("txt_name");
    w.AddText("txt_desc").SetAlignment(TextAlignment::Left);
    w.AddText("txt_level");
    w.AddText("txt_buy");
    w.AddButton("btn_Buy", "购买").SetInteractable(false);
    w.AddText("txt_diamond");
    w.AddButton("btn_Close", "关闭", [this] { Close(); });
}

}  // namespace idletree
