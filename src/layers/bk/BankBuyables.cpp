// The nine bank businesses.
#include "core/ItemCatalog.h"
#include "core/NeutralItems.h"

namespace idletree {

class BankBuyables1 : public NeutralBuyable {};
class BankBuyables2 : public NeutralBuyable {};
class BankBuyables3 : public NeutralBuyable {};
class BankBuyables4 : public NeutralBuyable {};
class BankBuyables5 : public NeutralBuyable {};
class BankBuyables6 : public NeutralBuyable {};
class BankBuyables7 : public NeutralBuyable {};
class BankBuyables8 : public NeutralBuyable {};
class BankBuyables9 : public NeutralBuyable {};

const ItemFactoryTable& BKItemFactories() {
    static const ItemFactoryTable table = {
        {"BankBuyables1", &MakeItem<BankBuyables1>},
        {"BankBuyables2", &MakeItem<BankBuyables2>},
        {"BankBuyables3", &MakeItem<BankBuyables3>},
        {"BankBuyables4", &MakeItem<BankBuyables4>},
        {"BankBuyables5", &MakeItem<BankBuyables5>},
        {"BankBuyables6", &MakeItem<BankBuyables6>},
        {"BankBuyables7", &MakeItem<BankBuyables7>},
        {"BankBuyables8", &MakeItem<BankBuyables8>},
        {"BankBuyables9", &MakeItem<BankBuyables9>},
    };
    return table;
}

}  // namespace idletree
