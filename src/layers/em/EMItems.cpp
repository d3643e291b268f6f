// The cleric skills and the six cleric researches.
#include "core/ItemCatalog.h"
#include "core/NeutralItems.h"

namespace idletree {

class EMUpgrades1 : public NeutralUpgrade {};
class EMUpgrades2 : public NeutralUpgrade {};
class EMUpgrades3 : public NeutralUpgrade {};
class EMUpgrades4 : public NeutralUpgrade {};
class EMUpgrades5 : public NeutralUpgrade {};
class EMUpgrades6 : public NeutralUpgrade {};
class EMUpgrades7 : public NeutralUpgrade {};
class EMUpgrades8 : public NeutralUpgrade {};
class EMUpgrades9 : public NeutralUpgrade {};
class EMUpgrades10 : public NeutralUpgrade {};

class Buyables1 : public NeutralBuyable {};
class Buyables2 : public NeutralBuyable {};
class Buyables3 : public NeutralBuyable {};
class Buyables4 : public NeutralBuyable {};
class Buyables5 : public NeutralBuyable {};
class Buyables6 : public NeutralBuyable {};

const ItemFactoryTable& EMItemFactories() {
    static const ItemFactoryTable table = {
        {"EMUpgrades1", &MakeItem<EMUpgrades1>},
        {"EMUpgrades2", &MakeItem<EMUpgrades2>},
        {"EMUpgrades3", &MakeItem<EMUpgrades3>},
        {"EMUpgrades4", &MakeItem<EMUpgrades4>},
        {"EMUpgrades5", &MakeItem<EMUpgrades5>},
        {"EMUpgrades6", &MakeItem<EMUpgrades6>},
        {"EMUpgrades7", &MakeItem<EMUpgrades7>},
        {"EMUpgrades8", &MakeItem<EMUpgrades8>},
        {"EMUpgrades9", &MakeItem<EMUpgrades9>},
        {"EMUpgrades10", &MakeItem<EMUpgrades10>},
        {"Buyables1", &MakeItem<Buyables1>},
        {"Buyables2", &MakeItem<Buyables2>},
        {"Buyables3", &MakeItem<Buyables3>},
        {"Buyables4", &MakeItem<Buyables4>},
        {"Buyables5", &MakeItem<Buyables5>},
        {"Buyables6", &MakeItem<Buyables6>},
    };
    return table;
}

}  // namespace idletree
