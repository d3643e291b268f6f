/*
 * Binds the shared skill panel to the JX layer, supplying its item pool, its owned list and one
 * extra label for the layer's effect.
 */
#include "screens/CWUIForm.h"

#include "events/Constant.h"
#include "layers/jx/JXEntity.h"

namespace idletree {

CWUIForm::CWUIForm()
    : GadSkillPanel(Layer::JX, "btn_GetNewZF", Constant::AutoMateBuyJXUpg, Constant::ClearJXUI) {
    txt_jiMul = &Widgets().AddText("txt_jiMul");
    m_jiMul = NumberLabel(*txt_jiMul);
}

ItemPool<ZFItemInterface>& CWUIForm::Pool() { return static_cast<JXEntity&>(LayerEntity()).JXItemPool; }

const std::vector<int>& CWUIForm::Owned() {
    // Gives the returned reference something lasting to refer to while JXItemList is null.
    static const std::vector<int> none;
    const auto* list = static_cast<JXEntity&>(LayerEntity()).JXItemList;
    return list != nullptr ? *list : none;
}

void CWUIForm::RefreshExtra(bool) { m_jiMul.Show(LayerEntity().Effect()); }

}  // namespace idletree
