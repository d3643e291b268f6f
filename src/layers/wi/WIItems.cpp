// The eight dragon researches, paid in dragon blood and levelled without limit. Researches 5 to 8
// feed the other researches' levels, exponents and costs; research 3 the spellcasters' gain and
// the dragon requirement; research 4 the exponent of the priests' and the towers' effects.
#include <cmath>
#include <limits>
#include <string>

#include "core/BigDouble.h"
#include "core/ItemCatalog.h"
#include "core/Items.h"
#include "core/NumberText.h"
#include "layers/wi/WIEntity.h"
#include "layers/wi/WIFormulas.h"

namespace idletree {

namespace {

using wi::Wi;

// Gives a research's effect, not its level, and at() throws for an id outside the pool. The
// effects must not depend on each other in a circle: 6, 7 and 8 read just their own level, 5 reads
// those three, 3 reads 5, 1 reads 5 to 8, and 2 reads 1 and 6.
BigDouble R(int k) { return Wi().BuyablesPool.at(k)->Effect(); }

// Once the level reaches a, the cost grows as if it were level²/a.
BigDouble Steepened(BigDouble x, double a) {
    // Both branches meet at x = a, so the cost does not jump there. With a = 25, level 25 counts
    // as 25, level 30 as 36 and level 50 as 100.
    const BigDouble ba(a);
    return x >= ba ? x * x / ba : x;
}

// Holds what the researches share: the id picks the entry in the layer's level map and is also the
// title. The level itself is kept in that map and not in the item, so a reset of the layer reaches
// the researches without touching them. Subclasses supply cost, effect and text.
class DragonResearch : public BuyablesBase {
public:
    explicit DragonResearch(int id) : id(id) {}
    const int id;

    // Takes the cost without checking it against the blood, so GetCanAfford must hold before the
    // call.
    void Buy() override {
        WIEntity& wi = Wi();
        // Paid before the level rises, since the cost is worked out from the current level.
        wi.knowledge -= Cost();
        wi.BuyablesLevelList[id] += BigDouble::One;
    }

protected:
    BigDouble Lv() { return Wi().Level(id); }
    std::string GetTitle() override { return std::to_string(id); }
    bool GetUnl() override { return true; }
    bool GetCanAfford() override { return Wi().knowledge >= Cost(); }
};

}  // namespace

// The base of dragon-blood production, and its multiplier.
class WIBuyables1 : public DragonResearch {
public:
    WIBuyables1() : DragonResearch(1) {}

protected:
    BigDouble GetCost() override {
        const BigDouble x = Steepened(Lv(), 25);
        // At level 0 the inner power is 1.2^0 = 1, so the first level costs 100. At level 1 it is
        // 100^1.2, floored to 251.
        return BigDouble(100).Pow(BigDouble(1.2).Pow(x)).Floor();
    }
    BigDouble ComputeEffect() override {
        WIEntity& wi = Wi();
        const BigDouble base = wi.Level(1) + wi.Level(2) + wi.Level(3) + wi.Level(4) + R(6) + R(8);
        // Levels of research 3 count twice, in the base and, by a fifth each, in the power. With
        // levels 3 and 2 in researches 1 and 2 and nothing else, the effect is 5^2 = 25. Five
        // levels of research 3 on top make it 10^3 = 1000.
        const BigDouble power = BigDouble(2) + wi.Level(3) / BigDouble(5) + R(5) + R(7) + R(8);
        return base.Pow(power);
    }
    std::string GetDisplay() override {
        const BigDouble r = Effect() + BigDouble::One;
        return FormatText("等级{0}\n,花费:{1}龙血\n使基础的龙血获取量增加{2},并使龙血获取量变为{3}倍.", Lv(), Cost(), r, r);
    }
};

class WIBuyables2 : public DragonResearch {
public:
    WIBuyables2() : DragonResearch(2) {}

protected:
    BigDouble GetCost() override {
        const BigDouble x = Steepened(Lv(), 15);
        // Research 8's effect is added after the steepening, so it raises the price but does not
        // count towards the threshold of 15. With both at 0 the first level costs 100 × 1000 =
        // 100000.
        return (BigDouble(100).Pow(BigDouble(1.225).Pow(x + R(8))) * BigDouble(1000)).Floor();
    }
    // Tiny until its level and research 1 are both well along: the engine's smallest float
    // times pi, lifted by an enormous power.
    BigDouble ComputeEffect() override {
        // The added ones keep both logarithms at 0 or above: with research 1 at 0 this is log10(0
        // + 1) = 0. When R(1) + 1 is 1E9 it is log10(9 + 1) = 1.
        const double lg = std::log10((R(1) + BigDouble::One).Log10() + 1.0);
        const BigDouble m = (Lv() + R(6)) * BigDouble(lg);
        // The two powers together raise m + 1 to 75000000, so a small change in m moves the result
        // enormously. At m = 0 the power is 1 and about 4.4E-45 remains, not 0.
        return (m + BigDouble::One).Pow(100000000.0).Pow(0.75) * BigDouble(std::numeric_limits<float>::denorm_min()) *
               BigDouble(3.1415927f);
    }
    std::string GetDisplay() override {
        const BigDouble r = Effect();
        return FormatText(
            "等级{0}\n,花费:{1}龙血\n使银行业务产量倍率变为{2},倍(基于巨龙【研究】1的等级)。另外还使巨龙【研究】1的基础等级增加 {3}.",
            Lv(), Cost(), r, r);
    }
};

// Spellcaster gain and the dragon requirement. With no level and no blood the logarithm is of 0,
// and the research gives 0.
class WIBuyables3 : public DragonResearch {
public:
    WIBuyables3() : DragonResearch(3) {}

protected:
    const BigDouble e10 = BigDouble::Parse("1E10");
    const BigDouble e20 = BigDouble::Parse("1E20");
    const BigDouble e200 = BigDouble::Parse("1E200");
    const BigDouble e120 = BigDouble::Parse("1E120");

