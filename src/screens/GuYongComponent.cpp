/*
 * Keeps a pooled list in step with the hired count held by GlobalCtr. Starting the panel
 * subscribes to a broadcast and fills the list. A hire made in an entry comes back through the
 * callback given in Show and touches only the top of the list, while the broadcast rebuilds it
 * whole.
 */
#include "screens/GuYongComponent.h"

#include "core/GlobalCtr.h"
#include "events/Constant.h"
#include "events/Messenger.h"
#include "screens/GuYongItem.h"

namespace idletree {

GuYongComponent::GuYongComponent() {
    m_list = &Widgets().AddList(ListName, [](ListItem& item) { GuYongItem::Build(item); });
}

GuYongComponent::~GuYongComponent() = default;

void GuYongComponent::OnStart() {
    Subscribe();
    RefreshUI();
}

void GuYongComponent::OnDestroy() { Unsubscribe(); }

void GuYongComponent::Subscribe() {
    if (m_subscribed) return;
    Messenger<>::AddListener(Constant::ZS, Callback<>::Of<&GuYongComponent::FeiSheng>(this));
    m_subscribed = true;
}

void GuYongComponent::Unsubscribe() {
    if (!m_subscribed) return;
    m_subscribed = false;
    Messenger<>::RemoveListener(Constant::ZS, Callback<>::Of<&GuYongComponent::FeiSheng>(this));
}

// Each entry goes on top, so hireling 0 ends at the bottom and the offer above them all.
void GuYongComponent::Show(int index) {
    ListItem& item = m_list->AddItemFront(index);
    if (auto* logic = item.Logic<GuYongItem>()) logic->Init(index, [this] { AddNewGuYong(); });
}

void GuYongComponent::RefreshUI() {
    GlobalCtr& ctr = GlobalCtr::I();
    // Entries go back to the pool and are taken again, so a refresh builds nothing new.
    m_list->Clear();
    const int hired = ctr.HaveGuyongItemNum();
    for (int i = 0; i < hired; ++i) Show(i);
    if (hired < ctr.GuyongItemMax()) Show(hired);
}

void GuYongComponent::AddNewGuYong() {
    GlobalCtr& ctr = GlobalCtr::I();
    const int hired = ctr.HaveGuyongItemNum();
    if (hired <= 0) return;
    // Entry hired - 1 is now below the hired count, so Init hides its button: with 3 hired, entry
    // 2 is redrawn as hired and entry 3 is added as the offer.
    if (ListItem* item = m_list->FindItem(hired - 1)) {
        if (auto* logic = item->Logic<GuYongItem>()) logic->Init(hired - 1, [this] { AddNewGuYong(); });
    }
    if (hired < ctr.GuyongItemMax() && m_list->FindItem(hired) == nullptr) Show(hired);
}

void GuYongComponent::FeiSheng() {
    // Set before the refresh, because each entry's Init reads its damage from GlobalCtr.
    GlobalCtr::I().SetGuyongStartArrItemsDps({5.0});
    RefreshUI();
}

}  // namespace idletree
