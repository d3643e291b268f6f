// The 23 gold skills. Every effect is recomputed on read (through the scoped memo) and fetches the
// other layers' factors through the registry at that moment.
#include <initializer_list>
#include <string>

#include "core/BigDouble.h"
#include "core/GlobalCtr.h"
#include "core/ItemCatalog.h"
#include "core/Items.h"
#include "core/NumberText.h"
#include "core/PlayerEntity.h"
#include "layers/bd/BDEntity.h"
#include "layers/bk/BankEntity.h"
#include "layers/em/EMEntity.h"
#include "layers/jx/JXEntity.h"
#include "layers/wi/WIEntity.h"
#include "layers/zf/ZFEntity.h"

namespace idletree {

namespace {

PlayerEntity& Player() { return *GlobalCtr::I().Player; }
ZFEntity& Zf() { return Player().Get<ZFEntity>(Layer::ZF); }
JXEntity& Jx() { return Player().Get<JXEntity>(Layer::JX); }
EMEntity& Em() { return Player().Get<EMEntity>(Layer::EM); }
BankEntity& Bk() { return Player().Get<BankEntity>(Layer::BK); }

// The gold amounts change inside a carried evaluation (see EvalCarry): reads say so.
ZFEntity& GoldAmounts() {
    // The mark goes in before the amounts are handed out, so skills 1 to 4, which read total, best
    // or points through here, have that dependence recorded. Ownership checks go through Zf() and
    // leave no mark.
    EvalScope::NoteVolatile(Volatile::Gold);
    return Zf();
}

bool Owns(int id) { return Zf().HaveUpg(id); }
// Does not ask whether the skill is owned. Skill 11 is the one caller, and it unlocks behind 10, 9
// and so 8, the skill it reads.
BigDouble E(int id) { return Zf().ZFItemPool.at(id)->Effect(); }

// The product of the effects of those skills that are owned.
BigDouble OwnedProduct(std::initializer_list<int> ids) {
    // Each effect multiplied in works out its own product in turn. Every list in these skills
    // names only ids above the asking skill, so the nesting runs out at skill 23; naming a lower
    // id could make two effects call each other without end. With none of the listed skills owned
    // the result is 1.
    ZFEntity& zf = Zf();  // once: this runs for nearly every skill of every read
    BigDouble m = BigDouble::One;
    for (int id : ids) {
        if (zf.HaveUpg(id)) m *= zf.ZFItemPool.at(id)->Effect();
    }
    return m;
}

// Anything below 1 counts as 1, so the logarithm is never negative: 0.2 gives 0, and a caller's "+
// 1" then yields a neutral factor of 1.
double lg(const BigDouble& x) { return BigDouble::Max(x, BigDouble::One).Log10(); }

// Exorcisms strengthen the early skills.
BigDouble W() { return Em().WorkDoneEffect; }

// An upgrade that is not owned gives 1, so callers can multiply by it without asking first.
BigDouble WI(int id) {
    WIEntity& wi = Player().Get<WIEntity>(Layer::WI);
    return wi.HaveUpg(id) ? wi.ItemPool.at(id)->Effect() : BigDouble::One;
}

// An effect of zero or less is replaced by 1; multiplied in as it stands, a zero would wipe out
// the whole effect of the skill that uses it.
BigDouble BD2() {
    const BigDouble e = Player().Get<BDEntity>(Layer::BD).BuyablesPool.at(2)->Effect();
    return e > BigDouble::Zero ? e : BigDouble::One;
}

bool JxOwns(int id) { return Jx().HaveUpg(id); }
// Reads the effect without checking ownership, so callers ask JxOwns first, as RaisedToJx and
// skill 12 do.
BigDouble JxUpg(int id) { return Jx().JXItemPool.at(id)->Effect(); }

// The power covers the whole value passed in, so callers hand over the finished product, with the
// factors of other skills already inside.
BigDouble RaisedToJx(const BigDouble& v, int id) { return JxOwns(id) ? v.Pow(JxUpg(id)) : v; }

// The first business halves the order of magnitude of several skills.
BigDouble SqrtInMode1(const BigDouble& v) { return Bk().banking() == 1 ? v.Pow(0.5) : v; }

BigDouble G() { return GlobalCtr::I().PointRate(); }

// Skill 19 as an exponent: an effect of 100 becomes about 109.6.
BigDouble RaisedByZF19(const BigDouble& v) { return Owns(19) ? v.Pow(1.02) : v; }

// A skill whose effect multiplies something; shown as a factor.
class GoldSkill : public ZFItemInterface {
protected:
    std::string GetEffectDisplay() override { return FormatText("x{0}", Effect()); }
};

// A skill that reshapes another formula; it has no value of its own.
class ShapingSkill : public ZFItemInterface {
protected:
    // Zero would turn a product to nothing, so the ids of these skills must stay out of the
    // OwnedProduct lists. Other formulas ask only whether such a skill is owned.
    BigDouble ComputeEffect() override { return BigDouble::Zero; }
    std::string GetEffectDisplay() override { return ""; }
};

}  // namespace

// The start of the chain, with no unlock condition. Skill 4 counts here directly and again inside
// skills 2 and 3, so a change to it reaches this effect several times over.
class ZF1 : public GoldSkill {
public:
    int id = 1;

protected:
    std::string GetDesc() override { return "根据你的总金币数量提升能量点的收益"; }
    BigDouble GetCost() override { return BigDouble(5); }
    bool GetUnl() override { return true; }
    BigDouble ComputeEffect() override {
        // A total of 495 gives 495 / 5 + 1 = 100, whose logarithm is 2, so the base is 3. With no
        // gold the base is 1.
        const BigDouble base = BigDouble(lg(GoldAmounts().total / BigDouble(5) + BigDouble::One) + 1);
        return RaisedToJx(base * W() * OwnedProduct({2, 4, 8, 12, 16}) * WI(1) * BD2(), 2);
    }
};

class ZF2 : public GoldSkill {
public:
    int id = 2;

protected:
    std::string GetDesc() override { return "根据你的金币最高数量增加【技能】1的效果"; }
    BigDouble GetCost() override { return BigDouble(10); }
    // The second business closes this purchase, and with it the rest of the chain if the skill is
    // not yet owned. Once bought it goes on counting, since OwnedProduct looks at ownership and
    // not at the unlock.
    bool GetUnl() override { return Owns(1) && Bk().banking() != 2; }
    BigDouble ComputeEffect() override {
        const BigDouble base = BigDouble(lg(GoldAmounts().best / BigDouble(2) + BigDouble::One) + 1);
        return base * W() * OwnedProduct({3, 4, 8, 12, 16}) * WI(1) * BD2();
    }
};

class ZF3 : public GoldSkill {
protected:
    std::string GetDesc() override { return "根据你的目前金币数量提升【技能】2的效果"; }
    BigDouble GetCost() override { return BigDouble(15); }
    bool GetUnl() override { return Owns(2); }
    BigDouble ComputeEffect() override {
        // Works from the gold in hand, which BuyUpg reduces, so buying a skill lowers this effect:
        // 99 gold gives a base of 3, and 9 gold left gives 2.
        const BigDouble base = BigDouble(lg(GoldAmounts().points + BigDouble::One) + 1);
        return base * W() * OwnedProduct({4, 8, 12, 16}) * WI(1) * BD2();
    }
};

class ZF4 : public GoldSkill {
protected:
    std::string GetDesc() override { return "根据当前的能量点数量提升【技能】1，2，3的效果"; }
    BigDouble GetCost() override { return BigDouble(30); }
    bool GetUnl() override { return Owns(3); }
    BigDouble ComputeEffect() override {
        // The square root inside the logarithm halves it: a total of 99990 gives 10000, then 100,
        // then 2 + 1 = 3.
        const BigDouble base = BigDouble(lg((GoldAmounts().total / BigDouble(10) + BigDouble::One).Sqrt()) + 1);
        // In the first business the root covers the whole product, including skills 8 and 12,
        // which have already taken the same root in their own effects. Their share here is
        // therefore flattened more than once.
        return SqrtInMode1(RaisedToJx(base * W() * OwnedProduct({5, 8, 12, 16}) * WI(6) * BD2(), 1));
    }
};

class ZF5 : public GoldSkill {
protected:
    std::string GetDesc() override { return "根据当前能量点数提升前一个升级效果"; }
    BigDouble GetCost() override { return BigDouble(100); }
    bool GetUnl() override { return Owns(4); }
    BigDouble ComputeEffect() override {
        GlobalCtr& ctr = GlobalCtr::I();
        // Priced at the energy points now held. If the rule gives 970299 gold, the cube root is
        // 99, and the logarithm of 100 plus 1 makes a base of 3.
        const BigDouble gold = ctr.GetMonsterGold(ctr.Number());
        const BigDouble base = BigDouble((gold.Cbrt() + BigDouble::One).Log10() + 1);
        return base * W() * OwnedProduct({8, 12, 16}) * WI(6) * BD2();
    }
};

// Point generation multiplies by skill 4 while this is owned.
class ZF6 : public ShapingSkill {
protected:
    std::string GetDesc() override { return "【技能】4的效果同时对能量点的收益生效"; }
    BigDouble GetCost() override { return BigDouble(300); }
    bool GetUnl() override { return Owns(5); }
};

class ZF7 : public GoldSkill {
protected:
    std::string GetDesc() override { return "增加怪物被击杀后掉落的金币数量"; }
    BigDouble GetCost() override { return BigDouble(1500); }
    bool GetUnl() override { return Owns(6); }
    // Starts from a flat 8. Skills 12 and 16 are not listed because they arrive through skill 11;
    // listing them would count them twice.
    BigDouble ComputeEffect() override { return BigDouble(8) * W() * OwnedProduct({11}) * WI(6) * BD2(); }
};

class ZF8 : public GoldSkill {
protected:
    std::string GetDesc() override { return "根据神官的最高拥有值，增加【技能】1，2，3，4，5的效果"; }
    BigDouble GetCost() override { return BigDouble(6000); }
    // Besides the chain this needs a milestone of the JX layer, so skills 9 and up wait for that
    // layer too.
    bool GetUnl() override { return Owns(7) && Jx().HaveMilestone(0); }
    BigDouble ComputeEffect() override {
        // A best of 1000 gives 10 / 2 + 1 = 6. W() and WI() take no part from this skill on,
        // except that skill 7 reaches it with its own.
        const BigDouble base = Jx().best.Cbrt() / BigDouble(2) + BigDouble::One;
        return SqrtInMode1(RaisedToJx(base * OwnedProduct({12, 16}) * BD2(), 1));
    }
};

class ZF9 : public GoldSkill {
protected:
    std::string GetDesc() override { return "根据能量点的收益，提升怪物掉落金币"; }
    BigDouble GetCost() override { return BigDouble(500000); }
    bool GetUnl() override { return Owns(8); }
    // A tenth root: a rate of 1023 gives 1024 to the power 0.1, which is 2.
    BigDouble ComputeEffect() override { return (G() + BigDouble::One).Pow(0.1) * OwnedProduct({12, 16}) * BD2(); }
};

// Point generation multiplies once more by skills 4 and 8 while this is owned.
class ZF10 : public ShapingSkill {
protected:
    std::string GetDesc() override { return "【技能】4和8的效果再生效一次"; }
    BigDouble GetCost() override { return BigDouble(20000000); }
    bool GetUnl() override { return Owns(9); }
};

class ZF11 : public GoldSkill {
protected:
    std::string GetDesc() override { return "根据【技能】8的效果，提升【技能】7的效果"; }
    BigDouble GetCost() override { return BigDouble(1.25e9); }
    bool GetUnl() override { return Owns(10); }
    // The fourth root of skill 8, so 16 there becomes 2 here. Skills 12 and 16 are already inside
    // that value and are multiplied in again at full strength.
    BigDouble ComputeEffect() override { return E(8).Pow(0.25) * OwnedProduct({12, 16}) * BD2(); }
};

class ZF12 : public GoldSkill {
protected:
    std::string GetDesc() override { return "根据能量点的收益，提升【技能】1，2，3，4，5，8，9，11的效果"; }
    BigDouble GetCost() override { return BigDouble(3.5e9); }
    bool GetUnl() override { return Owns(11) && Jx().HaveMilestone(1); }
    BigDouble ComputeEffect() override {
        // A rate of 1E31 gives 31 + 1 = 32, and 32 to the power 0.05 is about 1.19. Skill 13
        // doubles that exponent to 0.1, and skills 14 and 15 each multiply it by 4/3, ending near
        // 0.178 and an effect of about 1.85. The order of purchase, 13 then 14 then 15, is kept by
        // their unlocks.
        BigDouble v = BigDouble(lg(G() + BigDouble::One) + 1).Pow(0.05);
        if (Owns(13)) v = v.Pow(2.0);
        if (Owns(14)) v = v * v.Pow(0.3333333);
        if (Owns(15)) v = v * v.Pow(0.3333333);
        // Multiplied in after the three reshaping steps, so neither skill 16 nor the JX upgrade
        // below is raised by them. The square root of the first business still covers both.
        v *= OwnedProduct({16});
        if (JxOwns(1)) v *= JxUpg(1);
        return SqrtInMode1(v);
    }
};

// Skills 13 to 15 act inside skill 12.
class ZF13 : public ShapingSkill {
protected:
    std::string GetDesc() override { return "使【技能】12的效果对它自己也生效（爆炸）"; }
    BigDouble GetCost() override { return BigDouble(4e10); }
    bool GetUnl() override { return Owns(12); }
};

class ZF14 : public ShapingSkill {
protected:
    std::string GetDesc() override { return "使被【技能】13提升后的【技能】12的效果乘以它自己的立方根(太爆炸了)"; }
    BigDouble GetCost() override { return BigDouble(4e12); }
    bool GetUnl() override { return Owns(13); }
};

class ZF15 : public ShapingSkill {
protected:
    std::string GetDesc() override { return "重复一次【技能】14的效果"; }
    BigDouble GetCost() override { return BigDouble(1.25e14); }
    bool GetUnl() override { return Owns(14); }
};

class ZF16 : public GoldSkill {
protected:
    std::string GetDesc() override { return "根据教士的数量，提升【技能】1，2，3，4，5，8，9，11，12的效果"; }
    BigDouble GetCost() override { return BigDouble(2e29); }
    bool GetUnl() override { return Owns(15) && Em().HaveUpg(1); }
    BigDouble ComputeEffect() override {
        const BigDouble base = (Em().points + BigDouble::One).Pow(0.05);
        // Skills 20 to 22 count here directly and again through 17 and 18. With skill 19 owned the
        // power nests as well: the effect of 18 is raised in itself, in 17 and here, to about
        // 1.061 in all.
        return RaisedByZF19(base * OwnedProduct({17, 20, 21, 22}));
    }
};

class ZF17 : public GoldSkill {
protected:
    std::string GetDesc() override { return "根据能量点的收益提升【技能】16的效果"; }
    BigDouble GetCost() override { return BigDouble(4e32); }
    bool GetUnl() override { return Owns(16); }
    BigDouble ComputeEffect() override {
        // A rate of 1E99 gives 99 + 1 = 100, and 100 to the power 0.02 is about 1.096.
        const BigDouble base = BigDouble(lg(G() + BigDouble::One) + 1).Pow(0.02);
        return RaisedByZF19(base * OwnedProduct({18, 20, 21, 22}));
    }
};

class ZF18 : public GoldSkill {
public:
    BigDouble logDiv = BigDouble::Parse("1E100");

protected:
    std::string GetDesc() override { return "根据驱魔数量，提升【技能】17的效果"; }
    BigDouble GetCost() override { return BigDouble(1e46); }
    bool GetUnl() override { return Owns(17); }
    BigDouble ComputeEffect() override {
        // The divisor is the logarithm of logDiv, 100, so it sets how much work adds a whole 1 to
        // the base: WorkDone of 1E50 gives 50 / 100 + 1 = 1.5.
        const BigDouble base = BigDouble(lg(BigDouble::One + Em().WorkDone) / logDiv.Log10() + 1);
        return RaisedByZF19(base * OwnedProduct({20, 21, 22}));
    }
};

// Skills 16 to 18 are raised to 1.02 while this is owned.
class ZF19 : public ShapingSkill {
protected:
    std::string GetDesc() override { return "使【技能】16，17，18的效果变为他们的1.02次方"; }
    BigDouble GetCost() override { return BigDouble(1e50); }
    bool GetUnl() override { return Owns(18); }
};

class ZF20 : public GoldSkill {
public:
    BigDouble logDiv = BigDouble::Parse("1E200");

protected:
    std::string GetDesc() override { return "根据魔鬼数量，提升【技能】16，17，18的效果"; }
    BigDouble GetCost() override { return BigDouble(1e80); }
    // Needs an upgrade of the JX layer as well as skill 19, so the last four skills all wait for
    // it.
    bool GetUnl() override { return Owns(19) && JxOwns(5); }
    BigDouble ComputeEffect() override {
        // ZFEntity::AutoMate adds to WorkUnDone with each skill it buys, so automatic buying also
        // feeds this effect. At 1E100 the base is 100 / 200 + 1 = 1.5.
        const BigDouble base = BigDouble(lg(BigDouble::One + Em().WorkUnDone) / logDiv.Log10() + 1);
        return SqrtInMode1(base * OwnedProduct({23}));
    }
};

class ZF21 : public GoldSkill {
public:
    BigDouble logDiv = BigDouble::Parse("1E200");

protected:
    std::string GetDesc() override { return "根据驱魔数量，提升【技能】16，17，18的效果"; }
    BigDouble GetCost() override { return BigDouble(1e90); }
    bool GetUnl() override { return Owns(20); }
    BigDouble ComputeEffect() override {
        // The same count that drives skill 18, on half the scale: 1E100 gives 2 there and 1.5
        // here.
        const BigDouble base = BigDouble(lg(BigDouble::One + Em().WorkDone) / logDiv.Log10() + 1);
        return base * OwnedProduct({23});
    }
};

class ZF22 : public GoldSkill {
public:
    BigDouble logE300 = BigDouble::Parse("1E300");

protected:
    std::string GetDesc() override { return "根据银行业务的效果，提升【技能】16，12，8，4的效果"; }
    BigDouble GetCost() override { return BigDouble(1e98); }
    bool GetUnl() override { return Owns(21); }
    BigDouble ComputeEffect() override {
        BankEntity& bk = Bk();
        // Only the first effect has 1 added, so a zero there is harmless, while a zero in either
        // of the others makes the whole product zero. The clamp to 1 below then keeps the
        // logarithm at 0 and the base at 1.
        const BigDouble business = (BigDouble::One + bk.BuyablesPool.at(1)->Effect()) * bk.BuyablesPool.at(2)->Effect() *
                                   bk.BuyablesPool.at(3)->Effect();
        // Here the constant is the base of the logarithm, not a divisor: a product of 1E150 gives
        // 0.5 + 1 = 1.5.
        const BigDouble base = BigDouble(BigDouble::Max(business, BigDouble::One).Log(logE300) + 1);
        return base * OwnedProduct({23});
    }
};

class ZF23 : public GoldSkill {
public:
    BigDouble logDiv = BigDouble::Parse("1E200");  // kept with its siblings; the formula needs none

protected:
    std::string GetDesc() override { return "根据当前银行的数量，提升【技能】20，21，22的效果"; }
    BigDouble GetCost() override { return BigDouble(1e110); }
    bool GetUnl() override { return Owns(22); }
    // Asks for no other skill, which is what ends the nested products. Bank points of 1E500 give a
    // factor of 10.
    BigDouble ComputeEffect() override { return (Bk().points + BigDouble::One).Pow(0.002); }
};

const ItemFactoryTable& ZFItemFactories() {
    // Built once, on the first call. The keys are the "ZF" prefix that ZFEntity::Init passes,
    // followed by the id; a further skill needs an entry here, a higher count in Init and a longer
    // loop in AutoMate.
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
