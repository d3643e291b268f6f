// The temple's seven technologies. One is researched at a time: starting one resets the layers
// below the temples, and a running one gains a level each time its progress covers the cost.
#include <string>

#include "core/BigDouble.h"
#include "core/GlobalCtr.h"
#include "core/ItemCatalog.h"
#include "core/Items.h"
#include "core/NumberText.h"
#include "core/PlayerEntity.h"
#include "layers/bd/BDEntity.h"

namespace idletree {

namespace {

PlayerEntity& Player() { return *GlobalCtr::I().Player; }
BDEntity& Bd() { return Player().Get<BDEntity>(Layer::BD); }

constexpr const char* kOneAtATime = "您同时只能研究一项科技";

// How a technology's cost grows: the level is squared past each of two steps.
struct CostCurve {
    double stepA;
    double stepB;
    double base;
    double scale;
};

struct ResearchTexts {
    const char* title;
    const char* start;     // {0} level, {1} effect or hint, {2} cost
    const char* progress;  // also {2} progress, {3} cost, {4} percent, {5} time left
};

class Research : public BuyablesBase {
public:
    // mgMilestone: the magic-tower milestone that also unlocks it; -1 for none.
    Research(int key, CostCurve curve, double mult, int mgMilestone, ResearchTexts texts)
        : key(key), curve(curve), mult(mult), mgMilestone(mgMilestone), texts(texts) {}

    void Buy() override {
        BDEntity& bd = Bd();
        if (bd.building == key) {
            bd.building = 0;  // stopped; the next tick drops the progress
            return;
        }
        bd.building = key;
        // A research starts from nothing, even right after another was stopped or switched.
        bd.progress = BigDouble::Zero;
        Player().DoReset(Layer::BD, true);
    }
    // Starting one resets; stopping the running one does not.
    std::string ResetQuestion() override {
        if (Bd().building == key) return {};
        return FormatText("开始{0}会重置所有低于该层领域的进度，并且会重新开始爬塔。\n确定要开始吗？", Title());
    }

protected:
    const int key;
    const CostCurve curve;
    const double mult;
    const int mgMilestone;
    const ResearchTexts texts;

    BigDouble Lv() const { return Bd().Level(key); }

    // What {1} shows; the effect unless the technology only unlocks things.
    virtual std::string Hint(bool /*running*/) { return NumberText(Effect()); }

    std::string GetTitle() override { return texts.title; }

    BigDouble GetCost() override {
        BigDouble x = Lv();
        if (x >= BigDouble(curve.stepA)) x = x * x / BigDouble(curve.stepA);
        if (x >= BigDouble(curve.stepB)) x = x * x / BigDouble(curve.stepB);
        return BigDouble(curve.base).Pow(x) * BigDouble(curve.scale);
    }

    BigDouble ComputeEffect() override { return BigDouble(mult).Pow(Lv()); }

    bool GetUnl() override {
        if (Bd().points < BigDouble::One) return false;
        return mgMilestone < 0 || Player().Get(Layer::MG).HaveMilestone(mgMilestone);
    }

    bool GetCanAfford() override {
        const int running = Bd().building;
        return running == 0 || running == key;
    }

