// What the console reaches on the EM layer, by the fields' own names.
#include "core/FieldTable.h"
#include "layers/em/EMEntity.h"

namespace idletree {

LayerFieldTable MakeEMFields() {
    FieldTable<EMEntity> own;
    own.Field("WorkDone", &EMEntity::WorkDone)
        .Field("WorkUnDone", &EMEntity::WorkUnDone)
        .Field("WorkDoneEffect", &EMEntity::WorkDoneEffect)
        .Field("WorkUndoneEffect", &EMEntity::WorkUndoneEffect)
        .Field("WorkUndonePerSec", &EMEntity::WorkUndonePerSec)
        .Field("WorkDonePerSec", &EMEntity::WorkDonePerSec)
        // A level for each of the six buyables (index 0 holds none), as the loader makes it.
        .Property(
            "BuyablesLevelList",
            [](EMEntity& e) -> const std::vector<int>& {
                if (e.BuyablesLevelList == nullptr) throw FieldError("there is nothing to read yet");
                return *e.BuyablesLevelList;
            },
            [](EMEntity& e, std::vector<int> levels) {
                if (const std::string why = EMEntity::LevelListProblem(levels); !why.empty()) throw FieldError(why);
                if (e.BuyablesLevelList == nullptr) throw FieldError("there is nothing to write to yet");
                *e.BuyablesLevelList = std::move(levels);
            })
        .Field("ItemList", &EMEntity::ItemList)
        .Field("awf", &EMEntity::awf)
        .Field("sb", &EMEntity::sb)
        .Field("wueLog", &EMEntity::wueLog)
        .Query("MainDisplay", &EMEntity::MainDisplay);

    LayerFieldTable t;
    t.fields = CommonLayerFields().Append(own.Over<EntityBase>());
    t.upgrades = UpgradeAccess{PoolOf(&EMEntity::ItemPool), ListOf(&EMEntity::ItemList)};
    // Levels by buyable id in the save record's list (index 0 holds none).
    t.buyables = BuyableAccess::InIndexedList(&EMEntity::BuyablesPool, &EMEntity::BuyablesLevelList);
    return t;
}

}  // namespace idletree
