#include "screens/GuYongItem.h"

#include <string>
#include <utility>

#include "core/GlobalCtr.h"
#include "core/NumberText.h"

namespace idletree {

namespace {
// Hirelings borrow the creature pictures; there are 37 of them.
constexpr int kPictureCount = 37;
}  // namespace

GuYongItem& GuYongItem::Build(ListItem& item) {
    WidgetSet& w = item.Widgets();
    GuYongItem& logic = item.EmplaceLogic<GuYongItem>();
    logic.img_icon = &w.AddImage("img_icon");
    logic.txt_num = &w.AddText("txt_num");
    logic.txt_name = &w.AddText("txt_name");
    logic.txt_name->SetAlignment(TextAlignment::Left);
    logic.txt_dps = &w.AddText("txt_dps");
    logic.txt_dps->SetAlignment(TextAlignment::Left);
    GuYongItem* self = &logic;
    logic.btn_Unlock = &w.AddButton("btn_Unlock", "雇佣", [self] { self->Unlock(); });
    logic.txt_cost = &w.AddText("txt_cost");
    return logic;
}

void GuYongItem::Init(int index, std::function<void()> onHired) {
    GlobalCtr& ctr = GlobalCtr::I();
    m_index = index;
    m_onHired = std::move(onHired);
    txt_num->SetText(NumberText(index + 1));
    m_goldCost = BigDouble(ctr.GetGyCost(index));
    // "雇员", not the mercenary layer's "佣兵": hirelings are another thing.
    txt_name->SetText("雇员" + NumberText(index + 1));
    txt_dps->SetText("每秒伤害 " + NumberText(ctr.GetGuyongItemDps(index)));
    img_icon->SetSprite("monster", NumberText(index % kPictureCount + 1));

    const bool offered = index >= ctr.HaveGuyongItemNum();
    btn_Unlock->SetVisible(offered);
    txt_cost->SetVisible(offered);
    txt_cost->SetText(offered ? NumberText(m_goldCost) : std::string());
}

void GuYongItem::Unlock() {
    GlobalCtr& ctr = GlobalCtr::I();
    // Only the offer can be hired, and only once: a second press of a stale button must not buy
    // a hireling at an index already taken.
    if (m_index != ctr.HaveGuyongItemNum()) return;
    if (!(ctr.Number() > m_goldCost)) return;
    ctr.SetNumber(ctr.Number() - m_goldCost);
    ctr.CreatNewGy();
    btn_Unlock->SetVisible(false);
    txt_cost->SetVisible(false);
    // Last: the list may rebuild its entries, this one included.
    if (m_onHired) {
        auto onHired = m_onHired;
        onHired();
    }
}

}  // namespace idletree
