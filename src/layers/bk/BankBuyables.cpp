// The nine bank businesses. Businesses 1 to 8 are switches: pressing one starts it (the banking
// mode takes its value and its penalty applies), pressing it again ends it and deposits what it
// measured when that beats the old deposit. Business 9 deposits the banks themselves. Every press
// forces a bank reset, which is the businesses' only price.
#include <string>

#include "core/BigDouble.h"
#include "core/GlobalCtr.h"
#include "core/ItemCatalog.h"
#include "core/Items.h"
#include "core/NumberText.h"
#include "core/PlayerEntity.h"
#include "layers/bk/BankEntity.h"
#include "layers/em/EMEntity.h"
#include "layers/jx/JXEntity.h"
#include "layers/sp/SPEntity.h"
#include "layers/tg/TGEntity.h"
#include "layers/wi/WIEntity.h"

namespace idletree {

namespace {

PlayerEntity& Player() { return *GlobalCtr::I().Player; }
BankEntity& Bk() { return Player().Get<BankEntity>(Layer::BK); }

constexpr const char* kCancelFirst = "请在激活此项业务之前先取消正在进行中的业务。";
// Every press of a business resets the bank: a switch's second press stops it, so the question
// says what any press does.
constexpr const char* kResetQuestion = "这项业务会重置所有低于银行的领域的进度，并且会重新开始爬塔。\n确定要继续吗？";

// Business k's multiplier, 1 while it has no deposit entry (the business's Effect says so).
BigDouble E(int k) { return Bk().BuyablesPool.at(k)->Effect(); }

// Above c, the excess only counts by its square root.
BigDouble Cap(const BigDouble& v, const BigDouble& c) { return v >= c ? (v * c).Sqrt() : v; }

bool JxMilestone10() { return Player().Get(Layer::JX).HaveMilestone(10); }

// The factors the early businesses share.
BigDouble Times25() {
    PlayerEntity& player = Player();
    return player.Get(Layer::MG).HaveMilestone(0) && player.Get(Layer::JX).HaveMilestone(9) ? BigDouble(25)
                                                                                            : BigDouble::One;
}

bool HasJx10() { return Player().Get(Layer::JX).HaveUpg(10); }
BigDouble Jx10() { return Player().Get<JXEntity>(Layer::JX).JXItemPool.at(10)->Effect(); }

BigDouble Wi7() {
    auto& wi = Player().Get<WIEntity>(Layer::WI);
    return wi.HaveUpg(7) ? wi.ItemPool.at(7)->Effect() : BigDouble::One;
}

// The cap a business reaches before its growth slows, raised by spell 14.
BigDouble CapWithSp14(const BigDouble& cap) {
    auto& sp = Player().Get<SPEntity>(Layer::SP);
    return sp.Level(14) > BigDouble::Zero ? cap * sp.BuyablesPool.at(14)->Effect() : cap;
}

BigDouble RootSp12() {
    auto& sp = Player().Get<SPEntity>(Layer::SP);
    if (sp.Level(12) <= BigDouble::Zero) return BigDouble::One;
    const BigDouble e = sp.BuyablesPool.at(12)->Effect();
    return e > BigDouble::Zero ? e.Sqrt() : BigDouble::One;
}

// Once business 9 has an entry (from the first bank build on), the best-banks gates are gone.
bool Reached(int bestNeeded) {
    BankEntity& bk = Bk();
    return bk.best >= BigDouble(bestNeeded) || (bk.HaveBuyables(9) && bk.Deposit(9) >= BigDouble::Zero);
}

struct BusinessTexts {
    const char* title;
    const char* stock;
    const char* cancel;
    const char* unit;
    const char* activation;
};

// A switch business. Each class gives its id, its mode, the best banks it needs, its texts and
// what it measures.
class Business : public BuyablesBase {
public:
    Business(int id, int mode, int bestNeeded, BusinessTexts texts)
        : id(id), mode(mode), bestNeeded(bestNeeded), texts(texts) {}

