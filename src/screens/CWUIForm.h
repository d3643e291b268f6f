#pragma once
// The priest-skill side panel, hosted by the main screen ("CWUIForm"): buys JX's skills in id
// order with one button and lists those bought, newest first. It also buys on
// "AutoMateBuyJXUpg" (the JX automation) and starts over on "ClearJXUI" (a higher layer's reset).
//
// Widgets: txt_points, txt_best, txt_total (priests now, most, in all), txt_cost (the next
// skill's cost), btn_GetNewZF (buys it; hidden once all are listed), txt_jiMul (JX's effect on
// energy points), lst_gad (entries: txt_num, txt_desc, txt_mul).
#include "screens/GadItem.h"

namespace idletree {

class CWUIForm : public GadSkillPanel {
public:
    static constexpr const char* PanelName = "CWUIForm";

    CWUIForm();

    void GetNewZF() { BuyNext(); }

protected:
    ItemPool<ZFItemInterface>& Pool() override;
    const std::vector<int>& Owned() override;
    void RefreshExtra(bool hasNext) override;

private:
    Text* txt_jiMul = nullptr;
    NumberLabel m_jiMul;
};

}  // namespace idletree
