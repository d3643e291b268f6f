// The mercenaries' three attributes. Their costs, effects and texts arrive with the layer's own
// rules; until then each is a neutral placeholder that is never offered.
#include "core/ItemCatalog.h"
#include "core/NeutralItems.h"

namespace idletree {

class SOBuyables1 : public NeutralBuyable {};
class SOBuyables2 : public NeutralBuyable {};
class SOBuyables3 : public NeutralBuyable {};

const ItemFactoryTable& SOItemFactories() {
    static const ItemFactoryTable table = {
        {"SOBuyables1", &MakeItem<SOBuyables1>},
        {"SOBuyables2", &MakeItem<SOBuyables2>},
        {"SOBuyables3", &MakeItem<SOBuyables3>},
    };
    return table;
}

}  // namespace idletree
