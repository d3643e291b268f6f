#pragma once
// The side panels' shared parts: one bought item shown in a panel's list (GadItem), and the list
// panel that buys a layer's items strictly in order through one "get" button (GadListPanel, with
// GadSkillPanel for the panels that list skills).
//
// Entry widgets (GadItem): txt_num (its number), txt_desc (what it does), txt_mul (a skill's
// effect now; empty for a milestone).
// Panel widgets (GadListPanel): txt_points, txt_best, txt_total (the layer's amounts), txt_cost
// (what the next item costs), the get button (named by the panel), lst_gad (the bought items,
// newest first; keyed by skill or milestone id).
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/BigDouble.h"
#include "core/EntityBase.h"
#include "core/Layer.h"
#include "platform/UIForm.h"
#include "platform/Widgets.h"
#include "screens/NumberLabel.h"

namespace idletree {

class GadItem : public ListItemLogic {
public:
    // Adds the entry's widgets to a freshly built list entry and gives it its logic.
    static GadItem& Build(ListItem& item);

    void SetData(int number, ZFItemInterface& skill);
    void SetData(int number, MillstonItemBase& milestone);
    // A skill's effect follows the game; a milestone shows nothing here.
    void OnUpdate();

    ZFItemInterface* zfItemInterface = nullptr;
    MillstonItemBase* millston = nullptr;

private:
    Text* txt_num = nullptr;
    Text* txt_desc = nullptr;
    Text* txt_mul = nullptr;
    // The effect txt_mul was last written from, for the skill in zfItemInterface.
    BigDouble m_shownEffect;
    std::uint64_t m_effectNotation = 0;  // the screen notation's serial when shown
    bool m_effectShown = false;
};

class GadListPanel : public UIPanel {
public:
    static constexpr const char* ListName = "lst_gad";

    ~GadListPanel() override;

    void OnStart() override;
    // The labels and the entries follow the game every frame.
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
    void OnDestroy() override;

    // The get button and the automation events: buys the next item when it can.
    void BuyNext();
    // A reset of the layer: every entry goes back to the pool, the first item is offered again.
    void StartOver();
    // The amounts, the next cost and the get button.
    void RefreshLabels();

    ListContainer& List() const { return *m_list; }
    Button& GetButton() const { return *m_getButton; }

protected:
    GadListPanel(Layer layer, std::string_view getButton, std::string_view buyEvent, std::string_view clearEvent);

    EntityBase& LayerEntity() const;

    virtual int& NextIndex() = 0;
    virtual int StartIndex() const = 0;
    virtual bool NextInCollection() = 0;
    virtual bool NextOwned() = 0;
    virtual bool CanAffordNext() = 0;
    virtual BigDouble NextCost() = 0;
    virtual void PurchaseNext() = 0;
    virtual void FillEntry(GadItem& item) = 0;
    virtual std::size_t OwnedCount() = 0;
    // What a panel shows beyond the common labels (tips, multiplier), after them.
    virtual void RefreshExtra(bool hasNext) { (void)hasNext; }

    Text* txt_points = nullptr;
    Text* txt_best = nullptr;
    Text* txt_total = nullptr;
    Text* txt_cost = nullptr;
    NumberLabel m_points;
    NumberLabel m_best;
    NumberLabel m_total;
    NumberLabel m_cost;
    // What RefreshLabels read of the next item, for RefreshExtra; set only while there is one.
    // m_canAffordNext is false for an item owned already (it is not asked then).
    BigDouble m_nextCost;
    bool m_nextOwned = false;
    bool m_canAffordNext = false;

private:
    void AddEntry();
    void Subscribe();
    void Unsubscribe();

    Layer m_layer;
    // The layer, looked up once for the duration of an update (the lookup was a fair part of it).
    EntityBase* m_updating = nullptr;
    std::string m_buyEvent;
    std::string m_clearEvent;
    bool m_subscribed = false;
    Button* m_getButton = nullptr;
    ListContainer* m_list = nullptr;
};

// A panel of a layer's skills, bought in id order from 1.
class GadSkillPanel : public GadListPanel {
public:
    int nextZFNum = 1;

protected:
    using GadListPanel::GadListPanel;

    virtual ItemPool<ZFItemInterface>& Pool() = 0;
    virtual const std::vector<int>& Owned() = 0;

    int& NextIndex() override { return nextZFNum; }
    int StartIndex() const override { return 1; }
    bool NextInCollection() override;
    bool NextOwned() override;
    bool CanAffordNext() override;
    BigDouble NextCost() override;
    void PurchaseNext() override;
    void FillEntry(GadItem& item) override;
    std::size_t OwnedCount() override;
};

}  // namespace idletree
