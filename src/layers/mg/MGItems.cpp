// The magic-tower milestones and the ten land buildings.
#include <limits>
#include <string>

#include "core/BigDouble.h"
#include "core/GlobalCtr.h"
#include "core/ItemCatalog.h"
#include "core/Items.h"
#include "core/NumberText.h"
#include "core/PlayerEntity.h"
#include "layers/mg/MGEntity.h"

namespace idletree {

namespace {

// Looked up at each call, so no item keeps a reference to the layer.
MGEntity& Mg() { return GlobalCtr::I().Player->Get<MGEntity>(Layer::MG); }

// Bought in order for the towers it asks; reached while that many are held.
class TowerMilestone : public MillstonItemBase {
public:
    // Only the pointer to the text is kept, so the text must outlive the item; the string literals
    // passed below do.
    TowerMilestone(int requirement, const char* text) : requirement(requirement), text(text) {}

protected:
    const int requirement;
    const char* const text;

    BigDouble GetRequirementDesc() override { return BigDouble(requirement); }
    // Compares with the towers held now. Ownership is a separate matter, kept in MGEntity's
    // milestone list, and buying lowers the tower count this reads.
    bool GetDone() override { return Mg().points >= RequirementDesc(); }
    std::string GetEffectDesc() override { return text; }
};

// A building on one kind of land. Every level takes land of its kind and one management right
// (two rights per tower); its effect is a power of the level so small that it stays 1 in double.
class Building : public BuyablesBase {
public:
    // The display text is filled with the level as {0}, the effect as {1} and the land cost as
    // {2}.
    Building(int id, int land, int plots, int weight, const char* title, const char* display)
        : id(id), land(land), plots(plots), weight(weight), title(title), display(display) {}

    // Does not check that the building can be afforded; the caller has to ask first. The cost is
    // read before the level goes up, because it depends on the level and would otherwise be that
    // of the next one.
    void Buy() override {
        MGEntity& mg = Mg();
        const BigDouble cost = Cost();
        mg.LandsAllocated[land] += cost;
        mg.allocated += BigDouble::One;
        mg.BuyablesLevelList[id] = mg.Level(id) + BigDouble::One;
    }

protected:
    const int id;
    // Index into LandsAvailable and LandsAllocated, so it must stay within 0 to 9. It is not the
    // building's id.
    const int land;
    // The fixed part of the land price, added to the part that grows with the level.
    const int plots;
    const int weight;
    const char* const title;
    const char* const display;

