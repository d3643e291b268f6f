#pragma once
// The one entry of every layer panel's list: a label, a button and an image, driven by two
// callbacks so that a panel needs no code of its own per item. The panel runs `updateAction`
// every frame (visibility, text, style); the button runs `clickAction`.
//
// Widgets of an entry:
//   txt_desc     the entry's text (what it is, what it costs or does)
//   btn_ClickB   the entry's button: ClickB
//   img_bg       the entry's backing image, tinted by its style
#include <functional>

#include "platform/Widgets.h"

namespace idletree {

class BtnUpgItem : public ListItemLogic {
public:
    // Adds the entry's widgets to a freshly built list entry and gives it its logic.
    static BtnUpgItem& Build(ListItem& item);
    // The logic of a list entry built by Build; null for any other entry.
    static BtnUpgItem* Of(ListItem& item) { return item.Logic<BtnUpgItem>(); }

    std::function<void()> updateAction;
    std::function<void()> clickAction;

    void SetData(std::function<void()> update, std::function<void()> click);
    // The button's handler.
    void ClickB();
    void Update();

    // The three looks an entry takes: can be bought now (pressable, white text, green image),
    // cannot be bought yet (not pressable, red text, black image), owned (not pressable, white
    // text, white image).
    void SetCanAffordStyle();
    void SetCannotAffordStyle();
    void SetOwnedStyle();
    void SetStyle(bool interactable, Rgba labelColor, Rgba imageColor);

    void SetShown(bool shown);
    void SetText(std::string text);

    Text* txt_desc = nullptr;
    Button* btn_ClickB = nullptr;
    Image* img_bg = nullptr;
    ListItem* item = nullptr;
};

}  // namespace idletree
