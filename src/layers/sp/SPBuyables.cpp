// The spellcasters' four rebuyables (1..4) and ten spells (5..14). Their costs, effects and texts
// arrive with the layer's own rules; until then each is a neutral placeholder that is never
// offered.
#include "core/ItemCatalog.h"
#include "core/NeutralItems.h"

namespace idletree {

class SPBuyables1 : public NeutralBuyable {};
class SPBuyables2 : public NeutralBuyable {};
class SPBuyables3 : public NeutralBuyable {};
class SPBuyables4 : public NeutralBuyable {};
class SPBuyables5 : public NeutralBuyable {};
class SPBuyables6 : public NeutralBuyable {};
class SPBuyables7 : public NeutralBuyable {};
class SPBuyables8 : public NeutralBuyable {};
class SPBuyables9 : public NeutralBuyable {};
class SPBuyables10 : public NeutralBuyable {};
class SPBuyables11 : public NeutralBuyable {};
class SPBuyables12 : public NeutralBuyable {};
class SPBuyables13 : public NeutralBuyable {};
class SPBuyables14 : public NeutralBuyable {};

const ItemFactoryTable& SPItemFactories() {
    static const ItemFactoryTable table = {
        {"SPBuyables1", &MakeItem<SPBuyables1>},   {"SPBuyables2", &MakeItem<SPBuyables2>},
        {"SPBuyables3", &MakeItem<SPBuyables3>},   {"SPBuyables4", &MakeItem<SPBuyables4>},
        {"SPBuyables5", &MakeItem<SPBuyables5>},   {"SPBuyables6", &MakeItem<SPBuyables6>},
        {"SPBuyables7", &MakeItem<SPBuyables7>},   {"SPBuyables8", &MakeItem<SPBuyables8>},
        {"SPBuyables9", &MakeItem<SPBuyables9>},   {"SPBuyables10", &MakeItem<SPBuyables10>},
        {"SPBuyables11", &MakeItem<SPBuyables11>}, {"SPBuyables12", &MakeItem<SPBuyables12>},
        {"SPBuyables13", &MakeItem<SPBuyables13>}, {"SPBuyables14", &MakeItem<SPBuyables14>},
    };
    return table;
}

}  // namespace idletree
