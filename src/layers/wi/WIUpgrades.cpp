// The forty dragon upgrades, bought with dragons. Owned upgrades feed the gold skills, the
// exorcisms, the bank, the spellcasters' gain and the dragon layer itself; placeholders are never
// offered. Upgrades 24, 29 and 34 strengthen one another in a chain; each link reads the one
// before it without that link's own factor, so the chain always ends.
#include <array>
#include <string>
#include <string_view>

#include "core/BigDouble.h"
#include "core/EvalScope.h"
#include "core/ItemCatalog.h"
#include "core/Items.h"
#include "core/NumberText.h"
#include "layers/bd/BDEntity.h"
#include "layers/wi/WIEntity.h"
#include "layers/wi/WIFormulas.h"

namespace idletree {

namespace {

using wi::RootCap;
using wi::Wi;

BigDouble K() { return Wi().knowledge; }
BigDouble D() { return Wi().points; }
bool U40() { return Wi().HaveUpg(40); }
BigDouble B7() { return GlobalCtr::I().Player->Get<BDEntity>(Layer::BD).Level(7); }

BigDouble P(std::string_view text) { return BigDouble::Parse(text); }

// Square-root caps applied one after the other.
template <std::size_t N>
BigDouble SqrtCaps(BigDouble v, const std::array<BigDouble, N>& caps) {
    for (const BigDouble& c : caps) v = RootCap(v, c, c, 2);
    return v;
}

class WIUpgrade : public ZFItemInterface {
public:
    WIUpgrade(std::string_view desc, std::string_view cost, bool offered, std::string_view display)
        : desc_(desc), cost_(P(cost)), offered_(offered), display_(display) {}

protected:
    std::string GetDesc() override { return std::string(desc_); }
    BigDouble GetCost() override { return cost_; }
    bool GetUnl() override { return offered_ && Wi().unl; }
    BigDouble ComputeEffect() override { return BigDouble::Zero; }
    std::string GetEffectDisplay() override { return display_.empty() ? std::string() : FormatText(display_, Effect()); }

private:
    std::string_view desc_;
    BigDouble cost_;
    bool offered_;
    std::string_view display_;
};

// K^2.25 + 1 under four square-root caps: upgrades 1, 6 and 7.
class BloodPowerUpgrade : public WIUpgrade {
public:
    BloodPowerUpgrade(std::string_view desc, std::string_view cost, std::array<BigDouble, 4> caps)
        : WIUpgrade(desc, cost, true, "x{0}"), caps_(caps) {}

protected:
    BigDouble ComputeEffect() override { return SqrtCaps(K().Pow(2.25) + BigDouble::One, caps_); }

private:
    std::array<BigDouble, 4> caps_;
};

// The caps upgrades 29 and 34 share.
BigDouble ChainCaps(BigDouble v) {
    static const BigDouble e10 = P("1E10"), e20 = P("1E20"), e40 = P("1E40"), e80 = P("1E80"), e160 = P("1E160"),
                           e320 = P("1E320");
    v = RootCap(v, e160, e320, 3);
    v = RootCap(v, e80, e160, 3);
    v = RootCap(v, e40, e40, 2);
    v = RootCap(v, e20, e20, 2);
    v = RootCap(v, e10, BigDouble(120), 2);
    v = RootCap(v, BigDouble(100000), BigDouble(100000), 2);
    return v;
}

}  // namespace

class WIUpgrades1 : public BloodPowerUpgrade {
public:
    WIUpgrades1() : BloodPowerUpgrade("龙血会提升金币【技能】1，2，3的效果.", "1", {P("1E80"), P("1E160"), P("1E240"), P("1E320")}) {}
};

class WIUpgrades2 : public WIUpgrade {
public:
    WIUpgrades2() : WIUpgrade("龙血提升驱魔的效果.", "100", true, "x{0}") {}

protected:
    const std::array<BigDouble, 4> caps{P("1E10"), P("1E20"), P("1E30"), P("1E40")};
    BigDouble ComputeEffect() override { return SqrtCaps(K().Pow(0.25) + BigDouble::One, caps); }
};

class WIUpgrades3 : public WIUpgrade {
public:
    WIUpgrades3() : WIUpgrade("占位符", "1", false, "x{0}") {}

protected:
    BigDouble ComputeEffect() override { return BigDouble::One; }
};

class WIUpgrades4 : public WIUpgrade {
public:
    WIUpgrades4() : WIUpgrade("降低“画符”的升级花费.", "25000", true, "") {}
};

class WIUpgrades5 : public WIUpgrade {
public:
    WIUpgrades5() : WIUpgrade("根据【龙族研究】的数量增强“定向法术增强”的效果.", "50000", true, "^{0}") {}

protected:
    BigDouble ComputeEffect() override { return B7().Sqrt() / BigDouble(5) + BigDouble::One; }
};

class WIUpgrades6 : public BloodPowerUpgrade {
public:
    WIUpgrades6() : BloodPowerUpgrade("龙血会提升金币【技能】4，5，6，7的效果.", "100", {P("1E15"), P("1E30"), P("1E45"), P("1E60")}) {}
};

class WIUpgrades7 : public BloodPowerUpgrade {
public:
    WIUpgrades7()
        : BloodPowerUpgrade("龙血会提升“能量点业务”“金币业务”“时间业务”的效果", "3000", {P("1E25"), P("1E50"), P("1E75"), P("1E100")}) {}
};

class WIUpgrades8 : public WIUpgrade {
public:
    WIUpgrades8() : WIUpgrade("解锁一项新的银行业务.", "10000", true, "") {}
};

class WIUpgrades9 : public WIUpgrade {
public:
    WIUpgrades9() : WIUpgrade("提升咒师的获取量", "25000", true, "") {}
};

class WIUpgrades10 : public WIUpgrade {
public:
    WIUpgrades10() : WIUpgrade("降低“时间延长”的升级花费.", "25000", true, "") {}
};

class WIUpgrades11 : public WIUpgrade {
public:
    WIUpgrades11() : WIUpgrade("占位符", "1", false, "") {}
};

class WIUpgrades12 : public WIUpgrade {
public:
    WIUpgrades12() : WIUpgrade("占位符", "1", false, "") {}
};

class WIUpgrades13 : public WIUpgrade {
public:
    WIUpgrades13() : WIUpgrade("占位符", "1", false, "") {}
};

class WIUpgrades14 : public WIUpgrade {
public:
    WIUpgrades14() : WIUpgrade("占位符", "1", false, "") {}
};

// Never offered, but the dragon requirement still divides by it while owned.
class WIUpgrades15 : public WIUpgrade {
public:
    WIUpgrades15() : WIUpgrade("占位符", "1", false, "÷{0}") {}

protected:
    BigDouble ComputeEffect() override { return BigDouble::One; }
};

class WIUpgrades16 : public WIUpgrade {
public:
    WIUpgrades16() : WIUpgrade("龙血可以提升魔咒的效果", "1E25", true, "+{0}") {}

protected:
    const BigDouble e10 = P("1E10");
    const std::array<BigDouble, 3> caps{BigDouble(600), BigDouble(3600), BigDouble(36000)};
    BigDouble ComputeEffect() override {
        // Below 1 blood the logarithm's base nears 1 and the value grows without bound (not a
        // number at none): such blood counts as 1.
        const BigDouble k = BigDouble::Max(K(), BigDouble::One);
        return SqrtCaps((k.Pow(0.08) * BigDouble(e10.Log(k + BigDouble::One))).Pow(0.85), caps);
    }
};

class WIUpgrades17 : public WIUpgrade {
public:
    WIUpgrades17() : WIUpgrade("占位符", "1", false, "") {}
};

// Divides the dragon requirement: blood raised to ever larger powers, then held back hard.
class WIUpgrades18 : public WIUpgrade {
public:
    WIUpgrades18() : WIUpgrade("龙血可以减少巨龙的需求.", "1E10", true, "÷{0}") {}

protected:
    const BigDouble e10 = P("1E10");
    const std::array<BigDouble, 8> caps{P("1E800"), P("1E650"), P("1E500"), P("1E400"),
                                        P("1E300"), P("1E200"), P("1E150"), P("1E100")};
    const BigDouble e1000 = P("1E1000"), e1200 = P("1E1200"), e1500 = P("1E1500"), e2000 = P("1E2000");
    const BigDouble e2400 = P("1E2400"), e4500 = P("1E4500"), e6000 = P("1E6000");

