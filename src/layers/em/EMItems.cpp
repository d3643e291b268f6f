// The cleric skills and the six cleric researches. Effects are recomputed on read (through the
// scoped memo) and fetch the other layers' values through the registry at that moment.
#include <string>

#include "core/BigDouble.h"
#include "core/GlobalCtr.h"
#include "core/ItemCatalog.h"
#include "core/Items.h"
#include "core/NumberText.h"
#include "core/PlayerEntity.h"
#include "layers/em/EMEntity.h"

namespace idletree {

namespace {

// Items read the game state through this pointer at call time, so Player has to be set before an
// item is asked for a cost or an effect.
PlayerEntity& Player() { return *GlobalCtr::I().Player; }
EMEntity& Em() { return Player().Get<EMEntity>(Layer::EM); }

// Skills open by asking for the one before them: 2 needs 1, 3 needs 2 and so on up to 7, which
// opens both 8 and 9; 10 needs 9.
bool Owns(int id) { return Em().HaveUpg(id); }
bool Mg0() { return Player().Get(Layer::MG).HaveMilestone(0); }
// Clamped at 1 before the logarithm, so the result is 0 for anything up to 1 and never negative or
// undefined.
double Lg(const BigDouble& x) { return BigDouble::Max(x, BigDouble::One).Log10(); }

class MultiplierSkill : public ZFItemInterface {
protected:
    std::string GetEffectDisplay() override { return FormatText("x{0}", Effect()); }
};

// The level turned into the exponent of every research cost: linear at first, then steep.
BigDouble CostExponent(int level) {
    // The two branches meet at level 10, where 10^(10/10) is again 10. After that the exponent
    // climbs fast: level 20 gives 20^2 = 400, so a base of 10 yields 1E400, more than a double can
    // hold; costs have to stay in BigDouble.
    if (level < 10) return BigDouble(level);
    return BigDouble(level).Pow(static_cast<double>(level) / 10.0);
}

// A research: levelled without limit, paid in one currency, open once the layer is reached.
class Research : public BuyablesBase {
public:
    explicit Research(int id) : id(id) {}
    const int id;

