// The magic-tower milestones and the ten land buildings.
#include "core/ItemCatalog.h"
#include "core/NeutralItems.h"

namespace idletree {

class MGMilestonItem0 : public NeutralMilestone {};
class MGMilestonItem1 : public NeutralMilestone {};
class MGMilestonItem2 : public NeutralMilestone {};
class MGMilestonItem3 : public NeutralMilestone {};
class MGMilestonItem4 : public NeutralMilestone {};
class MGMilestonItem5 : public NeutralMilestone {};
class MGMilestonItem6 : public NeutralMilestone {};
class MGMilestonItem7 : public NeutralMilestone {};
class MGMilestonItem8 : public NeutralMilestone {};

class MGBuyables1 : public NeutralBuyable {};
class MGBuyables2 : public NeutralBuyable {};
class MGBuyables3 : public NeutralBuyable {};
class MGBuyables4 : public NeutralBuyable {};
class MGBuyables5 : public NeutralBuyable {};
class MGBuyables6 : public NeutralBuyable {};
class MGBuyables7 : public NeutralBuyable {};
class MGBuyables8 : public NeutralBuyable {};
class MGBuyables9 : public NeutralBuyable {};
class MGBuyables10 : public NeutralBuyable {};

const ItemFactoryTable& MGItemFactories() {
    static const ItemFactoryTable table = {
        {"MGMilestonItem0", &MakeItem<MGMilestonItem0>},
        {"MGMilestonItem1", &MakeItem<MGMilestonItem1>},
        {"MGMilestonItem2", &MakeItem<MGMilestonItem2>},
        {"MGMilestonItem3", &MakeItem<MGMilestonItem3>},
        {"MGMilestonItem4", &MakeItem<MGMilestonItem4>},
        {"MGMilestonItem5", &MakeItem<MGMilestonItem5>},
        {"MGMilestonItem6", &MakeItem<MGMilestonItem6>},
        {"MGMilestonItem7", &MakeItem<MGMilestonItem7>},
        {"MGMilestonItem8", &MakeItem<MGMilestonItem8>},
        {"MGBuyables1", &MakeItem<MGBuyables1>},
        {"MGBuyables2", &MakeItem<MGBuyables2>},
        {"MGBuyables3", &MakeItem<MGBuyables3>},
        {"MGBuyables4", &MakeItem<MGBuyables4>},
        {"MGBuyables5", &MakeItem<MGBuyables5>},
        {"MGBuyables6", &MakeItem<MGBuyables6>},
        {"MGBuyables7", &MakeItem<MGBuyables7>},
        {"MGBuyables8", &MakeItem<MGBuyables8>},
        {"MGBuyables9", &MakeItem<MGBuyables9>},
        {"MGBuyables10", &MakeItem<MGBuyables10>},
    };
    return table;
}

}  // namespace idletree
