// The dragon layer's forty upgrades and eight dragon researches.
//
// Research 3 feeds the spellcasters' gain from the start, so its effect is real now, together
// with the effects of researches 5 to 8 that it reads. Everything else (costs, texts, the other
// effects) arrives with the layer's own rules; until then those items are neutral placeholders
// that are never offered.
#include "core/BigDouble.h"
#include "core/GlobalCtr.h"
#include "core/ItemCatalog.h"
#include "core/NeutralItems.h"
#include "layers/wi/WIEntity.h"

namespace idletree {

namespace {

WIEntity& WI() { return GlobalCtr::I().Player->Get<WIEntity>(Layer::WI); }

BigDouble ResearchEffect(int k) { return WI().BuyablesPool.at(k)->Effect(); }

}  // namespace

class WIUpgrades1 : public NeutralUpgrade {};
class WIUpgrades2 : public NeutralUpgrade {};
class WIUpgrades3 : public NeutralUpgrade {};
class WIUpgrades4 : public NeutralUpgrade {};
class WIUpgrades5 : public NeutralUpgrade {};
class WIUpgrades6 : public NeutralUpgrade {};
class WIUpgrades7 : public NeutralUpgrade {};
class WIUpgrades8 : public NeutralUpgrade {};
class WIUpgrades9 : public NeutralUpgrade {};
class WIUpgrades10 : public NeutralUpgrade {};
class WIUpgrades11 : public NeutralUpgrade {};
class WIUpgrades12 : public NeutralUpgrade {};
class WIUpgrades13 : public NeutralUpgrade {};
class WIUpgrades14 : public NeutralUpgrade {};
class WIUpgrades15 : public NeutralUpgrade {};
class WIUpgrades16 : public NeutralUpgrade {};
class WIUpgrades17 : public NeutralUpgrade {};
class WIUpgrades18 : public NeutralUpgrade {};
class WIUpgrades19 : public NeutralUpgrade {};
class WIUpgrades20 : public NeutralUpgrade {};
class WIUpgrades21 : public NeutralUpgrade {};
class WIUpgrades22 : public NeutralUpgrade {};
class WIUpgrades23 : public NeutralUpgrade {};
class WIUpgrades24 : public NeutralUpgrade {};
class WIUpgrades25 : public NeutralUpgrade {};
class WIUpgrades26 : public NeutralUpgrade {};
class WIUpgrades27 : public NeutralUpgrade {};
class WIUpgrades28 : public NeutralUpgrade {};
class WIUpgrades29 : public NeutralUpgrade {};
class WIUpgrades30 : public NeutralUpgrade {};
class WIUpgrades31 : public NeutralUpgrade {};
class WIUpgrades32 : public NeutralUpgrade {};
class WIUpgrades33 : public NeutralUpgrade {};
class WIUpgrades34 : public NeutralUpgrade {};
class WIUpgrades35 : public NeutralUpgrade {};
class WIUpgrades36 : public NeutralUpgrade {};
class WIUpgrades37 : public NeutralUpgrade {};
class WIUpgrades38 : public NeutralUpgrade {};
class WIUpgrades39 : public NeutralUpgrade {};
class WIUpgrades40 : public NeutralUpgrade {};

class WIBuyables1 : public NeutralBuyable {};
class WIBuyables2 : public NeutralBuyable {};

// Spellcaster gain and the dragon requirement. With no level and no blood the logarithm is of 0,
// and the research gives 0.
class WIBuyables3 : public NeutralBuyable {
    const BigDouble e200 = BigDouble::Parse("1E200");
    const BigDouble e120 = BigDouble::Parse("1E120");

protected:
    BigDouble ComputeEffect() override {
        WIEntity& wi = WI();
        const BigDouble base = (wi.Level(3) + ResearchEffect(5)) * (wi.knowledge + BigDouble::One);
        const BigDouble lg = BigDouble::Max(BigDouble(base.Log10() + 1.0), BigDouble::Zero);
        BigDouble v = lg.Pow(0.35).Pow(1000.0);
        v = v.Pow((wi.points + BigDouble::One).Pow(0.02));
        if (v >= e200) v = (v * e120).Sqrt();
        return v;
    }
};

class WIBuyables4 : public NeutralBuyable {};

// Added to the levels and exponents of other researches; softened from 10 on.
class WIBuyables5 : public NeutralBuyable {
protected:
    BigDouble ComputeEffect() override {
        const BigDouble l = WI().Level(5) + ResearchEffect(6) + ResearchEffect(7) + ResearchEffect(8);
        return l >= BigDouble(10) ? (l * BigDouble(10)).Sqrt() : l;
    }
};

class WIBuyables6 : public NeutralBuyable {
protected:
    BigDouble ComputeEffect() override { return WI().Level(6).Pow(0.9); }
};

class WIBuyables7 : public NeutralBuyable {
protected:
    BigDouble ComputeEffect() override { return (BigDouble(2.5) * WI().Level(7)).Pow(0.9); }
};

class WIBuyables8 : public NeutralBuyable {
protected:
    BigDouble ComputeEffect() override { return (BigDouble(2) * WI().Level(8)).Pow(0.9); }
};

const ItemFactoryTable& WIItemFactories() {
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
        {"WIBuyables1", &MakeItem<WIBuyables1>}, {"WIBuyables2", &MakeItem<WIBuyables2>},
        {"WIBuyables3", &MakeItem<WIBuyables3>}, {"WIBuyables4", &MakeItem<WIBuyables4>},
        {"WIBuyables5", &MakeItem<WIBuyables5>}, {"WIBuyables6", &MakeItem<WIBuyables6>},
        {"WIBuyables7", &MakeItem<WIBuyables7>}, {"WIBuyables8", &MakeItem<WIBuyables8>},
    };
    return table;
}

}  // namespace idletree
