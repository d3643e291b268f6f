/*
 * Lists the bank's unlocked businesses and buys them from their rows. OnOpen fills the list from
 * the bank's pool, OnUpdate rewrites every row each frame, and OnClose empties it. A row's press
 * buys at once, or after a confirmation when the business has a question to ask.
 */
#include "screens/BKReUpgUIForm.h"

#include <string>
#include <utility>

#include "core/GlobalCtr.h"
#include "core/Items.h"
#include "core/Layer.h"
#include "core/PlayerEntity.h"
#include "layers/bk/BankEntity.h"
#include "screens/DialogUIForm.h"

namespace idletree {

BKReupgItem& BKReupgItem::Build(ListItem& item) {
    WidgetSet& w = item.Widgets();
    BKReupgItem& logic = item.EmplaceLogic<BKReupgItem>();
    logic.txt_title = &w.AddText("txt_title");
    logic.txt_desc = &w.AddText("txt_desc");
    logic.txt_desc->SetAlignment(TextAlignment::Left);
    // The handler refers to the logic that the item owns, so the two must live equally long.
    logic.btn_Trigger = &w.AddButton("btn_Trigger", "确定", [&logic] { logic.Trigger(); });
    return logic;
}

void BKReupgItem::SetData(BuyablesBase& research, int key) {
    buyables = &research;
    m_key = key;
    txt_title->SetText(research.Title());
    RefreshDesc();
}

void BKReupgItem::RefreshDesc() {
    if (buyables == nullptr) return;
    txt_title->SetText(buyables->Title());
    txt_desc->SetText(buyables->Display());
    // Pressable only when a press buys, as every other buy button.
    btn_Trigger->SetInteractable(buyables->CanAfford());
}

void BKReupgItem::Trigger() {
    if (buyables == nullptr || !buyables->CanAfford()) return;
    if (std::string question = buyables->ResetQuestion(); !question.empty()) {
        // Asked first when the player wants it; the answer finds the business anew (the list
        // refreshes its texts every frame).
        DialogUIForm::ConfirmReset(std::move(question), [id = m_key] {
            // Only the id is captured, since the row and its pointer may be gone when the answer
            // comes.
            PlayerEntity* player = GlobalCtr::I().Player.get();
            if (player == nullptr) return;
            auto& bank = player->Get<BankEntity>(Layer::BK).BuyablesPool;
            const auto found = bank.find(id);
            // Affordability is tested again because the balance may have changed while the
            // question was open.
            if (found != bank.end() && found->second && found->second->CanAfford()) found->second->Buy();
        });
    } else {
        buyables->Buy();
    }
    RefreshDesc();
}

BKReUpgUIForm::BKReUpgUIForm() {
    WidgetSet& w = Widgets();
    m_list = &w.AddList(ListName, [](ListItem& item) { BKReupgItem::Build(item); });
    w.AddButton("btn_Close", "关闭", [this] { Close(); });
}

void BKReUpgUIForm::OnOpen(const std::any&) {
    auto& pool = GlobalCtr::I().Player->Get<BankEntity>(Layer::BK).BuyablesPool;
    // Stops at the first gap or locked business: with 1 and 2 unlocked and 3 locked there are two
    // rows, whatever 4 is.
    for (int k = 1;; ++k) {
        const auto found = pool.find(k);
        if (found == pool.end() || !found->second || !found->second->Unl()) break;
        ListItem& item = m_list->AddItem(k);
        if (auto* logic = item.Logic<BKReupgItem>()) logic->SetData(*found->second, k);
    }
}

void BKReUpgUIForm::OnUpdate(float, float) {
    for (ListItem* item : m_list->Items()) {
        if (auto* logic = item->Logic<BKReupgItem>()) logic->RefreshDesc();
    }
}

// Drops the rows with their pointers into the pool; the next OnOpen adds them afresh.
void BKReUpgUIForm::OnClose(bool, const std::any&) { m_list->Clear(); }

}  // namespace idletree
