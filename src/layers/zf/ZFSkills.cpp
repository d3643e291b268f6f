// The 23 gold skills. Costs, effects and texts arrive with the skills themselves.
#include "core/ItemCatalog.h"
#include "core/NeutralItems.h"

namespace idletree {

class ZF1 : public NeutralUpgrade {};
class ZF2 : public NeutralUpgrade {};
class ZF3 : public NeutralUpgrade {};
class ZF4 : public NeutralUpgrade {};
class ZF5 : public NeutralUpgrade {};
class ZF6 : public NeutralUpgrade {};
class ZF7 : public NeutralUpgrade {};
class ZF8 : public NeutralUpgrade {};
class ZF9 : public NeutralUpgrade {};
class ZF10 : public NeutralUpgrade {};
class ZF11 : public NeutralUpgrade {};
class ZF12 : public NeutralUpgrade {};
class ZF13 : public NeutralUpgrade {};
class ZF14 : public NeutralUpgrade {};
class ZF15 : public NeutralUpgrade {};
class ZF16 : public NeutralUpgrade {};
class ZF17 : public NeutralUpgrade {};
class ZF18 : public NeutralUpgrade {};
class ZF19 : public NeutralUpgrade {};
class ZF20 : public NeutralUpgrade {};
class ZF21 : public NeutralUpgrade {};
class ZF22 : public NeutralUpgrade {};
class ZF23 : public NeutralUpgrade {};

const ItemFactoryTable& ZFItemFactories() {
    static const ItemFactoryTable table = {
        {"ZF1", &MakeItem<ZF1>},
        {"ZF2", &MakeItem<ZF2>},
        {"ZF3", &MakeItem<ZF3>},
        {"ZF4", &MakeItem<ZF4>},
        {"ZF5", &MakeItem<ZF5>},
        {"ZF6", &MakeItem<ZF6>},
        {"ZF7", &MakeItem<ZF7>},
        {"ZF8", &MakeItem<ZF8>},
        {"ZF9", &MakeItem<ZF9>},
        {"ZF10", &MakeItem<ZF10>},
        {"ZF11", &MakeItem<ZF11>},
        {"ZF12", &MakeItem<ZF12>},
        {"ZF13", &MakeItem<ZF13>},
        {"ZF14", &MakeItem<ZF14>},
        {"ZF15", &MakeItem<ZF15>},
        {"ZF16", &MakeItem<ZF16>},
        {"ZF17", &MakeItem<ZF17>},
        {"ZF18", &MakeItem<ZF18>},
        {"ZF19", &MakeItem<ZF19>},
        {"ZF20", &MakeItem<ZF20>},
        {"ZF21", &MakeItem<ZF21>},
        {"ZF22", &MakeItem<ZF22>},
        {"ZF23", &MakeItem<ZF23>},
    };
    return table;
}

}  // namespace idletree
