#pragma once
// A gadget's card (form GadInfoUI, 203): its icon, name, description, level, price and the
// diamonds held. Nothing in the game fills it or sells gadgets yet; it only closes.
//
// Widgets:
//   img_icon      the gadget's icon
//   txt_name      its name
//   txt_desc      its description
//   txt_level     its level
//   txt_buy       its price
//   btn_Buy       the buy button; gadgets are not sold, so it is never interactable
//   txt_diamond   diamonds held
//   btn_Close     closes the form
#include <any>

#include "platform/UIForm.h"

namespace idletree {

class GadUIForm : public UIFormLogic {
public:
    GadUIForm();

    int id = 0;
    int buyCount = 0;
};

}  // namespace idletree
