/*
 * Drives one panel that can show any layer. Opening it stores the layer and its entity, points the
 * dictionaries at that layer's pools and picks the tabs; a tab then fills the single pooled list,
 * giving each entry an update callback and a click callback. OnUpdate runs the update callbacks,
 * which work out visibility, text and colours afresh, and then refreshes the amounts and the reset
 * button. Clicks either act at once or go through a confirm dialog, whose callbacks avoid the
 * panel because it may have closed by then.
 */
#include "screens/NodeLayerUIForm.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/EvalScope.h"
#include "core/GlobalCtr.h"
#include "core/NumberText.h"
#include "core/PlayerEntity.h"
#include "events/Constant.h"
#include "events/Messenger.h"
#include "layers/bd/BDEntity.h"
#include "layers/bk/BankEntity.h"
#include "layers/em/EMEntity.h"
#include "layers/jx/JXEntity.h"
#include "layers/mg/MGEntity.h"
#include "layers/so/SOEntity.h"
#include "layers/sp/SPEntity.h"
#include "layers/tg/TGEntity.h"
#include "layers/wi/WIEntity.h"
#include "layers/zf/ZFEntity.h"
#include "platform/Log.h"
#include "platform/SettingsStore.h"
#include "platform/UIFormManager.h"
#include "platform/Widgets.h"
#include "screens/BankUI.h"
#include "screens/BtnUpgItem.h"
#include "screens/DialogUIForm.h"
#include "screens/SettingUIForm.h"

