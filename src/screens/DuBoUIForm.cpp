/*
 * Supplies the JX side of the shared list panel: GadListPanel decides when to buy and list, and
 * asks these overrides about the milestone at meilstonIndex. The base advances that index after
 * FillEntry, so the code here only reads it. The at() lookups rely on the base having checked
 * NextInCollection first.
 */
#include "screens/DuBoUIForm.h"

#include "events/Constant.h"
#include "layers/jx/JXEntity.h"

namespace idletree {

DuBoUIForm::DuBoUIForm()
    : GadListPanel(Layer::JX, "btn_GetNewMeilston", Constant::AutoMateBuyJXUpg, Constant::ClearJXUI) {
    txt_jiMul = &Widgets().AddText("txt_jiMul");
    m_jiMul = NumberLabel(*txt_jiMul);
}

// The cast is unchecked and relies on the constructor having picked Layer::JX.
ItemPool<MillstonItemBase>& DuBoUIForm::Pool() { return static_cast<JXEntity&>(LayerEntity()).MillstonPool; }

bool DuBoUIForm::NextInCollection() { return Pool().contains(meilstonIndex); }

bool DuBoUIForm::NextOwned() { return LayerEntity().HaveMilestone(meilstonIndex); }

bool DuBoUIForm::CanAffordNext() { return LayerEntity().CanAfforMeilSton(meilstonIndex); }

BigDouble DuBoUIForm::NextCost() { return Pool().at(meilstonIndex)->RequirementDesc(); }

// The layer buys its next milestone itself; the panel's index matches it because an owned one is
// only listed, never bought again.
void DuBoUIForm::PurchaseNext() { LayerEntity().BuyMeilston(); }

void DuBoUIForm::FillEntry(GadItem& item) { item.SetData(meilstonIndex + 1, *Pool().at(meilstonIndex)); }

std::size_t DuBoUIForm::OwnedCount() {
    const auto* list = static_cast<JXEntity&>(LayerEntity()).MillstonItemList;
    // A null list counts as nothing owned.
    return list != nullptr ? list->size() : 0;
}

void DuBoUIForm::RefreshExtra(bool) { m_jiMul.Show(LayerEntity().Effect()); }

}  // namespace idletree
