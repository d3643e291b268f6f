/*
 * Binds the shared skill panel to ZF through Pool and Owned, and adds a locked tip in
 * RefreshExtra, which the base calls last in each label refresh.
 */
#include "screens/GadUI.h"

#include "events/Constant.h"
#include "layers/zf/ZFEntity.h"

namespace idletree {

GadUI::GadUI() : GadSkillPanel(Layer::ZF, "btn_GetNewZF", Constant::AutoMateBuy, Constant::ResetGad) {
    txt_tips = &Widgets().AddText("txt_tips", "该【技能】尚未解锁");
    txt_tips->SetVisible(false);
}

ItemPool<ZFItemInterface>& GadUI::Pool() { return static_cast<ZFEntity&>(LayerEntity()).ZFItemPool; }

const std::vector<int>& GadUI::Owned() {
    // Static, so the returned reference outlives the call.
    static const std::vector<int> none;
    const auto* list = static_cast<ZFEntity&>(LayerEntity()).ZFItemList;
    return list != nullptr ? *list : none;
}

void GadUI::RefreshExtra(bool hasNext) {
    // Priced within reach but not offered: the skill is still locked, so say so.
    const bool locked = hasNext && !m_nextOwned && !m_canAffordNext && LayerEntity().points >= m_nextCost;
    // With 150 points and a cost of 100, a skill that CanAffordNext refuses shows the tip.
    txt_tips->SetVisible(locked);
    if (locked) GetButton().SetInteractable(false);
}

}  // namespace idletree