    BigDouble GetCost() override {
        // Here the effects of researches 7 and 8 join the level before the steepening, so they
        // also bring the threshold of 15 nearer. Buying those researches therefore makes this one
        // dearer.
        const BigDouble x = Steepened(Lv() + R(7) + R(8), 15);
        return (BigDouble(100).Pow(BigDouble(1.225).Pow(x)) * BigDouble(150000)).Floor();
    }
    BigDouble ComputeEffect() override {
        WIEntity& wi = Wi();
        const BigDouble base = (wi.Level(3) + R(5)) * (wi.knowledge + BigDouble::One);
        // A base below 0.1 would give a negative sum, and a base of 0 minus infinity, neither of
        // which can take the fractional power below. The resulting 0 is what WIEntity::GetRequires
        // tests for before it divides.
        const BigDouble lg = BigDouble::Max(BigDouble(base.Log10() + 1.0), BigDouble::Zero);
        // Both steps together raise lg to the power 350. At level 1 with 9 blood and no research
        // 5, the base is 10 and lg is 2, giving about 2.3E105.
        BigDouble v = lg.Pow(0.35).Pow(1000.0);
        // Without dragons this power is 1 and changes nothing.
        v = v.Pow((wi.points + BigDouble::One).Pow(0.02));
        if (v >= e200) v = (v * e120).Sqrt();
        return v;
    }
    std::string GetDisplay() override {
        const BigDouble r3 = Effect();
        const BigDouble v = r3 * (r3 + BigDouble::One) + BigDouble::One + (Wi().points + BigDouble::One).Pow(0.5);
        const BigDouble w = BigDouble(e10.Log(v + BigDouble::One)).Pow(r3 + BigDouble::One);
        // Shown in the display form as every number is (0.06, not 0.06077489167446023).
        const BigDouble divisor((w + BigDouble::One).Log(e20));
        return FormatText(
            "等级{0}\n,花费:{1}龙血\n使咒师获取量变为 {2}倍，并将龙血获取所需的咒师数值除以{3}(基于龙血和巨龙)。另外使巨龙【研究】1的基础等级增加 {4}，并使巨龙【研究】1 效果的指数增加 {5}.",
            Lv(), Cost(), r3, divisor, Lv(), Lv() / BigDouble(5));
    }
};

// The exponent of the priests' and the towers' effects, and a factor of the temple's research.
class WIBuyables4 : public DragonResearch {
public:
    WIBuyables4() : DragonResearch(4) {}

protected:
    BigDouble GetCost() override {
        const BigDouble x = Steepened(Lv(), 6);
        // The first level costs 10000 × 20000000 = 2E11.
        return (BigDouble(10000).Pow(BigDouble(1.225).Pow(x)) * BigDouble(20000000)).Floor();
    }
    BigDouble ComputeEffect() override {
        const BigDouble l = Lv();
        // Level 0 gives 1, a factor that changes nothing. Level 3 with 4 dragons gives 9 × 5 + 1 =
        // 46.
        return l * l * (Wi().points + BigDouble::One) + BigDouble::One;
    }
    std::string GetDisplay() override {
        return FormatText("等级{0}\n,花费:{1}龙血\n使驱魔的效果和神庙研究速度变为 {2}倍", Lv(), Cost(), Effect());
    }
};

// Added to the levels and exponents of other researches; softened from 10 on.
class WIBuyables5 : public DragonResearch {
public:
    WIBuyables5() : DragonResearch(5) {}

protected:
    const BigDouble scale = BigDouble::Parse("5E10");

