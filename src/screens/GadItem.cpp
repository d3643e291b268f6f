#include "screens/GadItem.h"

#include <bit>
#include <cstdint>

#include "core/EvalScope.h"
#include "core/GlobalCtr.h"
#include "core/NumberText.h"
#include "core/PlayerEntity.h"
#include "events/Messenger.h"

namespace idletree {

GadItem& GadItem::Build(ListItem& item) {
    WidgetSet& w = item.Widgets();
    GadItem& logic = item.EmplaceLogic<GadItem>();
    logic.txt_num = &w.AddText("txt_num");
    logic.txt_desc = &w.AddText("txt_desc");
    logic.txt_desc->SetAlignment(TextAlignment::Left);
    logic.txt_mul = &w.AddText("txt_mul");
    return logic;
}

void GadItem::SetData(int number, ZFItemInterface& skill) {
    zfItemInterface = &skill;
    millston = nullptr;
    m_effectShown = false;
    txt_num->SetText(NumberText(number));
    txt_desc->SetText(skill.Desc());
    OnUpdate();
}

void GadItem::SetData(int number, MillstonItemBase& milestone) {
    zfItemInterface = nullptr;
    millston = &milestone;
    m_effectShown = false;
    txt_num->SetText(NumberText(number));
    txt_desc->SetText(milestone.EffectDesc());
    // A reused entry may still hold a skill's effect.
    txt_mul->SetText({});
}

void GadItem::OnUpdate() {
    if (zfItemInterface == nullptr) return;
    // A skill's effect text is its pattern filled with its effect: written again only when the
    // effect changed.
    const BigDouble effect = zfItemInterface->Effect();
    if (m_effectShown && NumberLabel::SameBits(effect, m_shownEffect) && m_effectNotation == ScreenNotationSerial()) {
        return;
    }
    txt_mul->SetText(zfItemInterface->EffectDisplay());
    m_shownEffect = effect;
    m_effectNotation = ScreenNotationSerial();
    m_effectShown = true;
}

// ---- the list panel --------------------------------------------------------------------------

GadListPanel::GadListPanel(Layer layer, std::string_view getButton, std::string_view buyEvent,
                           std::string_view clearEvent)
    : m_layer(layer), m_buyEvent(buyEvent), m_clearEvent(clearEvent) {
    WidgetSet& w = Widgets();
    txt_points = &w.AddText("txt_points");
    txt_best = &w.AddText("txt_best");
    txt_total = &w.AddText("txt_total");
    txt_cost = &w.AddText("txt_cost");
    m_points = NumberLabel(*txt_points);
    m_best = NumberLabel(*txt_best);
    m_total = NumberLabel(*txt_total);
    m_cost = NumberLabel(*txt_cost);
    m_getButton = &w.AddButton(std::string(getButton), "获取", [this] { BuyNext(); });
    m_list = &w.AddList(ListName, [](ListItem& item) { GadItem::Build(item); });
}

GadListPanel::~GadListPanel() = default;

EntityBase& GadListPanel::LayerEntity() const {
    if (m_updating != nullptr) return *m_updating;
    return GlobalCtr::I().Player->Get(m_layer);
}

void GadListPanel::OnStart() {
    m_list->Clear();
    NextIndex() = StartIndex();
    Subscribe();
    // What was bought before the panel started, oldest first so the newest ends on top.
    const std::size_t owned = OwnedCount();
    for (std::size_t i = 0; i < owned && NextInCollection(); ++i) AddEntry();
    RefreshLabels();
}

void GadListPanel::OnUpdate(float, float) {
    // Only reads happen here: one memo serves the labels and every entry's effect (the host's
    // panel update may hold one for all its panels), and no layer can be replaced meanwhile.
    EvalScope scope;
    struct Updating {
        EntityBase*& slot;
        ~Updating() { slot = nullptr; }
    } updating{m_updating = &GlobalCtr::I().Player->Get(m_layer)};
    RefreshLabels();
    for (ListItem* item : m_list->Items()) {
        if (auto* logic = item->Logic<GadItem>()) logic->OnUpdate();
    }
}

void GadListPanel::OnDestroy() { Unsubscribe(); }

void GadListPanel::Subscribe() {
    if (m_subscribed) return;
    Messenger<>::AddListener(m_buyEvent, Callback<>::Of<&GadListPanel::BuyNext>(this));
    Messenger<>::AddListener(m_clearEvent, Callback<>::Of<&GadListPanel::StartOver>(this));
    m_subscribed = true;
}

void GadListPanel::Unsubscribe() {
    if (!m_subscribed) return;
    m_subscribed = false;
    Messenger<>::RemoveListener(m_buyEvent, Callback<>::Of<&GadListPanel::BuyNext>(this));
    Messenger<>::RemoveListener(m_clearEvent, Callback<>::Of<&GadListPanel::StartOver>(this));
}

void GadListPanel::RefreshLabels() {
    EntityBase& layer = LayerEntity();
    m_points.Show(layer.points);
    m_best.Show(layer.best);
    m_total.Show(layer.total);
    const bool hasNext = NextInCollection();
    m_getButton->SetVisible(hasNext);
    if (hasNext) {
        m_nextCost = NextCost();
        m_cost.Show(m_nextCost);
        // An item already owned can be pressed to be listed.
        m_nextOwned = NextOwned();
        m_canAffordNext = !m_nextOwned && CanAffordNext();
        m_getButton->SetInteractable(m_nextOwned || m_canAffordNext);
    }
    RefreshExtra(hasNext);
}

void GadListPanel::BuyNext() {
    if (!NextInCollection()) return;
    // An item bought elsewhere (the layer panel, the layer's own automation) is only listed:
    // the panel follows the purchases instead of falling behind them.
    if (NextOwned()) {
        AddEntry();
        return;
    }
    if (!CanAffordNext()) return;
    m_getButton->SetInteractable(false);
    PurchaseNext();
    AddEntry();
    m_getButton->SetInteractable(true);
}

void GadListPanel::AddEntry() {
    int& next = NextIndex();
    ListItem& item = m_list->AddItemFront(next);
    if (auto* logic = item.Logic<GadItem>()) FillEntry(*logic);
    ++next;
}

void GadListPanel::StartOver() {
    m_list->Clear();
    NextIndex() = StartIndex();
}

// ---- skills ----------------------------------------------------------------------------------

bool GadSkillPanel::NextInCollection() { return Pool().contains(nextZFNum); }

bool GadSkillPanel::NextOwned() { return LayerEntity().HaveUpg(nextZFNum); }

bool GadSkillPanel::CanAffordNext() { return LayerEntity().CanAfforUpg(nextZFNum); }

BigDouble GadSkillPanel::NextCost() { return Pool().at(nextZFNum)->Cost(); }

void GadSkillPanel::PurchaseNext() { LayerEntity().BuyUpg(nextZFNum); }

void GadSkillPanel::FillEntry(GadItem& item) { item.SetData(nextZFNum, *Pool().at(nextZFNum)); }

std::size_t GadSkillPanel::OwnedCount() { return Owned().size(); }

}  // namespace idletree
