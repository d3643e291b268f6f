#pragma once
// The gold-skill side panel, hosted by the main screen ("GadUI"): buys ZF's skills in order with
// one button and lists those bought, newest first. It also buys on "AutoMateBuy" (the ZF
// automation) and starts over on "ResetGad" (a ZF reset).
//
// Widgets: txt_points, txt_best, txt_total (gold now, most, in all), txt_cost (the next skill's
// cost), btn_GetNewZF (buys it; hidden once all are listed), txt_tips (shown while the next skill
// is priced within reach but still locked), lst_gad (entries: txt_num, txt_desc, txt_mul).
#include "screens/GadItem.h"

namespace idletree {

class GadUI : public GadSkillPanel {
public:
    static constexpr const char* PanelName = "GadUI";

    GadUI();

    void GetNewZF() { BuyNext(); }

protected:
    ItemPool<ZFItemInterface>& Pool() override;
    const std::vector<int>& Owned() override;
    void RefreshExtra(bool hasNext) override;

private:
    Text* txt_tips = nullptr;
};

}  // namespace idletree