    // The cost is read before anything changes, because it depends on the level that AddLevel
    // raises. The balance is not checked here, so CanAfford has to hold before the call.
    void Buy() override {
        const BigDouble cost = Cost();
        Pay(cost);
        Em().AddLevel(id);
    }

protected:
    int Lv() { return Em().Level(id); }
    bool GetUnl() override { return Em().unl; }
    bool GetCanAfford() override { return Held() >= Cost(); }
    virtual BigDouble Held() = 0;
    virtual void Pay(const BigDouble& cost) = 0;
};

class ExorcismResearch : public Research {
public:
    using Research::Research;

protected:
    BigDouble Held() override { return Em().WorkDone; }
    // Takes the price out of the exorcism count itself, so a purchase also lowers the effect of
    // skill 4, which is computed from WorkDone.
    void Pay(const BigDouble& cost) override { Em().WorkDone -= cost; }
};

class GoldResearch : public Research {
public:
    using Research::Research;

protected:
    BigDouble Held() override { return Player().Gold(); }
    // Gold is tested through Player().Gold() but taken from the ZF layer's points; the
    // affordability test relies on both being the same amount.
    void Pay(const BigDouble& cost) override { Player().Get(Layer::ZF).points -= cost; }
};

}  // namespace

// Part of a late gold skill's unlock.
class EMUpgrades1 : public ZFItemInterface {
protected:
    std::string GetDesc() override { return "解锁更多的金币【技能】"; }
    BigDouble GetCost() override { return BigDouble(5); }
    bool GetUnl() override { return Em().unl; }
    BigDouble ComputeEffect() override { return BigDouble::Zero; }
    std::string GetEffectDisplay() override { return ""; }
};

class EMUpgrades2 : public MultiplierSkill {
protected:
    std::string GetDesc() override { return "根据魔鬼的数量，增加驱魔的速度"; }
    BigDouble GetCost() override { return BigDouble(17); }
    bool GetUnl() override { return Owns(1); }
    // Never below 1: no devils give 1, and 9,999 devils give 4 / 2 + 1 = 3.
    BigDouble ComputeEffect() override { return BigDouble(Lg(BigDouble::One + Em().WorkUnDone) / 2.0 + 1.0); }
};

class EMUpgrades3 : public MultiplierSkill {
protected:
    std::string GetDesc() override { return "根据驱魔的效率，增加驱魔的速度"; }
    BigDouble GetCost() override { return BigDouble(22); }
    bool GetUnl() override { return Owns(2); }
    BigDouble ComputeEffect() override { return BigDouble(Lg(BigDouble::One + Em().WorkDoneEffect) + 1.0); }
};

class EMUpgrades4 : public MultiplierSkill {
protected:
    std::string GetDesc() override { return "根据驱魔的数量，增加带来魔鬼的速度"; }
    BigDouble GetCost() override { return BigDouble(26); }
    bool GetUnl() override { return Owns(3); }
    // The cube root keeps growth very slow: it takes about 1E14 exorcisms, 14 / 2 + 1 = 8, to
    // reach a factor of 2.
    BigDouble ComputeEffect() override { return BigDouble(Lg(BigDouble::One + Em().WorkDone) / 2.0 + 1.0).Cbrt(); }
};

class EMUpgrades5 : public MultiplierSkill {
protected:
    std::string GetDesc() override { return "根据教士的数量，增加来带魔鬼的速度"; }
    BigDouble GetCost() override { return BigDouble(29); }
    bool GetUnl() override { return Owns(4); }
    // Follows the clerics held now, so paying clerics for research 4 lowers it. With 31 clerics
    // the factor is 32^0.2 = 2.
    BigDouble ComputeEffect() override { return (BigDouble::One + Em().points).Pow(0.2); }
};

class EMUpgrades6 : public MultiplierSkill {
protected:
    std::string GetDesc() override { return "根据魔鬼效果，增加驱魔的效果"; }
    BigDouble GetCost() override { return BigDouble(80); }
    bool GetUnl() override { return Owns(5); }
    // Built on the devils' effect, not their count: a WorkUndoneEffect of 1 already gives 2, and
    // one of 2 gives 1 + 8 = 9.
    BigDouble ComputeEffect() override { return BigDouble::One + Em().WorkUndoneEffect.Pow(3); }
};

class EMUpgrades7 : public ZFItemInterface {
protected:
    std::string GetDesc() override { return "根据带来魔鬼的效率，使驱魔效率爆炸式增长"; }
    BigDouble GetCost() override { return BigDouble(234); }
    bool GetUnl() override { return Owns(6); }
    BigDouble ComputeEffect() override {
        static const BigDouble base = BigDouble::Parse("1E12");
        // An exponent, not a factor: 1 when WorkDoneEffect is 0, smaller as that grows. With 1 +
        // WorkDoneEffect at 1E12 the logarithm is 1 and the result 0.5; at 1E24 it is 1/3.
        return BigDouble::One / BigDouble((BigDouble::One + Em().WorkDoneEffect).Log(base) + 1.0);
    }
    std::string GetEffectDisplay() override { return FormatText("^{0}", Effect()); }
};

class EMUpgrades8 : public MultiplierSkill {
protected:
    std::string GetDesc() override { return "驱魔的速度变为原来的10倍，hhh"; }
    BigDouble GetCost() override { return BigDouble(242); }
    bool GetUnl() override { return Owns(7); }
    BigDouble ComputeEffect() override { return BigDouble(10); }
};

class EMUpgrades9 : public MultiplierSkill {
protected:
    std::string GetDesc() override { return "带来魔鬼的速度变为原来的5倍，ohh"; }
    BigDouble GetCost() override { return BigDouble(252); }
    // Opens together with skill 8, and skill 10 asks only for this one, so 8 can stay unbought
    // without blocking the chain.
    bool GetUnl() override { return Owns(7); }
    BigDouble ComputeEffect() override { return BigDouble(5); }
};

// Buying it opens the magic towers; its speed-up is applied by the layer itself.
class EMUpgrades10 : public MultiplierSkill {
protected:
    std::string GetDesc() override { return Mg0() ? "驱魔的速度变为原来的3倍" : "解锁魔塔"; }
    BigDouble GetCost() override { return BigDouble(300); }
    bool GetUnl() override { return Owns(9); }
    BigDouble ComputeEffect() override { return BigDouble::Zero; }
};

class Buyables1 : public ExorcismResearch {
public:
    Buyables1() : ExorcismResearch(1) {}

protected:
    std::string GetTitle() override { return "提高神官的力量"; }
    BigDouble GetCost() override {
        // The exponent is held at 1 or more, so levels 0 and 1 both cost 10 * 1000 = 10,000;
        // without that the first purchase would cost 1,000. Level 2 costs 100,000.
        return (BigDouble(10).Pow(BigDouble::Max(CostExponent(Lv()), BigDouble::One)) * BigDouble(1000)).Floor();
    }
    BigDouble ComputeEffect() override {
        EMEntity& em = Em();
        const BigDouble l(Lv());
        // Research 2 decides the formula. Without it the level enters through a power: level 3
        // gives 4^1.35, about 6.5. With it the level is multiplied by a sum: level 10 with
        // research 2 at level 5 gives 10 * (0.05 + 1.35) = 14.
        if (em.Level(2) <= 0) return (l + BigDouble::One).Pow(1.35);
        BigDouble v = l * (em.BuyablesPool.at(2)->Effect() + BigDouble(1.35));
        // Reached only when research 2 has a level, so research 3 on its own changes nothing here.
        // At level 10 its effect is 1.1, which turns a value of 14 into 15.4.
        if (em.Level(3) > 0) v *= em.BuyablesPool.at(3)->Effect();
        return v;
    }
    std::string GetDisplay() override {
        static constexpr const char* text = "等级{0},花费:{1}驱魔量\n每级使驱魔速度增加{2}倍. 目前：x{3}.";
        EMEntity& em = Em();
        // Tests the same level as ComputeEffect, so the figure shown is the one the formula uses;
        // change both together.
        if (em.Level(2) > 0) {
            return FormatText(text, Lv(), Cost(), em.BuyablesPool.at(2)->Effect() + BigDouble(1.35), Effect());
        }
        return FormatText(text, Lv(), Cost(), 1.35f, Effect());
    }
};

class Buyables2 : public ExorcismResearch {
public:
    Buyables2() : ExorcismResearch(2) {}

protected:
    std::string GetTitle() override { return "提高神官的敏捷"; }
    BigDouble GetCost() override { return (BigDouble(10).Pow(CostExponent(Lv())) * BigDouble(2000)).Floor(); }
    // Starts at 0 because research 1 adds it to its 1.35; research 3 starts at 1 because it is
    // used as a factor.
    BigDouble ComputeEffect() override { return BigDouble(Lv()) * BigDouble(0.01); }
    std::string GetDisplay() override {
        return FormatText("等级{0},花费:{1}驱魔量\n每级使教士【研究】1的效果增加契约1的等级*{2}.  目前：+{3}.", Lv(),
                          Cost(), 0.01f, Effect());
    }
};

class Buyables3 : public ExorcismResearch {
public:
    Buyables3() : ExorcismResearch(3) {}

protected:
    std::string GetTitle() override { return "提高神官的精神"; }
    BigDouble GetCost() override { return (BigDouble(20).Pow(CostExponent(Lv())) * BigDouble(500)).Floor(); }
    BigDouble ComputeEffect() override { return BigDouble(Lv()) * BigDouble(0.01) + BigDouble::One; }
    std::string GetDisplay() override {
        // The template has no {2}; the third argument only keeps Effect() at index 3.
        return FormatText("等级{0},花费:{1}驱魔量\n每级使教士【研究】1的效果增长0.01.  目前：x{3}.", Lv(), Cost(), "",
                          Effect());
    }
};

// Paid in clerics: lets a share of the effective clerics exorcise like priests.
class Buyables4 : public Research {
public:
    Buyables4() : Research(4) {}

protected:
    BigDouble Held() override { return Em().points; }
    void Pay(const BigDouble& cost) override { Em().points -= cost; }
    std::string GetTitle() override { return "教会教士驱魔"; }
    BigDouble GetCost() override {
        // Floor gives whole prices: levels 0 to 3 cost 3, 4, 6 and 10 clerics (3, 4.5, 6.75 and
        // 10.125 before rounding down).
        return (BigDouble(1.5).Pow(CostExponent(Lv()) + BigDouble::One) * BigDouble(2)).Floor();
    }
    BigDouble ComputeEffect() override {
        // A percentage, not a fraction: the display puts a percent sign after it. Level 0 gives 0,
        // level 1 about 2.15, and level 100 gives 10, or 50 with priest milestone 3.
        BigDouble v = (BigDouble(Lv()) * BigDouble(10)).Cbrt();
        if (Player().Get(Layer::JX).HaveMilestone(3)) v *= BigDouble(5);
        return v;
    }
    std::string GetDisplay() override {
        return FormatText("等级{0},花费:{1}教士\n教士可以驱魔，但是比神官的效率低.  目前：{2}%.", Lv(), Cost(),
                          Effect());
    }
};

class Buyables5 : public GoldResearch {
public:
    Buyables5() : GoldResearch(5) {}

protected:
    std::string GetTitle() override { return "提高神官的体力"; }
    BigDouble GetCost() override {
        static const BigDouble scale = BigDouble::Parse("1E19");
        return (BigDouble(100000).Pow(CostExponent(Lv())) * scale).Floor();
    }
    // Exactly 1 at level 0; level 65 gives the cube root of 27, a factor of 3.
    BigDouble ComputeEffect() override { return (BigDouble(Lv()) * BigDouble(0.4) + BigDouble::One).Cbrt(); }
    std::string GetDisplay() override {
        return FormatText("等级{0},花费:{1}金币\n增加驱魔效果. 目前：x{2}.", Lv(), Cost(), Effect());
    }
};

class Buyables6 : public GoldResearch {
public:
    Buyables6() : GoldResearch(6) {}

protected:
    std::string GetTitle() override { return "提高神官的智慧"; }
    BigDouble GetCost() override {
        static const BigDouble base = BigDouble::Parse("1E10");
        static const BigDouble scale = BigDouble::Parse("1E40");
        return (base.Pow(CostExponent(Lv())) * scale).Floor();
    }
    BigDouble ComputeEffect() override {
        // Shrinks from 1 toward 0 without reaching it: level 50 gives 1 / 2. Levels are never
        // below 0, so the divisor is at least 1.
        const float v = 1.0f / (static_cast<float>(Lv()) * 0.02f + 1.0f);
        return BigDouble(v);
    }
    std::string GetDisplay() override {
        return FormatText("等级{0},花费:{1}金币\n减少魔鬼带来的负面效果.  目前：x{2}.", Lv(), Cost(), Effect());
    }
};

// The number in a Buyables key and the id in that class's constructor must agree, since Buy raises
// the level stored under that id while other items find the research in the pool by number.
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
