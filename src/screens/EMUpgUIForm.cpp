/*
 * Shows the EM pool's upgrades as a list and redraws them every frame. OnOpen looks up the layer,
 * builds the entries and starts listening for resets; OnClose stops listening. Refresh needs m_em,
 * so it must not run before OnOpen has set it.
 */
#include "screens/EMUpgUIForm.h"

#include <vector>

#include "core/GlobalCtr.h"
#include "core/PlayerEntity.h"
#include "events/Constant.h"
#include "events/Messenger.h"
#include "layers/em/EMEntity.h"
#include "platform/Widgets.h"
#include "screens/BtnUpgItem.h"
#include "screens/NodeLayerUIForm.h"

namespace idletree {

EMUpgUIForm::EMUpgUIForm() {
    WidgetSet& w = Widgets();
    list_items = &w.AddList("list_items", [](ListItem& item) { BtnUpgItem::Build(item); });
    w.AddButton("btn_Close", "关闭", [this] { Close(); });
}

void EMUpgUIForm::OnOpen(const std::any&) {
    m_em = &GlobalCtr::I().Player->Get<EMEntity>(Layer::EM);
    Refresh();
    Messenger<>::AddListener(Constant::ResetEM, Callback<>::Of<&EMUpgUIForm::ResetEM>(this));
    m_listening = true;
}

void EMUpgUIForm::OnClose(bool, const std::any&) {
    // The flag keeps a close without a completed open from removing a listener that was never
    // added.
    if (m_listening) {
        Messenger<>::RemoveListener(Constant::ResetEM, Callback<>::Of<&EMUpgUIForm::ResetEM>(this));
        m_listening = false;
    }
}

void EMUpgUIForm::OnUpdate(float, float) { UpdateItems(); }

void EMUpgUIForm::ResetEM() { Refresh(); }

void EMUpgUIForm::Refresh() {
    list_items->Clear();
    for (const auto& [key, upgrade] : m_em->ItemPool) {
        ListItem& entry = list_items->AddItem(key);
        BtnUpgItem* item = BtnUpgItem::Of(entry);
        if (item == nullptr) continue;
        const int id = key;
        // Both callbacks capture the id by value, and the upgrade is looked up again on each call
        // instead of being held by pointer.
        item->SetData([this, item, id] { NodeLayerUIForm::UpdateUpgradeItem(*item, *m_em, m_em->ItemPool.at(id).get(), id); },
                      [this, id] { NodeLayerUIForm::ClickUpgradeItem(*m_em, id); });
    }
    // Fills the new entries now, so they are not blank until the next frame.
    UpdateItems();
}

void EMUpgUIForm::UpdateItems() {
    const std::vector<ListItem*> items = list_items->Items();
    for (ListItem* entry : items) {
        if (BtnUpgItem* item = BtnUpgItem::Of(*entry)) item->Update();
    }
}

}  // namespace idletree
