// What the console reaches on the BK layer, by the fields' own names.
#include "core/FieldTable.h"
#include "layers/bk/BankEntity.h"

namespace idletree {

LayerFieldTable MakeBKFields() {
    FieldTable<BankEntity> own;
    own.Field("bankTime", &BankEntity::bankTime)
        .Field("speed", &BankEntity::speed)
        .Field("BuyablesLevelList", &BankEntity::BuyablesLevelList)
        .Field("sb", &BankEntity::sb)
        .Field("requires", &BankEntity::requires_)
        .Field("e10", &BankEntity::e10)
        // The mode lives in the save record: its setter writes it there.
        .Property("banking", &BankEntity::banking, &BankEntity::Setbanking)
        .Query("EffectDescription", &BankEntity::EffectDescription)
        .Query("MainDisplay", &BankEntity::MainDisplay);

    LayerFieldTable t;
    t.fields = CommonLayerFields().Append(own.Over<EntityBase>());
    t.buyables = BuyableAccess::InMap(&BankEntity::BuyablesPool, &BankEntity::BuyablesLevelList, true);
    return t;
}

}  // namespace idletree
