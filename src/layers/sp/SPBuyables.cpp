// The spellcasters' four rebuyables (1..4, paid in spellcasters) and ten timed spells (5..14,
// paid in talismans). A spell's level entry is its remaining time; consumers apply its effect
// only while that is above 0.
#include <string>

#include "core/BigDouble.h"
#include "core/GlobalCtr.h"
#include "core/ItemCatalog.h"
#include "core/Items.h"
#include "core/NumberText.h"
#include "core/PlayerEntity.h"
#include "layers/bd/BDEntity.h"
#include "layers/sp/SPEntity.h"

namespace idletree {

namespace {

PlayerEntity& Player() { return *GlobalCtr::I().Player; }
SPEntity& Sp() { return Player().Get<SPEntity>(Layer::SP); }

// Spell strength grows with the temple's spell research.
BigDouble S() { return Player().Get<BDEntity>(Layer::BD).Level(3); }

// Items read each other's effects through this, so the links must not form a circle. Spell 13
// feeds 11, 11 feeds spells 5 to 10, and rebuyables 3 and 4 feed those as well; none of them reads
// back.
BigDouble ItemEffect(int k) { return Sp().BuyablesPool.at(k)->Effect(); }
bool Active(int k) { return Sp().Level(k) > BigDouble::Zero; }

// Alchemy raises the other spells while it lasts.
BigDouble WithAlchemy(const BigDouble& v) { return Active(11) ? v.Pow(ItemEffect(11)) : v; }

// The strengthening rebuyables count only as positive factors.
BigDouble TimesRebuyable(const BigDouble& v, int k) {
    const BigDouble e = ItemEffect(k);
    return e > BigDouble::Zero ? v * e : v;
}

// A rebuyable: the price is a power of a power of its level.
class Rebuyable : public BuyablesBase {
public:
    // The level is the only thing that changes; growth and power fix the price curve for good.
    Rebuyable(int id, const char* title, bool offered, double growth, const BigDouble& power, const char* display)
        : id(id), title(title), offered(offered), growth(growth), power(power), display(display) {}

    void Buy() override {
        SPEntity& sp = Sp();
        // The price is read before the level goes up, because it depends on the level. Nothing
        // here checks that it can be paid.
        const BigDouble cost = Cost();
        sp.points -= cost;
        sp.BuyablesLevelList[id] = sp.Level(id) + BigDouble::One;
    }

protected:
    const int id;
    const char* const title;
    // When false, the item is not offered, yet its effect is still read by the spells at whatever
    // level it has.
    const bool offered;
    const double growth;
    const BigDouble power;
    const char* const display;

    BigDouble Lv() const { return Sp().Level(id); }

    std::string GetTitle() override { return title; }
    // Level 0 always costs 1, whatever the power. For the first rebuyable, level 1 costs
    // 1.25^2500, about 1.9E242.
    BigDouble GetCost() override { return BigDouble(growth).Pow(Lv()).Pow(power).Floor(); }
    bool GetUnl() override { return offered; }
    bool GetCanAfford() override { return Sp().points >= Cost(); }
    std::string GetDisplay() override { return FormatText(display, Lv(), Cost(), Effect()); }
};

// A spell. Its entry in the level map counts down the seconds it stays active.
class Spell : public BuyablesBase {
public:
    // Both markers lie outside the research levels used below, which run from 2 to 7.
    static constexpr int Always = 0;
    // Spells 12 to 14 carry this marker, so no research level offers them.
    static constexpr int Never = -1;

    Spell(int id, const char* title, int unlockAt, int cost, const char* display)
        : id(id), title(title), unlockAt(unlockAt), cost(cost), display(display) {}

    void Buy() override {
        SPEntity& sp = Sp();
        const BigDouble price = Cost();
        // The duration is fixed at casting; a later change to rebuyable 2 does not lengthen a
        // spell that is already running. The entry is overwritten, not added to.
        const BigDouble duration = Duration();
        sp.magic -= price;
        sp.BuyablesLevelList[id] = duration;
    }

protected:
    const int id;
    const char* const title;
    const int unlockAt;  // the spell research level that offers it
    const int cost;
    const char* const display;

    // Buy and the idle text both go through this, so a spell with its own length overrides it once
    // for both.
    virtual BigDouble Duration() { return ItemEffect(2); }
    virtual std::string DurationLine() { return FormatText("法术持续时间：{0}", Duration()); }

