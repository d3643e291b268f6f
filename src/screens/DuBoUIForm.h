#pragma once
// The priest-enhancement side panel, hosted by the main screen ("DuBoUIForm"): buys JX's
// milestones in order with one button and lists those bought, newest first. It also buys on
// "AutoMateBuyJXUpg" (the JX automation) and starts over on "ClearJXUI" (a higher layer's reset).
//
// Widgets: txt_points, txt_best, txt_total (priests now, most, in all), txt_cost (the next
// milestone's requirement, which is also its price), btn_GetNewMeilston (buys it; hidden once all
// are listed), txt_jiMul (JX's effect on energy points), lst_gad (entries keyed by milestone id:
// txt_num is the id + 1, txt_desc, txt_mul empty).
#include "screens/GadItem.h"

namespace idletree {

class DuBoUIForm : public GadListPanel {
public:
    static constexpr const char* PanelName = "DuBoUIForm";

    DuBoUIForm();

    void GetNewMeilston() { BuyNext(); }

    int meilstonIndex = 0;

protected:
    int& NextIndex() override { return meilstonIndex; }
    int StartIndex() const override { return 0; }
    bool NextInCollection() override;
    bool NextOwned() override;
    bool CanAffordNext() override;
    BigDouble NextCost() override;
    void PurchaseNext() override;
    void FillEntry(GadItem& item) override;
    std::size_t OwnedCount() override;
    void RefreshExtra(bool hasNext) override;

private:
    ItemPool<MillstonItemBase>& Pool();

    Text* txt_jiMul = nullptr;
    NumberLabel m_jiMul;
};

}  // namespace idletree
