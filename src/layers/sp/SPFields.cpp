// What the console reaches on the SP layer, by the fields' own names.
#include "core/FieldTable.h"
#include "layers/sp/SPEntity.h"

namespace idletree {

LayerFieldTable MakeSPFields() {
    FieldTable<SPEntity> own;
    own.Field("magic", &SPEntity::magic)
        .Field("BuyablesLevelList", &SPEntity::BuyablesLevelList)
        .Field("sb", &SPEntity::sb)
        .Field("requires", &SPEntity::requires_)
        .Field("e10", &SPEntity::e10)
        .Query("MainDisplay", &SPEntity::MainDisplay)
        .Query("EffectDescription", &SPEntity::EffectDescription);

    LayerFieldTable t;
    t.fields = CommonLayerFields().Append(own.Over<EntityBase>());
    t.buyables = BuyableAccess::InMap(&SPEntity::BuyablesPool, &SPEntity::BuyablesLevelList);
    return t;
}

}  // namespace idletree