    std::string GetTitle() override { return title; }
    // With 8 plots, level 0 costs 1 + 8 = 9, level 1 costs 9.2 rounded up to 10, and level 4 costs
    // 10.07 rounded up to 11. Rounding up keeps the price in whole plots.
    BigDouble GetCost() override { return (BigDouble(1.2).Pow(Mg().Level(id)) + BigDouble(plots)).Ceiling(); }
    BigDouble ComputeEffect() override {
        // The engine's single-precision epsilon is the smallest positive float; the product
        // stays in single precision before it is widened.
        const float e = std::numeric_limits<float>::denorm_min() * static_cast<float>(weight);
        // Adding one keeps the base at 1 or more, so level 0 gives exactly 1 instead of a power of
        // zero.
        return (Mg().Level(id) + BigDouble::One).Pow(static_cast<double>(e));
    }
    std::string GetDisplay() override { return FormatText(display, Mg().Level(id), Effect(), Cost()); }
    bool GetUnl() override { return true; }
    bool GetCanAfford() override {
        MGEntity& mg = Mg();
        // Land is never taken out of LandsAvailable; what is free is the difference between the
        // two arrays. Having exactly the cost free is enough.
        const bool landFree = mg.LandsAvailable[land] - mg.LandsAllocated[land] >= Cost();
        // The comparison is strict. Three towers give 6 rights, and buying goes on while 6 minus
        // the used rights is above 1, so up to 4 used allow another level and 5 do not.
        const bool rightFree = mg.points * BigDouble(2) - mg.allocated > BigDouble::One;
        return landFree && rightFree;
    }
};

}  // namespace

// The milestone classes carry only a requirement and a text; the effect the text tells of is not
// applied here. The requirement is the id plus one for ids 0 to 7.
class MGMilestonItem0 : public TowerMilestone {
public:
    MGMilestonItem0()
        : TowerMilestone(1, "初始拥有1000000金币。每秒将当前能量点折算成对应的金币。\n改变了之前的一些金币【技能】效果。") {}
};
class MGMilestonItem1 : public TowerMilestone {
public:
    MGMilestonItem1() : TowerMilestone(2, "解锁神庙，可以研究科技来提升产量。") {}
};
class MGMilestonItem2 : public TowerMilestone {
public:
    MGMilestonItem2() : TowerMilestone(3, "购买神官不再重置任何东西，自动购买神官。同时解锁一个新建筑。") {}
};
class MGMilestonItem3 : public TowerMilestone {
public:
    MGMilestonItem3() : TowerMilestone(4, "您可以自动购买教士。同时解锁一个新建筑。") {}
};
class MGMilestonItem4 : public TowerMilestone {
public:
    MGMilestonItem4() : TowerMilestone(5, "解锁一个新建筑。") {}
};
// Its text promises more than the game gives: owning it changes nothing.
class MGMilestonItem5 : public TowerMilestone {
public:
    MGMilestonItem5() : TowerMilestone(6, "银行业务会再次互相提升效果。") {}
};
// The research it would unlock is never offered: owning it changes nothing.
class MGMilestonItem6 : public TowerMilestone {
public:
    MGMilestonItem6() : TowerMilestone(7, "解锁一个新建筑。") {}
};
class MGMilestonItem7 : public TowerMilestone {
public:
    MGMilestonItem7() : TowerMilestone(8, "解锁一个新建筑。") {}
};
// The requirement skips 9 here: the milestone before asks 8 towers, this one 10.
class MGMilestonItem8 : public TowerMilestone {
public:
    MGMilestonItem8() : TowerMilestone(10, "占位符。") {}
};

// The arguments are id, land, plots and weight. The ten buildings use each land index from 0 to 9
// exactly once, so no two compete for the same land; a new building would need a larger array or a
// shared index.
class MGBuyables1 : public Building {
public:
    MGBuyables1()
        : Building(1, 1, 8, 12, "farmlands",
                   "您拥有{0}农田,使能量点产量变为{1}倍。\n分配花费:{2}草地方格和1点管理权利.") {}
};
class MGBuyables2 : public Building {
public:
    MGBuyables2()
        : Building(2, 5, 5, 15, "sheep farm",
                   "您拥有{0}绵羊牧场,使能量点产量变为{1}倍。\n分配花费:{2}苔原方格和1点管理权利.") {}
};
class MGBuyables3 : public Building {
public:
    MGBuyables3()
        : Building(3, 2, 3, 20, "Mine", "您拥有{0}矿井,使能量点产量变为{1}倍。\n分配花费:{2}山脉方格和1点管理权利.") {}
};
// With a single plot the growing part soon matters: level 0 costs 2, level 1 costs 2.2 rounded up
// to 3.
class MGBuyables4 : public Building {
public:
    MGBuyables4()
        : Building(4, 3, 1, 30, "large mine",
                   "您拥有{0}大型矿井,使能量点产量变为{1}倍。\n分配花费:{2}高山方格和1点管理权利.") {}
};
class MGBuyables5 : public Building {
public:
    MGBuyables5()
        : Building(5, 6, 5, 16, "Wood Workshop",
                   "您拥有{0}木作坊,使能量点产量变为{1}倍。\n分配花费:{2}森林方格和1点管理权利.") {}
};
// Shares the first building's title.
class MGBuyables6 : public Building {
public:
    MGBuyables6()
        : Building(6, 8, 5, 18, "farmlands",
                   "您拥有{0}大型木作坊,使能量点产量变为{1}倍。\n分配花费:{2}雨林方格和1点管理权利.") {}
};
class MGBuyables7 : public Building {
public:
    MGBuyables7()
        : Building(7, 7, 5, 15, "Savanna Transportation",
                   "您拥有{0}荒原运输,使能量点产量变为{1}倍。\n分配花费:{2}荒原方格和1点管理权利.") {}
};
class MGBuyables8 : public Building {
public:
    MGBuyables8()
        : Building(8, 4, 5, 18, "Desert Transportation",
                   "您拥有{0}沙漠运输,使能量点产量变为{1}倍。\n分配花费:{2}沙漠方格和1点管理权利.") {}
};
// Land index 0 belongs to the ninth building. With no fixed plots, the first level costs 1 and the
// second 1.2 rounded up to 2.
class MGBuyables9 : public Building {
public:
    MGBuyables9()
        : Building(9, 0, 0, 100, "Fish Farm",
                   "您拥有{0}养鱼场,使能量点产量变为{1}倍。\n分配花费:{2}水域方格和1点管理权利.") {}
};
class MGBuyables10 : public Building {
public:
    MGBuyables10()
        : Building(10, 9, 0, 250, "Ice", "您拥有{0}冰农场,使能量点产量变为{1}倍。\n分配花费:{2}浮冰方格和1点管理权利.") {}
};

// Maps each item's name to the function that makes it. The names have to match the prefix and
// number that MGEntity::Init asks for, so a new item needs a row here and a higher count there.
// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid.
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
