// The temple's seven technologies. Their costs, effects and texts arrive with the layer's own
// rules; until then each is a neutral placeholder that is never offered.
#include "core/ItemCatalog.h"
#include "core/NeutralItems.h"

namespace idletree {

class BDBuyables1 : public NeutralBuyable {};
class BDBuyables2 : public NeutralBuyable {};
class BDBuyables3 : public NeutralBuyable {};
class BDBuyables4 : public NeutralBuyable {};
class BDBuyables5 : public NeutralBuyable {};
class BDBuyables6 : public NeutralBuyable {};
class BDBuyables7 : public NeutralBuyable {};

const ItemFactoryTable& BDItemFactories() {
    static const ItemFactoryTable table = {
        {"BDBuyables1", &MakeItem<BDBuyables1>}, {"BDBuyables2", &MakeItem<BDBuyables2>},
        {"BDBuyables3", &MakeItem<BDBuyables3>}, {"BDBuyables4", &MakeItem<BDBuyables4>},
        {"BDBuyables5", &MakeItem<BDBuyables5>}, {"BDBuyables6", &MakeItem<BDBuyables6>},
        {"BDBuyables7", &MakeItem<BDBuyables7>},
    };
    return table;
}

}  // namespace idletree
