// The tomb layer's seven milestones, two buyables and six challenges.
#include <string>

#include "core/BigDouble.h"
#include "core/GlobalCtr.h"
#include "core/ItemCatalog.h"
#include "core/Items.h"
#include "layers/bd/BDEntity.h"
#include "layers/tg/TGEntity.h"

namespace idletree {

namespace {

// Looked up on each call, so the items hold no pointer to the entity.
TGEntity& TG() { return GlobalCtr::I().Player->Get<TGEntity>(Layer::TG); }

// The level of the temple's necromancy research, which offers challenges 2 to 6.
BigDouble NecromancyLevel() { return GlobalCtr::I().Player->Get<BDEntity>(Layer::BD).Level(4); }

// Reached by the most tombs ever held, bought with the tombs held now.
class TombMilestone : public MillstonItemBase {
public:
    // One number serves as both threshold and price. The seven prices add up to 150 tombs, since
    // each purchase spends its own: 2 + 3 + 4 + 6 + 15 + 40 + 80.
    explicit TombMilestone(double requirement) : requirement_(requirement) {}

protected:
    BigDouble GetRequirementDesc() override { return requirement_; }
    // Reached and affordable can differ: with a best of 6 and 4 tombs left, the milestone at 6 is
    // reached but cannot be bought. Neither says whether it is owned; that is HaveMilestone.
    bool GetDone() override { return TG().best >= requirement_; }

private:
    const BigDouble requirement_;
};

// The queue's buyables are kept for the saved levels; nothing offers them.
class QueueBuyable : public BuyablesBase {
public:
    // Being affordable at cost 0 has no consequence, because buying does nothing.
    void Buy() override {}

protected:
    BigDouble GetCost() override { return BigDouble::Zero; }
    BigDouble ComputeEffect() override { return BigDouble::Zero; }
    bool GetUnl() override { return false; }
    bool GetCanAfford() override { return true; }
};

// Completed challenges 4 and 6 strengthen the first two rewards.
BigDouble BoostOfLaterChallenges() {
    // Starts at 1 so that the result is a plain factor when neither is completed. With a best of 8
    // tombs challenge 4 gives sqrt(9) = 3, and with necromancy level 3 challenge 6 gives sqrt(4) =
    // 2; both together give 6.
    TGEntity& tg = TG();
    BigDouble m = BigDouble::One;
    if (tg.DoneChalls(4)) m *= tg.ChallsPool.at(4)->Effect();
    if (tg.DoneChalls(6)) m *= tg.ChallsPool.at(6)->Effect();
    return m;
}

// log_base(E + 1) + 1 of the energy points, times the later challenges' boost.
BigDouble EnergyReward(const BigDouble& base) {
    // The added 1 keeps the logarithm defined at zero energy, where the reward is 1 times the
    // boost. With 1E50 energy and base 1E25 the logarithm is 2, so the reward is 3, or 18 with a
    // boost of 6.
    const BigDouble energy = GlobalCtr::I().Number() + BigDouble::One;
    return (BigDouble(energy.Log(base)) + BigDouble::One) * BoostOfLaterChallenges();
}

}  // namespace

// Id 0, the first one BuyMeilston offers. TGEntity::AutoMate acts on the autoAutoToggles flag and
// does not ask for this milestone itself.
class TGMilestonItem0 : public TombMilestone {
public:
    TGMilestonItem0() : TombMilestone(2) {}

protected:
    std::string GetEffectDesc() override {
        return "You can automate previous automation toggles, automatically toggle autobuying coin upgrades and "
               "autobuying workfinder rebuyable upgrades on when you unlock them and keep auto hiring workfinder off "
               "until you have 7 workers and it will also automatically be turned on.";
    }
};

// Offered once id 0 is owned. As 2 tombs went on that one, both together take 5.
class TGMilestonItem1 : public TombMilestone {
public:
    TGMilestonItem1() : TombMilestone(3) {}

protected:
    std::string GetEffectDesc() override { return "解锁秘籍：“自动购买神官的技能”."; }
};

class TGMilestonItem2 : public TombMilestone {
public:
    TGMilestonItem2() : TombMilestone(4) {}

protected:
    std::string GetEffectDesc() override { return "解锁秘籍：“自动购买教士【技能】”"; }
};

// Owning it lets a TG reset pay several tombs at once.
class TGMilestonItem3 : public TombMilestone {
public:
    TGMilestonItem3() : TombMilestone(6) {}

protected:
    std::string GetEffectDesc() override { return "批量探索【挑战】."; }
};

// Having 15 tombs is not enough on its own: ids 0 to 3 must be owned first, because purchases
// follow the id order.
class TGMilestonItem4 : public TombMilestone {
public:
    TGMilestonItem4() : TombMilestone(15) {}

protected:
    std::string GetEffectDesc() override { return "你可以自动释放法术"; }
};

class TGMilestonItem5 : public TombMilestone {
public:
    TGMilestonItem5() : TombMilestone(40) {}

protected:
    std::string GetEffectDesc() override { return "You can automate buying spell rebuyables."; }
};

// Owning it stops TG, SO and MG resets from clearing the lower layers.
class TGMilestonItem6 : public TombMilestone {
public:
    TGMilestonItem6() : TombMilestone(80) {}

protected:
    std::string GetEffectDesc() override {
        return "Unlock The Queue, which lets you plan out which tiles for soldiers to conquer them automatically. Also "
               "recruiting soldiers, hiring managers, and exploring territories no longer resets anything.";
    }
};

class TGBuyables1 : public QueueBuyable {
protected:
    std::string GetTitle() override { return "Update the queue"; }
    std::string GetDisplay() override { return {}; }
};

class TGBuyables2 : public QueueBuyable {
protected:
    std::string GetTitle() override { return "Change strategy"; }
    std::string GetDisplay() override { return "You can get more strategies by geting more honor"; }
};

// Completed, it speeds up the temple's research by the energy points.
class Challs1 : public ChallsBase {
    // The goal is the cube of the logarithm base, so energy right at the goal gives a logarithm of
    // 3 and a reward of 4 before the boost. Challenge 2 has the same ratio.
    const BigDouble goal = BigDouble::Parse("1E75");
    const BigDouble logBase = BigDouble::Parse("1E25");

protected:
    std::string GetTitle() override { return "勇者的试炼"; }
    std::string GetDesc() override { return "怪物掉落金币和能量点产量变为原来的平方根."; }
    std::string GetReward() override { return "根据能量点，使神庙的研究速度变得更快."; }
    BigDouble ComputeEffect() override { return EnergyReward(logBase); }
    std::string GetEffectDisplay() override { return "x"; }
    BigDouble GetGoal() override { return goal; }
    // Depends on the best tomb count, unlike the other five challenges, which ask for the
    // necromancy level. Giving up a challenge clears that count and hides this card until the next
    // tomb.
    bool GetUnl() override { return TG().best >= BigDouble::One; }
};

// Completed, it speeds up the clerics' devils and exorcisms by the energy points.
class Challs2 : public ChallsBase {
    const BigDouble goal = BigDouble::Parse("1E150");
    const BigDouble logBase = BigDouble::Parse("1E50");

protected:
    std::string GetTitle() override { return "教士罢工了"; }
    std::string GetDesc() override { return "无法使用教士."; }
    std::string GetReward() override { return "根据能量点数量，使寻找魔鬼和驱魔的速度变得更快"; }
    BigDouble ComputeEffect() override {
        // Held in a local so that the value tested is the value returned. The fallback of 1 leaves
        // a rate that is multiplied by it unchanged.
        const BigDouble v = EnergyReward(logBase);
        // An infinite boost is dropped rather than carried into the clerics' rates.
        return v.IsInfinity() ? BigDouble::One : v;
    }
    std::string GetEffectDisplay() override { return "x"; }
    BigDouble GetGoal() override { return goal; }
    // From here on challenge k needs necromancy level k, so each level offers one more.
    bool GetUnl() override { return NecromancyLevel() >= BigDouble(2); }
};

// Completed, it offers two more bank businesses.
class Challs3 : public ChallsBase {
    const BigDouble goal = BigDouble::Parse("1E260");

protected:
    std::string GetTitle() override { return "金融危机"; }
    std::string GetDesc() override { return "银行和教士都不能用了."; }
    std::string GetReward() override { return "新增银行业务."; }
    // The reward is an unlock, not a factor. This 0 must not be multiplied into anything; ask
    // DoneChalls(3) instead.
    BigDouble ComputeEffect() override { return BigDouble::Zero; }
    std::string GetEffectDisplay() override { return {}; }
    BigDouble GetGoal() override { return goal; }
    bool GetUnl() override { return NecromancyLevel() >= BigDouble(3); }
};

// Its effect reaches the game through BoostOfLaterChallenges, so completing it raises the rewards
// of challenges 1 and 2 together.
class Challs4 : public ChallsBase {
    const BigDouble goal = BigDouble::Parse("1E50");

protected:
    std::string GetTitle() override { return "从头再来"; }
    std::string GetDesc() override { return "仅开启低级领域。"; }
    std::string GetReward() override { return "根据陵墓的最大数量提升前两个挑战的奖励."; }
    // The added 1 keeps the factor at 1 or more, even after a reset has set best to 0.
    BigDouble ComputeEffect() override { return (TG().best + BigDouble::One).Sqrt(); }
    std::string GetEffectDisplay() override { return "x"; }
    BigDouble GetGoal() override { return goal; }
    bool GetUnl() override { return NecromancyLevel() >= BigDouble(4); }
};

// While it runs, the bank is held in business 3. EndForcedBusiness knows this pairing by number,
// so a change to either number must be made there too.
class Challs5 : public ChallsBase {
    const BigDouble goal = BigDouble(1500000);

protected:
    std::string GetTitle() override { return "花不掉的金币"; }
    std::string GetDesc() override { return "“从头再来”和“时间业务”的负面效果同时触发"; }
    std::string GetReward() override { return "解锁更多咒师的【研究】"; }
    // As with challenge 3, the reward is an unlock and has no factor behind it.
    BigDouble ComputeEffect() override { return BigDouble::Zero; }
    std::string GetEffectDisplay() override { return {}; }
    BigDouble GetGoal() override { return goal; }
    bool GetUnl() override { return NecromancyLevel() >= BigDouble(5); }
};

// Paired with bank business 4 in EndForcedBusiness. Once completed, it multiplies with challenge
// 4's effect instead of replacing it.
class Challs6 : public ChallsBase {
    const BigDouble goal = BigDouble(5000000);

protected:
    std::string GetTitle() override { return "无力的多元"; }
    std::string GetDesc() override { return "“从头开始” 和 “怪物掉落金币业务” 的负面效果同时触发."; }
    std::string GetReward() override { return "根据【死灵术】数量提升前两个挑战的奖励."; }
    // Follows the current research level, so it grows after completion: level 6, where the
    // challenge appears, gives about 2.65, and level 8 gives 3.
    BigDouble ComputeEffect() override { return (NecromancyLevel() + BigDouble::One).Sqrt(); }
    std::string GetEffectDisplay() override { return "x"; }
    BigDouble GetGoal() override { return goal; }
    bool GetUnl() override { return NecromancyLevel() >= BigDouble(6); }
};

// Each key is a prefix from TGEntity::Init followed by the item's number. A new item needs an
// entry here and a higher count there.
const ItemFactoryTable& TGItemFactories() {
    // Built once, on the first call, and kept until the program ends, so callers may hold on to
    // the reference.
    static const ItemFactoryTable table = {
        {"TGMilestonItem0", &MakeItem<TGMilestonItem0>}, {"TGMilestonItem1", &MakeItem<TGMilestonItem1>},
        {"TGMilestonItem2", &MakeItem<TGMilestonItem2>}, {"TGMilestonItem3", &MakeItem<TGMilestonItem3>},
        {"TGMilestonItem4", &MakeItem<TGMilestonItem4>}, {"TGMilestonItem5", &MakeItem<TGMilestonItem5>},
        {"TGMilestonItem6", &MakeItem<TGMilestonItem6>},
        {"TGBuyables1", &MakeItem<TGBuyables1>},         {"TGBuyables2", &MakeItem<TGBuyables2>},
        {"Challs1", &MakeItem<Challs1>},                 {"Challs2", &MakeItem<Challs2>},
        {"Challs3", &MakeItem<Challs3>},                 {"Challs4", &MakeItem<Challs4>},
        {"Challs5", &MakeItem<Challs5>},                 {"Challs6", &MakeItem<Challs6>},
    };
    return table;
}

}  // namespace idletree
