// The priest skills and the priest milestones.
#include "core/ItemCatalog.h"
#include "core/NeutralItems.h"

namespace idletree {

class JxUpgItem1 : public NeutralUpgrade {};
class JxUpgItem2 : public NeutralUpgrade {};
class JxUpgItem3 : public NeutralUpgrade {};
class JxUpgItem4 : public NeutralUpgrade {};
class JxUpgItem5 : public NeutralUpgrade {};
class JxUpgItem6 : public NeutralUpgrade {};
class JxUpgItem7 : public NeutralUpgrade {};
class JxUpgItem8 : public NeutralUpgrade {};
class JxUpgItem9 : public NeutralUpgrade {};
class JxUpgItem10 : public NeutralUpgrade {};

class JXMilestonItem0 : public NeutralMilestone {};
class JXMilestonItem1 : public NeutralMilestone {};
class JXMilestonItem2 : public NeutralMilestone {};
class JXMilestonItem3 : public NeutralMilestone {};
class JXMilestonItem4 : public NeutralMilestone {};
class JXMilestonItem5 : public NeutralMilestone {};
class JXMilestonItem6 : public NeutralMilestone {};
class JXMilestonItem7 : public NeutralMilestone {};
class JXMilestonItem8 : public NeutralMilestone {};
class JXMilestonItem9 : public NeutralMilestone {};
class JXMilestonItem10 : public NeutralMilestone {};

const ItemFactoryTable& JXItemFactories() {
    static const ItemFactoryTable table = {
        {"JxUpgItem1", &MakeItem<JxUpgItem1>},
        {"JxUpgItem2", &MakeItem<JxUpgItem2>},
        {"JxUpgItem3", &MakeItem<JxUpgItem3>},
        {"JxUpgItem4", &MakeItem<JxUpgItem4>},
        {"JxUpgItem5", &MakeItem<JxUpgItem5>},
        {"JxUpgItem6", &MakeItem<JxUpgItem6>},
        {"JxUpgItem7", &MakeItem<JxUpgItem7>},
        {"JxUpgItem8", &MakeItem<JxUpgItem8>},
        {"JxUpgItem9", &MakeItem<JxUpgItem9>},
        {"JxUpgItem10", &MakeItem<JxUpgItem10>},
        {"JXMilestonItem0", &MakeItem<JXMilestonItem0>},
        {"JXMilestonItem1", &MakeItem<JXMilestonItem1>},
        {"JXMilestonItem2", &MakeItem<JXMilestonItem2>},
        {"JXMilestonItem3", &MakeItem<JXMilestonItem3>},
        {"JXMilestonItem4", &MakeItem<JXMilestonItem4>},
        {"JXMilestonItem5", &MakeItem<JXMilestonItem5>},
        {"JXMilestonItem6", &MakeItem<JXMilestonItem6>},
        {"JXMilestonItem7", &MakeItem<JXMilestonItem7>},
        {"JXMilestonItem8", &MakeItem<JXMilestonItem8>},
        {"JXMilestonItem9", &MakeItem<JXMilestonItem9>},
        {"JXMilestonItem10", &MakeItem<JXMilestonItem10>},
    };
    return table;
}

}  // namespace idletree
