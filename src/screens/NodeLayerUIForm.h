#pragma once
// The panel of one layer (form NodeLayerUI, 213), opened from the layer tree with the `Layer` as
// its user data: the layer's amounts, its reset ("buy") button with the gain and the next
// requirement, the warning line, the layer's help text, and tabs for its skills (upgrades),
// research (buyables), enhancements (milestones) and challenges. Every entry is a BtnUpgItem in
// one pooled list; the tabs only choose which collection fills it. The BK panel also hosts the
// bank panel.
//
// Widgets:
//   txt_amount         "拥有量，当前:{0},最高:{1},总共:{2}": points, best, total
//   btn_BuyLayerBase   the reset; label "+{0}{1}\n需要{2}{3}"; pressable only while the base
//                      amount is above the requirement; hidden on ZF. With "UI.ConfirmReset" on, a
//                      reset that would clear lower layers waits for the confirm dialog (1)
//   txt_warning        what a reset clears; hidden on ZF
//   txt_microtabs      the layer's help text
//   txt_tips           which tabs the layer has
//   txt_count          how many entries each tab holds
//   txt_pageTitle      "当前页：【…】"
//   btn_ShowUpgrade    skills tab
//   btn_ShowBuyAbles   research tab
//   btn_ShowMielston   enhancements tab
//   btn_ShowChalles    challenges tab
//   list_items         the tab's entries, keyed by item id (BtnUpgItem widgets)
//   btn_CloseSelf      closes the panel (and with it the layer tree)
// Panels: BankUI, on the BK panel only.
#include <any>
#include <functional>
#include <string>

#include "core/EntityBase.h"
#include "core/Layer.h"
#include "platform/UIForm.h"

namespace idletree {

class BtnUpgItem;
class Button;
class ListContainer;
class Text;

class NodeLayerUIForm : public UIFormLogic {
public:
    // Tab flags of the layers' table.
    static constexpr int TabMilestones = 1;
    static constexpr int TabBuyables = 2;
    static constexpr int TabUpgrades = 4;
    static constexpr int TabChalls = 8;

    NodeLayerUIForm();

    void OnOpen(const std::any& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    void ShowUpgrade();
    void ShowBuyAbles();
    void ShowMielston();
    void ShowChalles();
    void BuyLayerBase();
    void CloseSelf();

    // The skills entry k of a layer, for any screen that lists upgrades.
    // (upgrade may be null: the entry then stays hidden.)
    static void UpdateUpgradeItem(BtnUpgItem& item, EntityBase& layer, ZFItemInterface* upgrade, int key);
    static void ClickUpgradeItem(EntityBase& layer, int key);

    Layer layer = Layer::ZF;
    EntityBase* entity = nullptr;
    // The tab the list shows, for tools that tap its cards.
    enum class Tab { None, Upgrades, Buyables, Milestones, Challenges };
    Tab ShownTab() const { return m_shownTab; }
    // The collections this layer's panel shows; null where it has none.
    ItemPool<ZFItemInterface>* upgradeDic = nullptr;
    ItemPool<BuyablesBase>* buyablesDic = nullptr;
    ItemPool<MillstonItemBase>* millstonDic = nullptr;
    ItemPool<ChallsBase>* challsDic = nullptr;

    // The entries: those on screen in order, and the pool they return to on a tab change.
    ListContainer& ItemList() { return *list_items; }

private:
    void RefreshTexts();
    void SetCollections();
    // Fills the list with one entry per key, giving each its callbacks.
    void FillItems(int firstKey, int count, const std::function<void(BtnUpgItem&, int)>& bind);
    void UpdateItems();

    void UpdateBuyableItem(BtnUpgItem& item, int key);
    void UpdateMilestoneItem(BtnUpgItem& item, int key);
    void UpdateChallItem(BtnUpgItem& item, int key);

    Text* txt_amount = nullptr;
    Button* btn_BuyLayerBase = nullptr;
    Text* txt_warning = nullptr;
    Text* txt_microtabs = nullptr;
    Text* txt_tips = nullptr;
    Text* txt_count = nullptr;
    Text* txt_pageTitle = nullptr;
    Button* btn_ShowUpgrade = nullptr;
    Button* btn_ShowBuyAbles = nullptr;
    Button* btn_ShowMielston = nullptr;
    Button* btn_ShowChalles = nullptr;
    ListContainer* list_items = nullptr;
    Tab m_shownTab = Tab::None;
};

}  // namespace idletree
