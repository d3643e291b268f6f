// What the console reaches on the BD layer, by the fields' own names.
#include "core/FieldTable.h"
#include "layers/bd/BDEntity.h"

namespace idletree {

LayerFieldTable MakeBDFields() {
    FieldTable<BDEntity> own;
    own.Field("BuyablesLevelList", &BDEntity::BuyablesLevelList)
        .Field("building", &BDEntity::building)
        .Field("progress", &BDEntity::progress)
        .Field("penalty", &BDEntity::penalty)
        .Field("sb", &BDEntity::sb)
        .Query("MainDisplay", &BDEntity::MainDisplay)
        .Query("EffectDescription", &BDEntity::EffectDescription);

    LayerFieldTable t;
    t.fields = CommonLayerFields().Append(own.Over<EntityBase>());
    t.buyables = BuyableAccess::InMap(&BDEntity::BuyablesPool, &BDEntity::BuyablesLevelList);
    return t;
}

}  // namespace idletree