    BigDouble GetCost() override {
        const BigDouble x = Steepened(Lv(), 6);
        // The level stands in both the base and the exponent, so this grows faster than the
        // fixed-base powers of researches 1 to 4. At level 0 it is 1, and the cost is 1E6 × 5E10 =
        // 5E16.
        const BigDouble power = (BigDouble(0.05) * x + BigDouble(1.25)).Pow(x);
        return (BigDouble(1000000).Pow(power) * scale).Floor();
    }
    BigDouble ComputeEffect() override {
        const BigDouble l = Lv() + R(6) + R(7) + R(8);
        // At 10 both branches give 10, so the softening starts without a jump. A sum of 40 counts
        // as 20.
        return l >= BigDouble(10) ? (l * BigDouble(10)).Sqrt() : l;
    }
    std::string GetDisplay() override {
        return FormatText("等级{0}\n,花费:{1}龙血\n使巨龙【研究】1的效果的指数和基础等级增加 {2}.", Lv(), Cost(), Effect());
    }
};

class WIBuyables6 : public DragonResearch {
public:
    WIBuyables6() : DragonResearch(6) {}

protected:
    const BigDouble base = BigDouble::Parse("1E11");
    const BigDouble scale = BigDouble::Parse("1E21");

    BigDouble GetCost() override {
        // Research 8's effect counts as extra levels here, before the steepening, and so raises
        // the price. With both at 0 the first level costs 1E11 × 1E21 = 1E32.
        const BigDouble x = Steepened(Lv() + R(8), 6);
        return (base.Pow((BigDouble(0.1) * x + BigDouble(1.3)).Pow(x)) * scale).Floor();
    }
    // The power below 1 makes later levels add less: level 1 gives 1, level 10 about 7.9.
    BigDouble ComputeEffect() override { return Lv().Pow(0.9); }
    std::string GetDisplay() override {
        return FormatText("等级{0}\n,花费:{1}龙血\n使巨龙【研究】1，巨龙【研究】3和巨龙【研究】5的基础等级增加 {2}.", Lv(), Cost(),
                          Effect());
    }
};

class WIBuyables7 : public DragonResearch {
public:
    WIBuyables7() : DragonResearch(7) {}

protected:
    const BigDouble base = BigDouble::Parse("1E20");
    const BigDouble scale = BigDouble::Parse("1E40");

    BigDouble GetCost() override {
        const BigDouble x = Steepened(Lv(), 4);
        // The x / 3 inside the exponent multiplies the price by 1E20^(1/3), about 4.6E6, for each
        // step of x, on top of the growing power. The first level costs 1E20 × 1E40 = 1E60.
        return (base.Pow((BigDouble(0.1) * x + BigDouble(1.3)).Pow(x) + x / BigDouble(3)) * scale).Floor();
    }
    // The factor sits inside the power, so level 4 gives 10^0.9, about 7.9.
    BigDouble ComputeEffect() override { return (BigDouble(2.5) * Lv()).Pow(0.9); }
    std::string GetDisplay() override {
        return FormatText("等级{0}\n,花费:{1}龙血\n使巨龙【研究】1效果的指数、基础等级，巨龙【研究】3的基础等级增加 {2}.", Lv(),
                          Cost(), Effect());
    }
};

class WIBuyables8 : public DragonResearch {
public:
    WIBuyables8() : DragonResearch(8) {}

protected:
    const BigDouble base = BigDouble::Parse("1E50");
    const BigDouble scale = BigDouble::Parse("1E66");

    BigDouble GetCost() override {
        const BigDouble x = Steepened(Lv(), 4);
        // At level 0 the exponent is 1 + 0, so the first level costs 1E50 × 1E66 = 1E116.
        return (base.Pow((BigDouble(0.1) * x + BigDouble(1.5)).Pow(x) + x / BigDouble(3)) * scale).Floor();
    }
    // Besides strengthening researches 1, 2 and 5, this value is read by the costs of researches
    // 2, 3 and 6, so a level here makes those dearer. Level 5 gives 10^0.9, about 7.9.
    BigDouble ComputeEffect() override { return (BigDouble(2) * Lv()).Pow(0.9); }
    std::string GetDisplay() override {
        return FormatText("等级{0}\n,花费:{1}龙血\n使巨龙【研究】1效果的指数，巨龙【研究】1、2、3、5和6的基础等级增加 {2}.", Lv(),
                          Cost(), Effect());
    }
};

// Built on the first call and kept for the rest of the run, so the returned reference stays valid.
const ItemFactoryTable& WIItemFactories() {
    static const ItemFactoryTable table = [] {
        // A copy, so adding the researches leaves the upgrades' own table unchanged. Calling the
        // function also builds that table if needed, whatever order the source files are
        // initialised in.
        ItemFactoryTable t = WIUpgradeFactories();
        t.insert(t.end(), {
                              {"WIBuyables1", &MakeItem<WIBuyables1>},
                              {"WIBuyables2", &MakeItem<WIBuyables2>},
                              {"WIBuyables3", &MakeItem<WIBuyables3>},
                              {"WIBuyables4", &MakeItem<WIBuyables4>},
                              {"WIBuyables5", &MakeItem<WIBuyables5>},
                              {"WIBuyables6", &MakeItem<WIBuyables6>},
                              {"WIBuyables7", &MakeItem<WIBuyables7>},
                              {"WIBuyables8", &MakeItem<WIBuyables8>},
                          });
        return t;
    }();
    return table;
}

}  // namespace idletree