    BigDouble ComputeEffect() override {
        const BigDouble k = K();
        // Blood of 1 or less: the powers' product of logarithms would divide the requirement
        // without bound as blood nears none (and by no number at none), where just above 1 it
        // divides by almost nothing. Such blood divides by nothing.
        if (!(k > BigDouble::One)) return BigDouble::One;
        BigDouble v = k.Pow(0.01);
        v = v.Pow(k.Log(2.0));
        v = v.Pow(k.Log10());
        v = v.Pow(e10.Log(k));
        if (U40()) {
            const BigDouble d = D();
            const BigDouble t = BigDouble::Min(d / BigDouble(10), BigDouble(1.2));
            v = v.Pow(d.Pow(t + BigDouble::One) + BigDouble::One);
        }
        v = RootCap(v, e2000, e6000, 4);
        v = RootCap(v, e1500, e4500, 4);
        v = RootCap(v, e1200, e2400, 3);
        v = RootCap(v, e1000, e2000, 3);
        return SqrtCaps(v, caps);
    }
};

class WIUpgrades19 : public WIUpgrade {
public:
    WIUpgrades19() : WIUpgrade("解锁一个新的法术.", "150000", true, "") {}
};

// A factor of the spellcasters' gain.
class WIUpgrades20 : public WIUpgrade {
public:
    WIUpgrades20() : WIUpgrade("龙血会提升咒师的获取量", "100000", true, "x{0}") {}

protected:
    BigDouble ComputeEffect() override {
        const BigDouble k = K();
        // Blood of 1 or less would make the factor a loss, down to minus infinity at none.
        if (!(k > BigDouble::One)) return BigDouble::One;
        const BigDouble base = k.Pow(0.25);
        const BigDouble power = base.Pow(k + BigDouble::One);
        // The power leaves the number range once blood passes about 1E18, while its logarithm,
        // (K + 1) · log100(K^0.25), is still an ordinary number: taken that way the gain stays
        // finite instead of turning the spellcasters (and everything after them) infinite.
        // (K + 1 itself passes the doubles' range long before the logarithm would.)
        BigDouble e = power.IsInfinity() && base.IsFinite() && base > BigDouble::Zero
                          ? (k + BigDouble::One) * BigDouble(base.Log(100.0)) + BigDouble::One
                          : BigDouble(power.Log(100.0) + 1.0);
        if (U40()) e = e.Pow(0.35);
        return e;
    }
};

class WIUpgrades21 : public WIUpgrade {
public:
    WIUpgrades21() : WIUpgrade("再解锁一个特殊的法术.", "1E80", true, "") {}
};

class WIUpgrades22 : public WIUpgrade {
public:
    WIUpgrades22() : WIUpgrade("占位符.", "1", false, "") {}
};

class WIUpgrades23 : public WIUpgrade {
public:
    WIUpgrades23() : WIUpgrade("占位符.", "1", false, "") {}
};

// A factor of dragon blood per second, itself strengthened by upgrade 29.
class WIUpgrades24 : public WIUpgrade {
public:
    WIUpgrades24() : WIUpgrade("龙血会增加龙血的产能", "2500000", true, "x{0}") {}

