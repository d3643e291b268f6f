// What the console reaches on the SO layer, by the fields' own names.
#include "core/FieldTable.h"
#include "layers/so/SOEntity.h"

namespace idletree {

LayerFieldTable MakeSOFields() {
    FieldTable<SOEntity> own;
    // The member is called requires_ because requires is a keyword from C++20 on; the console
    // still uses the plain name. The two display texts are queries, since they are built when
    // asked for.
    own.Field("rating", &SOEntity::rating)
        .Field("e30", &SOEntity::e30)
        .Field("BuyablesLevelList", &SOEntity::BuyablesLevelList)
        .Field("sb", &SOEntity::sb)
        .Field("requires", &SOEntity::requires_)
        .Field("e10", &SOEntity::e10)
        .Field("atk", &SOEntity::atk)
        .Field("mhp", &SOEntity::mhp)
        .Field("spd", &SOEntity::spd)
        .Field("gen", &SOEntity::gen)
        .Query("MainDisplay", &SOEntity::MainDisplay)
        .Query("EffectDescription", &SOEntity::EffectDescription);

    // Milestone access stays at its default, because this layer has no milestone pool or list.
    LayerFieldTable t;
    t.fields = CommonLayerFields().Append(own.Over<EntityBase>());
    t.buyables = BuyableAccess::InMap(&SOEntity::BuyablesPool, &SOEntity::BuyablesLevelList);
    return t;
}

}  // namespace idletree
