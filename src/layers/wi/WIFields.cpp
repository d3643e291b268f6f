// What the console reaches on the WI layer, by the fields' own names.
#include "core/FieldTable.h"
#include "layers/wi/WIEntity.h"

namespace idletree {

LayerFieldTable MakeWIFields() {
    FieldTable<WIEntity> own;
    // The keys are plain strings, so renaming a member does not rename its key. MainDisplay is a
    // method and goes in as a query.
    own.Field("knowledge", &WIEntity::knowledge)
        .Field("bought", &WIEntity::bought)
        .Field("spent", &WIEntity::spent)
        .Field("BuyablesLevelList", &WIEntity::BuyablesLevelList)
        .Field("ItemList", &WIEntity::ItemList)
        .Field("sb", &WIEntity::sb)
        .Field("e18", &WIEntity::e18)
        .Field("e50", &WIEntity::e50)
        .Field("e10", &WIEntity::e10)
        .Field("e20", &WIEntity::e20)
        .Query("MainDisplay", &WIEntity::MainDisplay);

    LayerFieldTable t;
    t.fields = CommonLayerFields().Append(own.Over<EntityBase>());
    // The two pools go in here, each paired with the member holding its state: the owned ids for
    // upgrades, the level map for researches.
    t.upgrades = UpgradeAccess{PoolOf(&WIEntity::ItemPool), ListOf(&WIEntity::ItemList)};
    t.buyables = BuyableAccess::InMap(&WIEntity::BuyablesPool, &WIEntity::BuyablesLevelList);
    return t;
}

}  // namespace idletree
