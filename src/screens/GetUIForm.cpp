/*
 * Fills a popup from a pair of icon index and amount. The constructor builds both icons hidden,
 * opening reveals the one the index picks and writes the amount, and closing hides both, so a
 * reopened form does not keep the icon of its last reward.
 */
#include "screens/GetUIForm.h"

#include "core/NumberText.h"
#include "platform/Log.h"
#include "platform/Widgets.h"

namespace idletree {

GetUIForm::GetUIForm() {
    WidgetSet& w = Widgets();
    icons[DiamondIcon] = &w.AddImage("img_diamond", "icon/diamond");
    icons[GoldIcon] = &w.AddImage("img_gold", "icon/gold");
    for (Image* icon : icons) icon->SetVisible(false);
    txt_amount = &w.AddText("txt_amount");
    w.AddButton("btn_Close", "确定", [this] { Close(); });
}

void GetUIForm::OnOpen(const std::any& userData) {
    const auto* data = std::any_cast<UserData>(&userData);
    if (data == nullptr) {
        // An opener's mistake: say so, and show nothing rather than a wrong reward.
        Log::Error("GetUIForm needs an (icon, amount) pair as its user data.");
        txt_amount->SetText({});
        return;
    }
    const auto [icon, amount] = *data;
    // An index outside 0 and 1, say 2, is logged and reveals no icon, but the amount is still
    // written.
    if (icon >= 0 && icon < static_cast<int>(icons.size())) {
        icons[static_cast<std::size_t>(icon)]->SetVisible(true);
    } else {
        Log::Error("GetUIForm has no icon {}.", icon);
    }
    txt_amount->SetText(NumberText(amount));
}

void GetUIForm::OnClose(bool, const std::any&) {
    for (Image* icon : icons) icon->SetVisible(false);
}

}  // namespace idletree