namespace idletree {

namespace {

// Dereferences without a test, so a player must exist when this is called. The dialog callbacks,
// which can run much later, check the pointer themselves instead.
PlayerEntity& Player() { return *GlobalCtr::I().Player; }

// The entry of key k of a pool, or null when the pool has none there.
template <class T>
T* ItemAt(ItemPool<T>* pool, int key) {
    if (pool == nullptr) return nullptr;
    auto it = pool->find(key);
    return it == pool->end() ? nullptr : it->second.get();
}

// Whether pressing the reset would clear lower layers: the same checks as the reset itself.
bool ResetWouldClear(Layer layer, EntityBase& e) {
    // A false result only skips the dialog: BuyLayerBase still calls DoReset in that case.
    if (layer == Layer::ZF) return false;
    EvalScope scope;
    if (e.ResetsNothing()) return false;
    if (e.BaseAmount() < e.Requires()) return false;
    return e.type != 2 || Player().CanNextAt(layer);
}

template <class T>
int SizeOf(ItemPool<T>* pool) {
    // A null pool counts as 0 entries.
    return pool == nullptr ? 0 : static_cast<int>(pool->size());
}

}  // namespace

NodeLayerUIForm::NodeLayerUIForm() {
    WidgetSet& w = Widgets();
    txt_amount = &w.AddText("txt_amount");
    btn_BuyLayerBase = &w.AddButton("btn_BuyLayerBase", {}, [this] { BuyLayerBase(); });
    txt_warning = &w.AddText("txt_warning");
    txt_microtabs = &w.AddText("txt_microtabs");
    txt_tips = &w.AddText("txt_tips");
    txt_count = &w.AddText("txt_count");
    txt_pageTitle = &w.AddText("txt_pageTitle");
    btn_ShowUpgrade = &w.AddButton("btn_ShowUpgrade", "技能", [this] { ShowUpgrade(); });
    btn_ShowBuyAbles = &w.AddButton("btn_ShowBuyAbles", "研究", [this] { ShowBuyAbles(); });
    btn_ShowMielston = &w.AddButton("btn_ShowMielston", "强化", [this] { ShowMielston(); });
    btn_ShowChalles = &w.AddButton("btn_ShowChalles", "挑战", [this] { ShowChalles(); });
    list_items = &w.AddList("list_items", [](ListItem& item) { BtnUpgItem::Build(item); });
    w.AddButton("btn_CloseSelf", "关闭", [this] { CloseSelf(); });
    // The tabs stay hidden until SetCollections knows which pools the layer has and whether their
    // first entries are unlocked.
    for (Button* tab : {btn_ShowUpgrade, btn_ShowBuyAbles, btn_ShowMielston, btn_ShowChalles}) tab->SetVisible(false);
}

void NodeLayerUIForm::OnOpen(const std::any& userData) {
    // The cast gives null unless the any holds exactly a Layer, so an int of the same value is
    // refused too. The range test then catches a Layer made from a number outside 0 to LayerCount
    // - 1.
    const auto* shown = std::any_cast<Layer>(&userData);
    if (shown == nullptr || static_cast<int>(*shown) < 0 || static_cast<int>(*shown) >= LayerCount) {
        // An opener's mistake: an empty panel says so better than the wrong layer would.
        Log::Error("NodeLayerUIForm needs a Layer as its user data.");
        btn_BuyLayerBase->SetVisible(false);
        txt_warning->SetVisible(false);
        // On a form that has not been opened before, entity is still null here, which makes
        // OnUpdate, RefreshTexts and BuyLayerBase return early.
        return;
    }
    layer = *shown;
    // Both fields come first, since RefreshTexts and SetCollections below read them.
    entity = &Player().Get(layer);
    if (layer == Layer::BK) AddPanel("BankUI", std::make_unique<BankUI>());

    RefreshTexts();

    // Shown here whatever the layer is; SetCollections runs last and hides the button and the
    // warning again on ZF. Calling it earlier would leave them visible there.
    btn_BuyLayerBase->SetVisible(true);
    txt_warning->SetText(FormatText("购买{0}会重置所有低于该层领域的进度，并且会重新开始爬塔", entity->ResourceName()));
    txt_warning->SetVisible(true);

    SetCollections();
}

void NodeLayerUIForm::SetCollections() {
    // The tabs a layer offers, in the order its tips and counts name them; the first one opens.
    std::vector<int> tabs;
    PlayerEntity& player = Player();
    // Each case points the dictionaries at pools owned by the layer's entity, so the panel holds
    // no entries of its own. The order inside tabs matters: it sets the order of the tips and
    // counts, and its front is the tab that opens.
    switch (layer) {
        case Layer::ZF:
            upgradeDic = &player.Get<ZFEntity>(layer).ZFItemPool;
            tabs = {TabUpgrades};
            break;
        case Layer::JX: {
            auto& e = player.Get<JXEntity>(layer);
            millstonDic = &e.MillstonPool;
            upgradeDic = &e.JXItemPool;
            tabs = {TabMilestones, TabUpgrades};
            break;
        }
        case Layer::EM: {
            auto& e = player.Get<EMEntity>(layer);
            buyablesDic = &e.BuyablesPool;
            upgradeDic = &e.ItemPool;
            tabs = {TabBuyables, TabUpgrades};
            break;
        }
        case Layer::MG:
            millstonDic = &player.Get<MGEntity>(layer).MillstonPool;
            tabs = {TabMilestones};
            break;
        case Layer::BK: buyablesDic = &player.Get<BankEntity>(layer).BuyablesPool; tabs = {TabBuyables}; break;
        case Layer::BD: buyablesDic = &player.Get<BDEntity>(layer).BuyablesPool; tabs = {TabBuyables}; break;
        case Layer::SP: buyablesDic = &player.Get<SPEntity>(layer).BuyablesPool; tabs = {TabBuyables}; break;
        case Layer::SO: buyablesDic = &player.Get<SOEntity>(layer).BuyablesPool; tabs = {TabBuyables}; break;
        case Layer::WI: {
            auto& e = player.Get<WIEntity>(layer);
            buyablesDic = &e.BuyablesPool;
            upgradeDic = &e.ItemPool;
            tabs = {TabBuyables, TabUpgrades};
            break;
        }
        case Layer::TG: {
            // Its research and enhancements are held but never offered: only the challenges show.
            auto& e = player.Get<TGEntity>(layer);
            buyablesDic = &e.BuyablesPool;
            millstonDic = &e.MillstonPool;
            challsDic = &e.ChallsPool;
            tabs = {TabChalls};
            break;
        }
    }

    // For EM the loop ends with flags 2 | 4 = 6 and the names "【研究】和【技能】". With pools of 3 and 5
    // entries the count reads "【研究】拥有3项，【技能】拥有5项". The joining words are added only before the
    // second and later tabs.
    int flags = 0;
    std::string names;
    std::string count;
    for (const int tab : tabs) {
        flags |= tab;
        const char* name = tab == TabMilestones ? "【强化】" : tab == TabBuyables ? "【研究】" : tab == TabUpgrades ? "【技能】" : "【挑战】";
        const int size = tab == TabMilestones ? SizeOf(millstonDic)
                         : tab == TabBuyables ? SizeOf(buyablesDic)
                         : tab == TabUpgrades ? SizeOf(upgradeDic)
                                              : SizeOf(challsDic);
        if (!names.empty()) {
            names += "和";
            count += "，";
        }
        names += name;
        count += FormatText("{0}拥有{1}项", std::string(name), size);
    }
    // The method is only chosen here and called further down. The dictionaries must be set by
    // then, because each Show method returns without filling the list when its pool is null.
    void (NodeLayerUIForm::*firstTab)() = nullptr;
    if (!tabs.empty()) {
        switch (tabs.front()) {
            case TabMilestones: firstTab = &NodeLayerUIForm::ShowMielston; break;
            case TabBuyables: firstTab = &NodeLayerUIForm::ShowBuyAbles; break;
            case TabUpgrades: firstTab = &NodeLayerUIForm::ShowUpgrade; break;
            default: firstTab = &NodeLayerUIForm::ShowChalles; break;
        }
    }
    std::string tips = names.empty() ? std::string() : "此页可解锁" + names;

    // A tab shows once its first entry is unlocked; enhancements show from the start.
    BuyablesBase* research1 = ItemAt(buyablesDic, 1);
    // Skills, research and challenges are keyed from 1, so key 1 is the first entry, matching the
    // first key their Show methods pass to FillItems.
    ZFItemInterface* skill1 = ItemAt(upgradeDic, 1);
    ChallsBase* chall1 = ItemAt(challsDic, 1);
    // Tab visibility is worked out once per opening; OnUpdate refreshes the entries and texts but
    // not these buttons.
    btn_ShowBuyAbles->SetVisible((flags & TabBuyables) != 0 && research1 != nullptr && research1->Unl());
    btn_ShowUpgrade->SetVisible((flags & TabUpgrades) != 0 && skill1 != nullptr && skill1->Unl());
    btn_ShowChalles->SetVisible((flags & TabChalls) != 0 && chall1 != nullptr && chall1->Unl());
    btn_ShowMielston->SetVisible((flags & TabMilestones) != 0);
    // The first tab is filled even if its own button is hidden. Entries that are still locked then
    // hide themselves in their update callbacks.
    if (firstTab != nullptr) (this->*firstTab)();
    txt_tips->SetText(std::move(tips));
    txt_count->SetText(std::move(count));

    // ZF has no reset.
    if (layer == Layer::ZF) {
        btn_BuyLayerBase->SetVisible(false);
        txt_warning->SetVisible(false);
    }
}

void NodeLayerUIForm::RefreshTexts() {
    if (entity == nullptr) return;
    PlayerEntity& player = Player();
    txt_amount->SetText(FormatText("拥有量，当前:{0},最高:{1},总共:{2}", entity->points, entity->best, entity->total));
    // A static layer also needs its next cost, without which a press does nothing.
    EvalScope scope;
    // The comparison is strict: with a requirement of 10, an amount of exactly 10 leaves the
    // button disabled.
    const bool ready = entity->BaseAmount() > entity->Requires() &&
                       (entity->type != 2 || player.CanNextAt(layer));
    btn_BuyLayerBase->SetInteractable(ready);
    btn_BuyLayerBase->SetText(FormatText("+{0}{1}\n需要{2}{3}", player.GetResetGain(layer, -1), entity->ResourceName(),
                                         player.GetNextAt(layer, false, -1), entity->BaseResourceName()));
    txt_microtabs->SetText(entity->Microtabs());
}

void NodeLayerUIForm::OnUpdate(float, float) {
    if (entity == nullptr) return;
    // Entry states are polled on each update rather than pushed, so a purchase or unlock made
    // elsewhere shows up here without any message.
    UpdateItems();
    RefreshTexts();
}

void NodeLayerUIForm::UpdateItems() {
    // A copy: an entry's callback may buy, and buying never changes the list, but a reset
    // broadcast could reach a screen that does.
    const std::vector<ListItem*> items = list_items->Items();
    for (ListItem* entry : items) {
        if (BtnUpgItem* item = BtnUpgItem::Of(*entry)) item->Update();
    }
}

void NodeLayerUIForm::FillItems(int firstKey, int count, const std::function<void(BtnUpgItem&, int)>& bind) {
    // Clearing first returns the previous tab's entries to the pool, so their callbacks are no
    // longer run by UpdateItems. The keys then run without gaps: a first key of 1 and a count of 3
    // give 1, 2 and 3. For skills, research and enhancements, a key the pool lacks makes ItemAt
    // return null and the entry hides itself.
    list_items->Clear();
    for (int key = firstKey; key < firstKey + count; ++key) {
        ListItem& entry = list_items->AddItem(key);
        if (BtnUpgItem* item = BtnUpgItem::Of(entry)) bind(*item, key);
    }
    // Right away, so that a fresh tab never shows an entry's stale or empty state for a frame.
    UpdateItems();
}

// ---- skills -------------------------------------------------------------------------------------

void NodeLayerUIForm::UpdateUpgradeItem(BtnUpgItem& item, EntityBase& owner, ZFItemInterface* upgrade, int key) {
    EvalScope scope;
    // An entry is hidden, owned or for sale, tested in that order. SetShown is called with true as
    // well as false, because an entry hidden on an earlier update has to reappear once its skill
    // unlocks. Returning when hidden also keeps a null upgrade from being used below.
    const bool shown = upgrade != nullptr && upgrade->Unl();
    item.SetShown(shown);
    if (!shown) return;
    // Ownership is tested before the price, so an owned skill shows its current effect instead of
    // a cost.
    if (owner.HaveUpg(key)) {
        item.SetText(FormatText("{0}号\n{1}\n目前{2}\n已拥有", key, upgrade->Desc(), upgrade->EffectDisplay()));
        item.SetOwnedStyle();
        return;
    }
    item.SetText(FormatText("{0}号\n{1}\n需要:{2}{3}", key, upgrade->Desc(), upgrade->Cost(), owner.ResourceName()));
    if (owner.CanAfforUpg(key)) {
        item.SetCanAffordStyle();
    } else {
        item.SetCannotAffordStyle();
    }
}

void NodeLayerUIForm::ClickUpgradeItem(EntityBase& owner, int key) {
    // Tested again at the press, because the colour dates from the last update and the amount may
    // have changed since. A press that cannot be paid for does nothing.
    if (owner.CanAfforUpg(key)) owner.BuyUpg(key);
}

void NodeLayerUIForm::ShowUpgrade() {
    txt_pageTitle->SetText("当前页：【技能】");
    m_shownTab = Tab::Upgrades;
    if (upgradeDic == nullptr || entity == nullptr) return;
    FillItems(1, SizeOf(upgradeDic), [this](BtnUpgItem& item, int key) {
        // The callbacks outlive this bind call, so they keep the entry's address and the key. They
        // look the skill up again on each run and read entity and upgradeDic through the panel, so
        // they must not run after the panel is gone.
        BtnUpgItem* self = &item;
        item.SetData([this, self, key] { UpdateUpgradeItem(*self, *entity, ItemAt(upgradeDic, key), key); },
                     [this, key] { ClickUpgradeItem(*entity, key); });
    });
}

// ---- research -----------------------------------------------------------------------------------

void NodeLayerUIForm::UpdateBuyableItem(BtnUpgItem& item, int key) {
    EvalScope scope;
    BuyablesBase* buyable = ItemAt(buyablesDic, key);
    const bool shown = buyable != nullptr && buyable->Unl();
    item.SetShown(shown);
    if (!shown) return;
    // Research has no owned look, unlike skills and enhancements: once unlocked, only CanAfford
    // picks the style.
    item.SetText(FormatText("{0}\n{1}", buyable->Title(), buyable->Display()));
    if (buyable->CanAfford()) {
        item.SetCanAffordStyle();
    } else {
        item.SetCannotAffordStyle();
    }
}

void NodeLayerUIForm::ShowBuyAbles() {
    txt_pageTitle->SetText("当前页：【研究】");
    m_shownTab = Tab::Buyables;
    if (buyablesDic == nullptr || entity == nullptr) return;
    FillItems(1, SizeOf(buyablesDic), [this](BtnUpgItem& item, int key) {
        BtnUpgItem* self = &item;
        item.SetData([this, self, key] { UpdateBuyableItem(*self, key); },
                     [this, key] {
                         BuyablesBase* buyable = ItemAt(buyablesDic, key);
                         if (buyable == nullptr || !buyable->CanAfford()) return;
                         std::string question = buyable->ResetQuestion();
                         // An empty question means there is nothing to confirm, so the purchase
                         // goes through directly.
                         if (question.empty()) {
                             buyable->Buy();
                             return;
                         }
                         // Asked first when the player wants it. The answer may come after the panel
                         // has gone: it holds the layers' pool, and only while their player lives.
                         ItemPool<BuyablesBase>* pool = buyablesDic;
                         const PlayerEntity* owner = GlobalCtr::I().Player.get();
                         DialogUIForm::ConfirmReset(std::move(question), [pool, owner, key] {
                             // Checked before the pool is touched, since the pool belongs to the
                             // player seen at the press and goes away with it. The null test is
                             // separate because two null pointers would compare equal and pass the
                             // first one.
                             if (GlobalCtr::I().Player.get() != owner || owner == nullptr) return;
                             // The entry is looked up and tested anew, as the game state may have
                             // moved on while the dialog was open. An item that has become too
                             // expensive is not bought, nor is one whose question has become
                             // empty, because the player agreed to something that no longer
                             // applies.
                             BuyablesBase* again = ItemAt(pool, key);
                             if (again != nullptr && again->CanAfford() && !again->ResetQuestion().empty()) again->Buy();
                         });
                     });
    });
}

// ---- enhancements -------------------------------------------------------------------------------

void NodeLayerUIForm::UpdateMilestoneItem(BtnUpgItem& item, int key) {
    EvalScope scope;
    MillstonItemBase* milestone = ItemAt(millstonDic, key);
    // Milestones come in order: the next one shows once the one before is owned.
    const bool shown = milestone != nullptr && (key == 0 || entity->HaveMilestone(key - 1));
    // With milestones 0 and 1 owned, entries 0 and 1 read as owned, entry 2 shows its requirement
    // and entry 3 stays hidden until 2 is owned.
    item.SetShown(shown);
    if (!shown) return;
    if (entity->HaveMilestone(key)) {
        item.SetText(FormatText("{0}\n已拥有", milestone->EffectDesc()));
        item.SetOwnedStyle();
        return;
    }
    item.SetText(FormatText("{0}\n需要:{1}{2}", milestone->EffectDesc(), milestone->RequirementDesc(), entity->ResourceName()));
    // Done only picks the colour here; the press is judged separately by CanAfforMeilSton.
    if (milestone->Done()) {
        item.SetCanAffordStyle();
    } else {
        item.SetCannotAffordStyle();
    }
}

void NodeLayerUIForm::ShowMielston() {
    txt_pageTitle->SetText("当前页：【强化】");
    m_shownTab = Tab::Milestones;
    if (millstonDic == nullptr || entity == nullptr) return;
    // Milestones are keyed from 0, unlike the other three tabs. Starting at 1 would drop the first
    // milestone and add an empty entry at the end.
    FillItems(0, SizeOf(millstonDic), [this](BtnUpgItem& item, int key) {
        BtnUpgItem* self = &item;
        item.SetData([this, self, key] { UpdateMilestoneItem(*self, key); },
                     [this, key] {
                         // BuyMeilston takes no key, so the key here only decides whether the
                         // press counts.
                         if (entity->CanAfforMeilSton(key)) entity->BuyMeilston();
                     });
    });
}

// ---- challenges ---------------------------------------------------------------------------------

void NodeLayerUIForm::UpdateChallItem(BtnUpgItem& item, int key) {
    auto& tg = Player().Get<TGEntity>(Layer::TG);
    // TGEntity decides both the state and the text of a card; this method only maps the state to a
    // style. The text is set after the hidden case has returned, so a hidden card keeps whatever
    // text it had.
    const TGEntity::ChallCard state = tg.ChallCardState(key);
    item.SetShown(state != TGEntity::ChallCard::Hidden);
    if (state == TGEntity::ChallCard::Hidden) return;
    item.SetText(tg.ChallCardText(key));
    switch (state) {
        case TGEntity::ChallCard::Completed: item.SetOwnedStyle(); break;
        case TGEntity::ChallCard::Open: item.SetStyle(true, Rgba::White(), Rgba::Green()); break;
        case TGEntity::ChallCard::Running: item.SetStyle(true, Rgba::White(), Rgba::Yellow()); break;
        case TGEntity::ChallCard::OtherRunning: item.SetStyle(true, Rgba::Red(), Rgba::Black()); break;
        case TGEntity::ChallCard::Hidden: break;
    }
}

void NodeLayerUIForm::ShowChalles() {
    txt_pageTitle->SetText("当前页：【挑战】");
    m_shownTab = Tab::Challenges;
    if (challsDic == nullptr || entity == nullptr) return;
    FillItems(1, SizeOf(challsDic), [this](BtnUpgItem& item, int key) {
        BtnUpgItem* self = &item;
        // Leaves the running challenge with a TG reset, or enters this one without a reset.
        item.SetData([this, self, key] { UpdateChallItem(*self, key); },
                     [key] {
                         TGEntity& tg = Player().Get<TGEntity>(Layer::TG);
                         // Leaving resets the tombs and the layers below them; entering resets nothing.
                         if (!tg.HaveChalls(key) || !tg.ChallCardTappable(key)) {
                             // Only a tappable card for which HaveChalls holds asks first; other
                             // presses go straight to ClickChallCard.
                             tg.ClickChallCard(key);
                             return;
                         }
                         DialogUIForm::ConfirmReset("离开挑战会重置陵墓和所有低于该层领域的进度，并且会重新开始爬塔。\n确定要离开吗？",
                                                    [key] {
                                                        // Holds the key alone and fetches the player again,
                                                        // because neither the panel nor the tg reference
                                                        // above is sure to exist when the answer comes.
                                                        if (PlayerEntity* player = GlobalCtr::I().Player.get())
                                                            player->Get<TGEntity>(Layer::TG).ClickChallCard(key);
                                                    });
                     });
    });
}

// ---- buttons ------------------------------------------------------------------------------------

void NodeLayerUIForm::BuyLayerBase() {
    if (entity == nullptr) return;
    // The dialog is reserved for a reset that would clear something, so the player is not asked to
    // confirm a press without that effect.
    if (!ResetWouldClear(layer, *entity)) {
        Player().DoReset(layer, false);
        return;
    }
    // The panel may be gone by the time the player answers: the action holds only the layer.
    const Layer target = layer;
    DialogUIForm::ConfirmReset(
        FormatText("购买{0}会重置所有低于该层领域的进度，并且会重新开始爬塔。\n确定要重置吗？", entity->ResourceName()),
        [target] {
            if (PlayerEntity* player = GlobalCtr::I().Player.get()) player->DoReset(target, false);
        });
}

void NodeLayerUIForm::CloseSelf() {
    // NodeUIForm listens for this broadcast and closes itself, so the layer tree goes together
    // with the panel. Calling Close alone would leave the tree open.
    Messenger<>::Broadcast(Constant::CloseNodelayer);
    Close();
}

}  // namespace idletree
