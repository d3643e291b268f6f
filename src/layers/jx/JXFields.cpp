// What the console reaches on the JX layer, by the fields' own names.
#include "core/FieldTable.h"
#include "layers/jx/JXEntity.h"

namespace idletree {

// Joins the layer's own fields to those common to all layers; Over<EntityBase>() makes the
// JXEntity table fit the base-class one it is appended to.
LayerFieldTable MakeJXFields() {
    FieldTable<JXEntity> own;
    own.Field("JXItemList", &JXEntity::JXItemList)
        .Field("MillstonItemList", &JXEntity::MillstonItemList)
        .Field("AutoCoinUpgrade", &JXEntity::AutoCoinUpgrade)
        .Field("AutoFinderUpgrade", &JXEntity::AutoFinderUpgrade)
        .Query("EffectDescription", &JXEntity::EffectDescription);

    LayerFieldTable t;
    t.fields = CommonLayerFields().Append(own.Over<EntityBase>());
    // Pool and owned list must belong together: ids in the list are the keys of the pool.
    t.upgrades = UpgradeAccess{PoolOf(&JXEntity::JXItemPool), ListOf(&JXEntity::JXItemList)};
    t.milestones = MilestoneAccess{PoolOf(&JXEntity::MillstonPool), ListOf(&JXEntity::MillstonItemList)};
    return t;
}

}  // namespace idletree
