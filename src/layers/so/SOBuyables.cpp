// The mercenaries' three attributes, bought with gold without limit; each level adds one point to
// the attribute, which starts at 5.
#include <string>

#include "core/BigDouble.h"
#include "core/GlobalCtr.h"
#include "core/ItemCatalog.h"
#include "core/Items.h"
#include "core/NumberText.h"
#include "core/PlayerEntity.h"
#include "layers/so/SOEntity.h"

namespace idletree {

namespace {

PlayerEntity& Player() { return *GlobalCtr::I().Player; }
SOEntity& So() { return Player().Get<SOEntity>(Layer::SO); }
EntityBase& Zf() { return Player().Get(Layer::ZF); }

// Squares the level away from each threshold in turn, so costs climb ever steeper.
BigDouble ScaledLevel(BigDouble x) {
    // The steps must run from high to low, so that each threshold meets a value not yet inflated
    // by the lower ones. Level 10 stays 10, since 100 / 10 = 10. Level 30 passes the 20 step as
    // 900 / 20 = 45, then the 10 step as 2025 / 10 = 202.5.
    for (const int step : {100, 50, 20, 10}) {
        const BigDouble s(step);
        if (x >= s) x = x * x / s;
    }
    return x;
}

class Attribute : public BuyablesBase {
public:
    // Base and ratio arrive as text because a number such as 1E810 does not fit in a double.
    Attribute(int id, const char* title, const char* base, const char* ratio, const char* display)
        : id(id), title(title), base(BigDouble::Parse(base)), ratio(BigDouble::Parse(ratio)), display(display) {}

    // Takes the gold without checking the balance, so GetCanAfford must have been asked before.
    void Buy() override {
        const BigDouble cost = Cost();
        Zf().points -= cost;
        SOEntity& so = So();
        so.BuyablesLevelList[id] = so.Level(id) + BigDouble::One;
    }

protected:
    const int id;
    const char* const title;
    const BigDouble base;
    const BigDouble ratio;
    const char* const display;

    std::string GetTitle() override { return title; }
    // For the first attribute, level 0 costs 1E810 and level 1 costs 1E840. At level 15 the scaled
    // level is 22.5, which gives 1E1485.
    BigDouble GetCost() override { return (base * ratio.Pow(ScaledLevel(So().Level(id)))).Floor(); }
    BigDouble ComputeEffect() override { return So().Level(id) + BigDouble(5); }
    std::string GetDisplay() override { return FormatText(display, Effect(), Cost()); }
    bool GetUnl() override { return So().unl; }
    bool GetCanAfford() override { return Player().Gold() >= Cost(); }
};

}  // namespace

class SOBuyables1 : public Attribute {
public:
    SOBuyables1() : Attribute(1, "力量", "1E810", "1E30", "基础属性:{0}\n,花费:{1}金币\n,增加佣兵的攻击伤害") {}
};

class SOBuyables2 : public Attribute {
public:
    SOBuyables2() : Attribute(2, "血量", "1E850", "1E50", "基础属性:{0}\n,花费:{1}金币\n,增加佣兵的最大生命值") {}
};

// The 6 in the text is the attribute's value, reached with a single level on top of the starting
// 5.
class SOBuyables3 : public Attribute {
public:
    SOBuyables3()
        : Attribute(3, "速度", "1E1000", "1E80",
                    "基础属性:{0}\n,花费:{1}金币\n,增加佣兵的速度。\n将此项提升到6以后可以解锁陵墓下的一个新功能。") {}
};

// The names must match the prefix and the count of 3 that SOEntity::Init passes.
const ItemFactoryTable& SOItemFactories() {
    static const ItemFactoryTable table = {
        {"SOBuyables1", &MakeItem<SOBuyables1>},
        {"SOBuyables2", &MakeItem<SOBuyables2>},
        {"SOBuyables3", &MakeItem<SOBuyables3>},
    };
    return table;
}

}  // namespace idletree