    std::string GetTitle() override { return title; }
    BigDouble GetCost() override { return BigDouble(cost); }
    bool GetUnl() override {
        // The markers must be tested before the comparison: Never is -1, and any research level
        // from 0 up would pass it.
        if (unlockAt == Always) return true;
        if (unlockAt == Never) return false;
        return S() >= BigDouble(unlockAt);
    }
    // An active spell cannot be recast.
    bool GetCanAfford() override {
        SPEntity& sp = Sp();
        // At or below 0 counts as run out, so an entry that ends slightly under 0 does not block
        // the next cast.
        return sp.magic >= Cost() && sp.Level(id) <= BigDouble::Zero;
    }
    std::string GetDisplay() override {
        // While active, the line shows the time left; otherwise it shows how long a new cast would
        // last.
        const BigDouble left = Sp().Level(id);
        const std::string time = left > BigDouble::Zero ? FormatText("法术剩余时间：{0}", left) : DurationLine();
        return FormatText(display, time, Cost(), Effect());
    }
};

// The late spells last a fixed minute.
class MinuteSpell : public Spell {
public:
    using Spell::Spell;

protected:
    // The 60 stands again in DurationLine, so a change has to be made in both places.
    BigDouble Duration() override { return BigDouble(60); }
    std::string DurationLine() override { return FormatText("法术持续时间：{0}", 60); }
};

}  // namespace

class SPBuyables1 : public Rebuyable {
public:
    SPBuyables1() : Rebuyable(1, "画符", true, 1.25, BigDouble(2500), "") {}

protected:
    // Grows with the square of the level: nothing at level 0, 9 talismans per second at level 3.
    BigDouble ComputeEffect() override { return Lv() * Lv(); }
    std::string GetDisplay() override {
        return FormatText("{0}\n等级 {1}\n花费:{2}咒师.\n每秒产生 {3} 符咒。", Title(), Lv(), Cost(), Effect());
    }
};

// Sets the length of spells 5 to 10 directly and that of spell 11 after a factor of 1.5. One level
// adds 5 seconds, making 45.
class SPBuyables2 : public Rebuyable {
public:
    SPBuyables2()
        : Rebuyable(2, "时间延长", false, 1.3, BigDouble::Parse("1E10"),
                    "时间延长\n等级 {0}\n花费:{1}咒师.\n使法术持续时间增加 {2} 秒。") {}

protected:
    // Seconds a spell lasts: 40 at level 0.
    BigDouble ComputeEffect() override { return Lv().Pow(1.1) * BigDouble(5) + BigDouble(40); }
};

class SPBuyables3 : public Rebuyable {
public:
    SPBuyables3()
        : Rebuyable(3, "法术强化", false, 1.25, BigDouble::Parse("1E50"),
                    "法术强化\n等级 {0}\n花费:{1}咒师.\n将前三个法术的效果变为 {2} 倍。") {}

protected:
    // Level 0 gives 1, which leaves the spells unchanged; level 3 gives 4^7.5 = 32768.
    BigDouble ComputeEffect() override { return (Lv() + BigDouble::One).Pow(7.5); }
};

class SPBuyables4 : public Rebuyable {
public:
    SPBuyables4()
        : Rebuyable(4, "定向法术增强", false, 1.35, BigDouble::Parse("1E17"),
                    "定向法术增强\n等级 {0}\n花费:{1}咒师.\n将招魂术的效果变为 {2} 倍(基于目前的符咒量)。") {}

protected:
    BigDouble ComputeEffect() override {
        // Adding one keeps the logarithm defined with no talismans. With 99 of them it is 1, so
        // level 2 gives the square root of 2 * 2, divided by 20, plus 1, which is 1.1. Level 0
        // gives 1 at any amount.
        const double logMagic = (Sp().magic + BigDouble::One).Log(100.0);
        return (Lv() * BigDouble(logMagic + 1.0)).Sqrt() / BigDouble(20) + BigDouble::One;
    }
};

class SPBuyables5 : public Spell {
public:
    SPBuyables5()
        : Spell(5, "点石成金术", Always, 60,
                "点石成金术\n{0}\n施法花费:{1}咒师.\n能量点产量变为 {2} 倍（基于【咒术专精】数量）。") {}

protected:
    BigDouble ComputeEffect() override {
        // Alchemy is applied first, so its exponent raises the spell's own strength but not the
        // factor of rebuyable 3. Before both, research level 0 gives 1 and level 1 gives 100^3 =
        // 1E6.
        return TimesRebuyable(WithAlchemy((BigDouble(99) * S() + BigDouble::One).Pow(3)), 3);
    }
};

class SPBuyables6 : public Spell {
public:
    SPBuyables6()
        : Spell(6, "怪物掉落金币倍增术", 2, 90,
                "怪我掉落金币倍增术\n{0}\n施法花费:{1}符咒.\n怪物掉落金币变为 {2} 倍（基于【咒术专精】数量）。") {}

protected:
    BigDouble ComputeEffect() override {
        // Same shape as the spell before, but squared: at research level 2, where it is first
        // offered, the plain strength is 199^2 = 39601.
        return TimesRebuyable(WithAlchemy((BigDouble(99) * S() + BigDouble::One).Pow(2)), 3);
    }
};

class SPBuyables7 : public Spell {
public:
    SPBuyables7()
        : Spell(7, "招魂术", 3, 250,
                "招魂术\n{0}\n施法花费:{1}符咒.\n带来魔鬼和驱魔的速度变为 {2} 倍（基于【咒术专精】数量）。") {}

protected:
    // Lacks the factor 99, so it grows far more slowly: research level 3 gives 4^2 = 16 before the
    // other boosts.
    BigDouble ComputeEffect() override { return TimesRebuyable(WithAlchemy((S() + BigDouble::One).Pow(2)), 3); }
};

// Spells 8 to 10 share one gentle formula and the targeted strengthening.
class GentleSpell : public Spell {
public:
    using Spell::Spell;

protected:
    BigDouble ComputeEffect() override {
        // Research is divided by 60 and the root taken, so level 60 gives only about 1.41. These
        // spells use rebuyable 4 where spells 5 to 7 use rebuyable 3.
        return TimesRebuyable(WithAlchemy((S() / BigDouble(60) + BigDouble::One).Sqrt()), 4);
    }
};

class SPBuyables8 : public GentleSpell {
public:
    SPBuyables8()
        : GentleSpell(8, "降准术", 4, 600,
                      "降准术\n{0}\n施法花费:{1}符咒.\n银行的效果变为^ {2}（基于【咒术专精】数量）。") {}
};

class SPBuyables9 : public GentleSpell {
public:
    SPBuyables9()
        : GentleSpell(9, "净化术", 5, 1200,
                      "净化术\n{0}\n施法花费:{1}符咒.\n驱魔的效果变为* {2}（基于【咒术专精】数量）。") {}
};

class SPBuyables10 : public GentleSpell {
public:
    SPBuyables10()
        : GentleSpell(10, "法师增强术", 6, 1800,
                      "法师增强术\n{0}\n施法花费:{1}符咒.\n咒师的效果变为^ {2}（基于【咒术专精】数量）。") {}
};

class SPBuyables11 : public Spell {
public:
    SPBuyables11()
        : Spell(11, "炼金术", 7, 2500,
                "炼金术\n{0}\n施法花费:{1}符咒.\n其他法术的效果变为^ {2}（基于【咒术专精】数量）。") {}

protected:
    // At level 0 of rebuyable 2 this is 40 * 1.5 = 60 seconds.
    BigDouble Duration() override { return ItemEffect(2) * BigDouble(1.5); }
    std::string DurationLine() override {
        return FormatText("法术持续时间(普通法术1.5倍的持续时间)：{0}", Duration());
    }
    BigDouble ComputeEffect() override {
        // Must not go through WithAlchemy, which asks for this very effect and would call itself
        // without end while the spell is active. Research level 5 gives 2^0.1, about 1.07.
        const BigDouble v = (S() / BigDouble(5) + BigDouble::One).Pow(0.1);
        // The effect of spell 13 is an exponent here, so its 2 squares the value.
        return Active(13) ? v.Pow(ItemEffect(13)) : v;
    }
};

class SPBuyables12 : public MinuteSpell {
public:
    SPBuyables12()
        : MinuteSpell(12, "放开监管术", Never, 18000,
                      "放开监管术\n{0}\n施法花费:{1}符咒.\n银行业务的速度变为* {2}（基于普通法术的剩余总时间）。") {}

protected:
    // Grows with the time left on the ordinary spells.
    BigDouble ComputeEffect() override {
        SPEntity& sp = Sp();
        BigDouble t = BigDouble::Zero;
        // Adds up the entries of spells 5 to 11. The minute spells 12 to 14 are left out, so this
        // spell does not feed on its own time.
        for (int k = 5; k <= 11; ++k) t += sp.Level(k);
        const BigDouble tPlus1 = t + BigDouble::One;
        // With 99 seconds left in total, the exponent is 2 * 1 + 1 = 3 and the base about 519.9,
        // which gives roughly 1.4E8.
        const BigDouble v =
            ((t.Sqrt() + BigDouble(250)) * BigDouble(2)).Pow(2.0 * tPlus1.Log(100.0) + 1.0) + BigDouble(100);
        return v.Pow(2.0 * e100.Log(tPlus1) + 1.0).Pow(2);
    }

private:
    // Parsed once when the item is made, not at each evaluation.
    const BigDouble e100 = BigDouble::Parse("1E100");
};

class SPBuyables13 : public MinuteSpell {
public:
    SPBuyables13()
        : MinuteSpell(13, "强化术", Never, 40000, "强化术\n{0}\n施法花费:{1}符咒.\n将炼金术的效果变为* {2}。") {}

protected:
    BigDouble ComputeEffect() override { return BigDouble(2); }
};

class SPBuyables14 : public MinuteSpell {
public:
    SPBuyables14()
        : MinuteSpell(14, "庞氏骗术", Never, 100000,
                      "庞氏骗术\n{0}\n施法花费:{1}符咒.\n将银行业务上限变为{2}倍(基于目前的魔力)。") {}

protected:
    // Read from the talismans held at the moment, so spending some on another spell lowers it. Ten
    // give 1E25 + 1, and none give 1.
    BigDouble ComputeEffect() override { return Sp().magic.Pow(25) + BigDouble::One; }
};

// Names must match the prefix and numbers the layer uses to create its items, because the other
// items find them by those ids: 2, 3, 4, 11 and 13 are looked up by number above.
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