    // The effect without upgrade 29's factor: what upgrade 29 is built from.
    BigDouble EffectWithout29() { return EvalScope::Memo(m_withoutMemo, [this] { return Compute(false); }); }

protected:
    const BigDouble e20 = P("1E20"), e40 = P("1E40"), e80 = P("1E80"), e100 = P("1E100"), e160 = P("1E160");
    MemoCell m_withoutMemo;

    BigDouble ComputeEffect() override { return Compute(true); }

    BigDouble Compute(bool with29) {
        WIEntity& wi = Wi();
        const BigDouble k = K();
        const BigDouble b = k.Pow(0.4).Pow(k + BigDouble::One);
        // Blood of 1 or less gives a base of 1 or less, whose logarithm would make the factor
        // infinite, negative or not a number, and blood with it: such blood adds nothing.
        BigDouble e = b > BigDouble::One ? BigDouble(e100.Log(b) + 1.0) : BigDouble::One;
        if (with29 && wi.HaveUpg(29)) e *= wi.ItemPool.at(29)->Effect();
        if (U40()) e = e.Pow(0.2);
        e = RootCap(e, e160, e160, 3);
        e = RootCap(e, e80, e80, 3);
        e = RootCap(e, e40, e40, 2);
        e = RootCap(e, e20, e20, 2);
        return e;
    }
};

class WIUpgrades25 : public WIUpgrade {
public:
    WIUpgrades25() : WIUpgrade("占位符", "1", false, "") {}
};

class WIUpgrades26 : public WIUpgrade {
public:
    WIUpgrades26() : WIUpgrade("再解锁一个特殊的法术.", "1E116", true, "") {}
};

class WIUpgrades27 : public WIUpgrade {
public:
    WIUpgrades27() : WIUpgrade("占位符.", "0", false, "") {}
};

class WIUpgrades28 : public WIUpgrade {
public:
    WIUpgrades28() : WIUpgrade("占位符.", "0", false, "") {}
};

// Upgrade 24 applied to itself: built from 24's effect without this factor, strengthened by 34.
class WIUpgrades29 : public WIUpgrade {
public:
    WIUpgrades29() : WIUpgrade("之前的升级效果对自己生效.", "1E11", true, "x{0}") {}

