// What the console reaches on the MG layer, by the fields' own names.
#include "core/FieldTable.h"
#include "layers/mg/MGEntity.h"

namespace idletree {

LayerFieldTable MakeMGFields() {
    // Members are listed as fields, while EffectDescription is a query because its text is
    // computed at each call.
    FieldTable<MGEntity> own;
    own.Field("BuyablesLevelList", &MGEntity::BuyablesLevelList)
        .Field("MillstonItemList", &MGEntity::MillstonItemList)
        .Field("LandsAvailable", &MGEntity::LandsAvailable)
        .Field("LandsAllocated", &MGEntity::LandsAllocated)
        .Field("AutoWorkfinderReset", &MGEntity::AutoWorkfinderReset)
        .Field("allocated", &MGEntity::allocated)
        .Query("EffectDescription", &MGEntity::EffectDescription);

    LayerFieldTable t;
    t.fields = CommonLayerFields().Append(own.Over<EntityBase>());
    // Buildings pair their pool with a map of levels, milestones with a list of owned ids, so the
    // two need different kinds of access.
    t.buyables = BuyableAccess::InMap(&MGEntity::BuyablesPool, &MGEntity::BuyablesLevelList);
    t.milestones = MilestoneAccess{PoolOf(&MGEntity::MillstonPool), ListOf(&MGEntity::MillstonItemList)};
    return t;
}

}  // namespace idletree