    void Buy() override {
        BankEntity& bk = Bk();
        if (bk.banking() == mode) bk.BuyablesLevelList[id] = BigDouble::Max(Measured(), bk.Deposit(id));
        bk.Setbanking(bk.banking() == mode ? 0 : mode);
        // Every business starts its clock and its speed from nothing, even one switched on
        // before a tick has seen the last one end.
        bk.bankTime = BigDouble::Zero;
        bk.speed = BigDouble::Zero;
        AfterSwitch();
        Player().DoReset(Layer::BK, true);
    }
    std::string ResetQuestion() override { return kResetQuestion; }

protected:
    const int id;
    const int mode;
    const int bestNeeded;
    const BusinessTexts texts;
    std::string sb;

    // What a cancel deposits.
    virtual BigDouble Measured() = 0;
    virtual void AfterSwitch() {}
    virtual bool ShowsEffect() { return true; }
    // The multiplier once the business has an entry.
    virtual BigDouble Formula(const BigDouble& d) = 0;

    std::string GetTitle() override { return texts.title; }
    BigDouble GetCost() override { return BigDouble::Zero; }
    bool GetCanAfford() override {
        const int m = Bk().banking();
        return Reached(bestNeeded) && (m == 0 || m == mode);
    }
    BigDouble ComputeEffect() override {
        BankEntity& bk = Bk();
        return bk.HaveBuyables(id) ? Formula(bk.Deposit(id)) : BigDouble::One;
    }
    std::string GetDisplay() override {
        BankEntity& bk = Bk();
        sb.clear();
        if (!CanAfford()) {
            sb += bk.banking() > 0 ? std::string(kCancelFirst)
                                   : FormatText("至少建造{0}个银行后才可以开始使用此项业务。", bestNeeded);
            return sb;
        }
        // Showing an available business starts its multiplier.
        if (!bk.HaveBuyables(id)) bk.BuyablesLevelList[id] = BigDouble::Zero;
        const BigDouble d = bk.Deposit(id);
        sb += FormatText("您拥有{0}", d);
        sb += texts.stock;
        if (ShowsEffect()) sb += FormatText("{0}倍.\n", Effect());
        sb += "此项业务目前";
        if (bk.banking() == mode) {
            sb += "已激活。\n";
            sb += texts.cancel;
            sb += FormatText("{0}", BigDouble::Max(Measured() - d, BigDouble::Zero));
            sb += texts.unit;
        } else {
            sb += "未激活。\n";
            sb += texts.activation;
        }
        return sb;
    }
};

BigDouble Gold() { return Player().Gold(); }
BigDouble Generation() { return GlobalCtr::I().PointRate(); }

}  // namespace

class BankBuyables1 : public Business {
public:
    BankBuyables1()
        : Business(1, 1, 2,
                   {"金币业务", "金币存款，\n因此能量点产量变为了", "点击此处以取消此项业务并存入 ", "金币。",
                    "点击此处以激活此项业务，激活后会降低能量点产量、怪物掉落金币、神官的效果、驱魔的效果和银行效"
                    "果，将它们变为原来的平方根。 "}) {}
    BigDouble e9 = BigDouble::Parse("1E9");

protected:
    BigDouble Measured() override { return Gold(); }
    BigDouble Formula(const BigDouble& d) override {
        static const BigDouble e15 = BigDouble::Parse("1E15");
        BigDouble v = Cap((d + BigDouble::One).Pow(0.2), e9);
        v = v * E(4) * E(5) * E(6) * E(7) * Times25();
        if (HasJx10()) v *= Jx10();
        v *= Wi7();
        return Cap(v, CapWithSp14(e15)) * RootSp12();
    }
    bool GetUnl() override { return true; }
};

class BankBuyables2 : public Business {
public:
    BankBuyables2()
        : Business(2, 2, 4,
                   {"双金币业务", "金币存款，\n因此能量点产量变为了", "点击此处以取消此项业务并存入 ", "金币。",
                    "点击此处以激活此项业务，激活后，能量点产能变为原来的平方根。且金币【技能】只能进行第一个升级 "}) {}
    BigDouble e9 = BigDouble::Parse("1E9");

protected:
    BigDouble Measured() override { return Gold(); }
    BigDouble Formula(const BigDouble& d) override {
        static const BigDouble e15 = BigDouble::Parse("1E15");
        BigDouble v = Cap((d + BigDouble::One).Pow(0.2), e9);
        v = v * E(4) * E(5) * E(6) * E(7) * Times25();
        if (HasJx10()) v = v.Pow(Jx10());
        v *= Wi7();
        return Cap(v, CapWithSp14(e15)) * RootSp12();
    }
    bool GetUnl() override { return true; }
};

class BankBuyables3 : public Business {
public:
    BankBuyables3()
        : Business(3, 3, 6,
                   {"时间业务", "时间存款，\n因此能量点产量变为了", "点击此处以取消此项业务并存入 ", "时间。",
                    "点击此处以激活此项业务，激活后，银行的负面效果将同时触发。此处存入的是能量点的收益 "}) {}
    BigDouble e9 = BigDouble::Parse("1E9");  // held like its siblings; this formula needs none

protected:
    BigDouble Measured() override { return Generation(); }
    BigDouble Formula(const BigDouble& d) override {
        static const BigDouble e15 = BigDouble::Parse("1E15");
        BigDouble v = Cap((BigDouble(2) * d + BigDouble::One).Pow(0.2), BigDouble(100000));
        v = v * E(4) * E(6) * E(7) * Times25();
        if (HasJx10()) v = v.Pow(Jx10());
        v *= Wi7();
        return Cap(v, CapWithSp14(e15)) * RootSp12();
    }
    bool GetUnl() override { return true; }
};

class BankBuyables4 : public Business {
public:
    BankBuyables4()
        : Business(4, 4, 12,
                   {"怪物掉落金币业务", "【怪物掉落金币】存款，\n因此能量点，金币，时间业务变为了",
                    "点击此处以取消此项业务并存入 ", "【怪物掉落金币】。",
                    "点击此处以激活此项业务，激活后，能量点产量，怪物掉落金币变为原来的十次方根。此处存入的是“当前怪"
                    "物被击杀掉落的金币数量” "}) {}
    BigDouble e10 = BigDouble::Parse("1E10");

protected:
    BigDouble Measured() override { return GlobalCtr::I().GetMonsterGold(); }
    BigDouble Formula(const BigDouble& d) override {
        const BigDouble v = (BigDouble(2.5) * d + BigDouble::One).Pow(0.25) * E(5) * E(6) * E(7);
        return Cap(v, CapWithSp14(e10)) * RootSp12();
    }
    bool GetUnl() override { return JxMilestone10(); }
};

class BankBuyables5 : public Business {
public:
    BankBuyables5()
        : Business(5, 8, 15,
                   {"能量点产能业务", "【能量点产能】存款，\n因此能量点，金币，怪物掉落金币业务变为了",
                    "点击此处以取消此项业务并存入 ", "【能量点产能】。",
                    "点击此处以激活此项业务，激活后，能量点产能变为【当前金币数的十分之一次方减1】，(反正会降低很多就"
                    "是了)。此处存入的是您的每秒能量点产能 "}) {}
    BigDouble e5 = BigDouble::Parse("1E5");

protected:
    BigDouble Measured() override { return Generation(); }
    BigDouble Formula(const BigDouble& d) override {
        const BigDouble v = (BigDouble(2.5) * d + BigDouble::One).Pow(0.25) * E(6) * E(7);
        return Cap(v, CapWithSp14(e5)) * RootSp12();
    }
    bool GetUnl() override { return JxMilestone10(); }
};

class BankBuyables6 : public Business {
public:
    BankBuyables6()
        : Business(6, 15, 19,
                   {"驱魔业务", "【驱魔量】存款，\n因此能量点，金币，时间，怪物掉落巨额金币和能量点产能业务变为了",
                    "点击此处以取消此项业务并存入 ", "【驱魔量]。",
                    "点击此处以激活此项业务，激活后之前业务的所有负面效果全部生效，您的已驱除和未驱除的魔鬼数量也将被"
                    "重置。此处存入的是目前驱魔数量。 "}) {}
    BigDouble e5 = BigDouble::Parse("1E5");

protected:
    BigDouble Measured() override { return Player().Get<EMEntity>(Layer::EM).WorkDone; }
    // Both switches start the exorcisms over, after the cancel has measured them.
    void AfterSwitch() override {
        auto& em = Player().Get<EMEntity>(Layer::EM);
        em.WorkDone = BigDouble::Zero;
        em.WorkUnDone = BigDouble::Zero;
    }
    BigDouble Formula(const BigDouble& d) override {
        const BigDouble v = (BigDouble(2.5) * d + BigDouble::One).Pow(0.25) * E(7);
        return Cap(v, CapWithSp14(e5)) * RootSp12();
    }
    bool GetUnl() override { return JxMilestone10(); }
};

class BankBuyables7 : public Business {
public:
    BankBuyables7()
        : Business(7, 16, 60,
                   {"速度业务", "已存入的速度，\n因此银行效果变为了", "点击此处以取消此项业务并获得 ", "已存入的速度。",
                    "点击此处以激活此项业务，激活后能量点产量将随着时间衰减。您同时每秒失去目前的99.999%能量点。如果"
                    "您的每秒能量点产量大于1e10，您就可以获得速度。 "}) {}
    BigDouble e9 = BigDouble::Parse("1E9");  // held like its siblings; this formula needs none

protected:
    BigDouble Measured() override { return Bk().speed; }
    BigDouble Formula(const BigDouble& d) override { return (d + BigDouble::One).Pow(0.3) * RootSp12(); }
    bool GetUnl() override { return Player().Get<TGEntity>(Layer::TG).DoneChalls(3); }
};

// Its deposit is kept but gives nothing.
class BankBuyables8 : public Business {
public:
    BankBuyables8()
        : Business(8, 19, 80,
                   {"产量业务", "已存入的产量，\n", "点击此处以取消此项业务并获得 ", "已存入的速度。",
                    "点击此处以激活此项业务，激活后，速度业务和时间业务的负面效果将同时触发。 "}) {}
    BigDouble e9 = BigDouble::Parse("1E9");  // held like its siblings; this formula needs none

protected:
    BigDouble Measured() override { return Bk().speed; }
    bool ShowsEffect() override { return false; }
    BigDouble Formula(const BigDouble&) override { return BigDouble::One; }
    bool GetUnl() override { return Player().Get<TGEntity>(Layer::TG).DoneChalls(3); }
};

// Not a switch: deposits the banks and leaves any running business alone.
class BankBuyables9 : public BuyablesBase {
public:
    BigDouble e9 = BigDouble::Parse("1E9");  // held like its siblings; this formula needs none