    // The effect without upgrade 34's factor: what upgrade 34 is built from.
    BigDouble EffectWithout34() { return EvalScope::Memo(m_withoutMemo, [this] { return Compute(false); }); }

protected:
    MemoCell m_withoutMemo;

    BigDouble ComputeEffect() override { return Compute(true); }

    BigDouble Compute(bool with34) {
        WIEntity& wi = Wi();
        ZFItemInterface* item = wi.ItemPool.at(24).get();
        auto* u24 = dynamic_cast<WIUpgrades24*>(item);
        const BigDouble from24 = u24 != nullptr ? u24->EffectWithout29() : item->Effect();
        BigDouble v = from24.Pow(0.2) + BigDouble::One;
        if (with34 && wi.HaveUpg(34)) v *= wi.ItemPool.at(34)->Effect();
        return ChainCaps(v);
    }
};

class WIUpgrades30 : public WIUpgrade {
public:
    WIUpgrades30() : WIUpgrade("【龙族研究】会增加龙血的获取量", "1E18", true, "x{0}") {}

protected:
    BigDouble ComputeEffect() override { return B7() + BigDouble::One; }
};

class WIUpgrades31 : public WIUpgrade {
public:
    WIUpgrades31() : WIUpgrade("占位符", "1", false, "") {}
};

class WIUpgrades32 : public WIUpgrade {
public:
    WIUpgrades32() : WIUpgrade("占位符.", "1", false, "") {}
};

class WIUpgrades33 : public WIUpgrade {
public:
    WIUpgrades33() : WIUpgrade("占位符.", "1", false, "") {}
};

// Upgrade 29 one step further: built from 29's effect without this factor, under 29's caps.
class WIUpgrades34 : public WIUpgrade {
public:
    WIUpgrades34() : WIUpgrade("提升前面的升级项的升级效果.", "1E21", true, "x{0}") {}

protected:
    BigDouble ComputeEffect() override {
        ZFItemInterface* item = Wi().ItemPool.at(29).get();
        auto* u29 = dynamic_cast<WIUpgrades29*>(item);
        const BigDouble from29 = u29 != nullptr ? u29->EffectWithout34() : item->Effect();
        return ChainCaps(from29.Pow(0.2) + BigDouble::One);
    }
};

// Spellcasters divide the dragon requirement, each threshold halving what lies beyond it.
class WIUpgrades35 : public WIUpgrade {
public:
    WIUpgrades35() : WIUpgrade("咒师可以降低巨龙的需求.", "1E30", true, "÷{0}") {
        for (std::size_t n = 0; n < thresholds.size(); ++n) thresholds[n] = P("1E" + std::to_string(1 + 5 * n) + "00");
    }

protected:
    std::array<BigDouble, 6> thresholds;

