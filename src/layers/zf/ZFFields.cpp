// What the console reaches on the ZF layer, by the fields' own names.
#include "core/FieldTable.h"
#include "layers/zf/ZFEntity.h"

namespace idletree {

LayerFieldTable MakeZFFields() {
    FieldTable<ZFEntity> own;
    own.Field("ZFItemList", &ZFEntity::ZFItemList);

    LayerFieldTable t;
    t.fields = CommonLayerFields().Append(own.Over<EntityBase>());
    t.upgrades = UpgradeAccess{PoolOf(&ZFEntity::ZFItemPool), ListOf(&ZFEntity::ZFItemList)};
    return t;
}

}  // namespace idletree