    void Buy() override {
        BankEntity& bk = Bk();
        bk.BuyablesLevelList[9] = BigDouble::Max(bk.points, bk.Deposit(9));
        bk.points = BigDouble::Zero;
        Player().DoReset(Layer::BK, true);
    }
    std::string ResetQuestion() override { return kResetQuestion; }

protected:
    std::string sb;

    std::string GetTitle() override { return "银行的银行业务"; }
    BigDouble GetCost() override { return BigDouble::Zero; }
    BigDouble ComputeEffect() override { return (Bk().Deposit(9) + BigDouble::One).Pow(0.5); }
    bool GetUnl() override { return Player().Get(Layer::WI).HaveUpg(8); }
    bool GetCanAfford() override { return Reached(125); }
    std::string GetDisplay() override {
        BankEntity& bk = Bk();
        sb.clear();
        if (!CanAfford()) {
            sb += bk.banking() <= 0 ? "至少建造125个银行后才可以开始使用此项业务。" : kCancelFirst;
            return sb;
        }
        if (!bk.HaveBuyables(9)) bk.BuyablesLevelList[9] = BigDouble::Zero;
        const BigDouble d = bk.Deposit(9);
        sb += FormatText("您拥有{0}已存入的银行，\n因此银行效果变为了{1}倍.\n", d, Effect());
        sb += FormatText(
            "它会重置目前的银行，然后使银行业务变得更快。它不会重置银行业务，也不会存入其他东西。点击此处以获得{0}已存入"
            "的智慧。",
            BigDouble::Max(bk.points - d, BigDouble::Zero));
        return sb;
    }
};

const ItemFactoryTable& BKItemFactories() {
    static const ItemFactoryTable table = {
        {"BankBuyables1", &MakeItem<BankBuyables1>},
        {"BankBuyables2", &MakeItem<BankBuyables2>},
        {"BankBuyables3", &MakeItem<BankBuyables3>},
        {"BankBuyables4", &MakeItem<BankBuyables4>},
        {"BankBuyables5", &MakeItem<BankBuyables5>},
        {"BankBuyables6", &MakeItem<BankBuyables6>},
        {"BankBuyables7", &MakeItem<BankBuyables7>},
        {"BankBuyables8", &MakeItem<BankBuyables8>},
        {"BankBuyables9", &MakeItem<BankBuyables9>},
    };
    return table;
}

}  // namespace idletree