    BigDouble ComputeEffect() override {
        BigDouble v = GlobalCtr::I().Player->Get(Layer::SP).points + BigDouble::One;
        v = SqrtCaps(v, thresholds);
        if (U40()) v = v.Pow(10.0);
        return v;
    }
};

class WIUpgrades36 : public WIUpgrade {
public:
    WIUpgrades36() : WIUpgrade("新功能解锁了.", "25", true, "") {}
};

class WIUpgrades37 : public WIUpgrade {
public:
    WIUpgrades37() : WIUpgrade("占位符", "1", false, "") {}
};

class WIUpgrades38 : public WIUpgrade {
public:
    WIUpgrades38() : WIUpgrade("占位符.", "1", false, "") {}
};

class WIUpgrades39 : public WIUpgrade {
public:
    WIUpgrades39() : WIUpgrade("占位符", "1", false, "") {}
};

// Opens the researches' second stage: changes the layer's base, exponent, production and
// requirement, and upgrades 18, 20, 24 and 35.
class WIUpgrades40 : public WIUpgrade {
public:
    WIUpgrades40() : WIUpgrade("解锁巨龙的【研究】", "21", true, "") {}
};

const ItemFactoryTable& WIUpgradeFactories() {
    static const ItemFactoryTable table = {
        {"WIUpgrades1", &MakeItem<WIUpgrades1>}, {"WIUpgrades2", &MakeItem<WIUpgrades2>},
        {"WIUpgrades3", &MakeItem<WIUpgrades3>}, {"WIUpgrades4", &MakeItem<WIUpgrades4>},
        {"WIUpgrades5", &MakeItem<WIUpgrades5>}, {"WIUpgrades6", &MakeItem<WIUpgrades6>},
        {"WIUpgrades7", &MakeItem<WIUpgrades7>}, {"WIUpgrades8", &MakeItem<WIUpgrades8>},
        {"WIUpgrades9", &MakeItem<WIUpgrades9>}, {"WIUpgrades10", &MakeItem<WIUpgrades10>},
        {"WIUpgrades11", &MakeItem<WIUpgrades11>}, {"WIUpgrades12", &MakeItem<WIUpgrades12>},
        {"WIUpgrades13", &MakeItem<WIUpgrades13>}, {"WIUpgrades14", &MakeItem<WIUpgrades14>},
        {"WIUpgrades15", &MakeItem<WIUpgrades15>}, {"WIUpgrades16", &MakeItem<WIUpgrades16>},
        {"WIUpgrades17", &MakeItem<WIUpgrades17>}, {"WIUpgrades18", &MakeItem<WIUpgrades18>},
        {"WIUpgrades19", &MakeItem<WIUpgrades19>}, {"WIUpgrades20", &MakeItem<WIUpgrades20>},
        {"WIUpgrades21", &MakeItem<WIUpgrades21>}, {"WIUpgrades22", &MakeItem<WIUpgrades22>},
        {"WIUpgrades23", &MakeItem<WIUpgrades23>}, {"WIUpgrades24", &MakeItem<WIUpgrades24>},
        {"WIUpgrades25", &MakeItem<WIUpgrades25>}, {"WIUpgrades26", &MakeItem<WIUpgrades26>},
        {"WIUpgrades27", &MakeItem<WIUpgrades27>}, {"WIUpgrades28", &MakeItem<WIUpgrades28>},
        {"WIUpgrades29", &MakeItem<WIUpgrades29>}, {"WIUpgrades30", &MakeItem<WIUpgrades30>},
        {"WIUpgrades31", &MakeItem<WIUpgrades31>}, {"WIUpgrades32", &MakeItem<WIUpgrades32>},
        {"WIUpgrades33", &MakeItem<WIUpgrades33>}, {"WIUpgrades34", &MakeItem<WIUpgrades34>},
        {"WIUpgrades35", &MakeItem<WIUpgrades35>}, {"WIUpgrades36", &MakeItem<WIUpgrades36>},
        {"WIUpgrades37", &MakeItem<WIUpgrades37>}, {"WIUpgrades38", &MakeItem<WIUpgrades38>},
        {"WIUpgrades39", &MakeItem<WIUpgrades39>}, {"WIUpgrades40", &MakeItem<WIUpgrades40>},
    };
    return table;
}

}  // namespace idletree
