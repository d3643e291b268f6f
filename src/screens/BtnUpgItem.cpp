/*
 * Gives a list entry its widgets and routes its press and its per-frame update to two callbacks.
 * Build must run first, because the style and text methods use the widget pointers without a test;
 * SetData then supplies the behaviour.
 */
#include "screens/BtnUpgItem.h"

#include <utility>

namespace idletree {

BtnUpgItem& BtnUpgItem::Build(ListItem& entry) {
    BtnUpgItem& logic = entry.EmplaceLogic<BtnUpgItem>();
    WidgetSet& w = entry.Widgets();
    logic.img_bg = &w.AddImage("img_bg");
    logic.txt_desc = &w.AddText("txt_desc");
    BtnUpgItem* self = &logic;
    logic.btn_ClickB = &w.AddButton("btn_ClickB", {}, [self] { self->ClickB(); });
    logic.item = &entry;
    return logic;
}

void BtnUpgItem::SetData(std::function<void()> update, std::function<void()> click) {
    updateAction = std::move(update);
    clickAction = std::move(click);
}

void BtnUpgItem::ClickB() {
    // Calling an empty std::function throws, so an entry without a callback ignores the press.
    if (clickAction) clickAction();
}

void BtnUpgItem::Update() {
    if (updateAction) updateAction();
}

// Sets all three properties together, so nothing of the previous look remains when an entry
// changes state.
void BtnUpgItem::SetStyle(bool interactable, Rgba labelColor, Rgba imageColor) {
    btn_ClickB->SetInteractable(interactable);
    txt_desc->SetColor(labelColor);
    img_bg->SetTint(imageColor);
}

void BtnUpgItem::SetCanAffordStyle() { SetStyle(true, Rgba::White(), Rgba::Green()); }
void BtnUpgItem::SetCannotAffordStyle() { SetStyle(false, Rgba::Red(), Rgba::Black()); }
void BtnUpgItem::SetOwnedStyle() { SetStyle(false, Rgba::White(), Rgba::White()); }

void BtnUpgItem::SetShown(bool shown) {
    // The entry is null until Build has set it.
    if (item != nullptr) item->SetVisible(shown);
}

void BtnUpgItem::SetText(std::string text) { txt_desc->SetText(std::move(text)); }

}  // namespace idletree