    std::string GetDisplay() override {
        if (!CanAfford()) return kOneAtATime;
        BDEntity& bd = Bd();
        const BigDouble level = Lv();
        const BigDouble cost = Cost();
        if (bd.building != key) return FormatText(texts.start, level, Hint(false), cost);
        const BigDouble speed = bd.Effect();
        const std::string left = speed <= BigDouble::Zero ? std::string("永不") : NumberText((cost - bd.progress) / speed);
        return FormatText(texts.progress, level, Hint(true), bd.progress, cost, bd.progress / cost * BigDouble(100),
                          left);
    }
};

constexpr CostCurve Steps25And15(double base, double scale) { return {25, 15, base, scale}; }
constexpr CostCurve Steps8And5(double base, double scale) { return {8, 5, base, scale}; }

}  // namespace

// Speeds up finding devils and exorcising them.
class BDBuyables1 : public Research {
public:
    BDBuyables1()
        : Research(1, Steps25And15(2, 1000), 1.2, -1,
                   {"神圣教义",
                    "您拥有{0}【神圣教义】,寻找魔鬼和驱魔的速度变为了:{1}倍。\n需要进度:{2}.\n点击此处开始研究",
                    "您拥有{0}【神圣教义】,寻找魔鬼和驱魔的速度变为了:{1}倍。\n进度：{2}/{3}({4}%).\n预计完成时间：{5}"
                    "\n点击此处停止研究，现有进度将消失.\n"}) {}
};

// Strengthens gold skills 1 to 11.
class BDBuyables2 : public Research {
public:
    BDBuyables2()
        : Research(2, Steps25And15(1.5, 800), 1.2, -1,
                   {"炼金术", "您拥有{0}炼金术,因此金币【技能】1~11变为了:{1}倍。\n需要进度:{2}.\n点击此处开始研究",
                    "您拥有{0}炼金术,因此金币【技能】1~11变为了:{1}倍。\n进度：{2}/{3}({4}%).\n预计完成时间：{5}\n"
                    "点击此处停止研究，现有进度将消失.\n"}) {}
};

// Opens the spellcasters, then one spell after another.
class BDBuyables3 : public Research {
public:
    BDBuyables3()
        : Research(3, Steps8And5(3.5, 8000), 1.25, 2,
                   {"咒术专精", "您拥有{0}【咒术专精】,{1}。\n需要进度:{2}.\n点击此处开始研究",
                    "您拥有{0}【咒术专精】,{1}。\n进度：{2}/{3}({4}%).\n预计完成时间：{5}\n点击此处停止研究，现有进度将"
                    "消失.\n"}) {}

protected:
    std::string Hint(bool) override {
        const BigDouble level = Lv();
        if (level < BigDouble::One) return "研究完成后解锁咒师";
        if (level < BigDouble(7)) return "研究完成后可解锁另一个咒师【研究】";
        return "研究完成后可以使咒术变强";
    }
};

// Opens the tombs, then one challenge after another.
class BDBuyables4 : public Research {
public:
    BDBuyables4()
        : Research(4, Steps8And5(3.5, 60000), 1.25, 3,
                   {"死灵术", "您拥有{0}【死灵术】,{1}。\n需要进度:{2}.\n点击此处开始研究",
                    "您拥有{0}【死灵术】,{1}。\n进度：{2}/{3}({4}%).\n预计完成时间：{5}\n点击此处停止研究，现有进度将消失"
                    ".\n"}) {}

protected:
    std::string Hint(bool) override {
        const BigDouble level = Lv();
        if (level < BigDouble::One) return "研究完成后可解锁陵墓。";
        if (level < BigDouble(6)) return "研究完成后可解锁另一个陵墓【挑战】。";
        return "研究完成后可以使陵墓【挑战】给予的奖励变得更多。";
    }
};

// Speeds up the temples' own research.
class BDBuyables5 : public Research {
public:
    BDBuyables5()
        : Research(5, Steps25And15(1.6, 120000), 1.2, 4,
                   {"神祇信仰",
                    "您拥有{0}【神祇信仰】，因此神庙的研究速度变为了:{1}倍。\n需要进度:{2}.\n点击此处开始研究",
                    "您拥有{0}【神祇信仰】，因此神庙的研究速度变为了:{1}倍。\n进度：{2}/{3}({4}%).\n预计完成时间：{5}\n"
                    "点击此处停止研究，现有进度将消失.\n"}) {}
};

// Gates the mercenaries; not offered in this game, so only a saved level counts.
class BDBuyables6 : public Research {
public:
    BDBuyables6()
        : Research(6, Steps25And15(2, 250000000), 1.2, -1,
                   {"佣兵营地", "您拥有{0}佣兵营地,{1}倍。\n需要进度:{2}.\n点击此处开始研究",
                    "您拥有{0}佣兵营地,{1}。\n进度：{2}/{3}({4}%).\n预计完成时间：{5}\n点击此处停止研究，现有进度将消失."
                    "\n"}) {}

protected:
    std::string Hint(bool running) override {
        if (Lv() >= BigDouble::One) return {};
        return running ? "研究另外一个功能" : "解锁另外一个功能";
    }
    bool GetUnl() override { return false; }
};

// Opens the dragons.
class BDBuyables7 : public Research {
public:
    BDBuyables7()
        : Research(7, Steps25And15(2, 1000000000), 1.2, 7,
                   {"龙族研究", "您拥有{0}【龙族研究】,{1}。\n需要进度:{2}.\n点击此处开始研究",
                    "您拥有{0}【龙族研究】,{1}。\n进度：{2}/{3}({4}%).\n预计完成时间：{5}\n点击此处停止研究，现有进度将消"
                    "失.\n"}) {}

protected:
    std::string Hint(bool) override {
        if (Lv() >= BigDouble::One) return {};
        return "研究完成后可解锁巨龙";
    }
};

const ItemFactoryTable& BDItemFactories() {
    static const ItemFactoryTable table = {
        {"BDBuyables1", &MakeItem<BDBuyables1>}, {"BDBuyables2", &MakeItem<BDBuyables2>},
        {"BDBuyables3", &MakeItem<BDBuyables3>}, {"BDBuyables4", &MakeItem<BDBuyables4>},
        {"BDBuyables5", &MakeItem<BDBuyables5>}, {"BDBuyables6", &MakeItem<BDBuyables6>},
        {"BDBuyables7", &MakeItem<BDBuyables7>},
    };
    return table;
}

}  // namespace idletree
