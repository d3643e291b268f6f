// The tomb layer's seven milestones, two buyables and six challenges.
//
// The challenges are complete apart from the effects that are formulas, since every reset checks
// the running challenge's goal. The milestones and buyables arrive with the layer's
// own rules; until then they are neutral placeholders that are never offered.
#include <string>

#include "core/BigDouble.h"
#include "core/GlobalCtr.h"
#include "core/ItemCatalog.h"
#include "core/NeutralItems.h"
#include "layers/bd/BDEntity.h"
#include "layers/tg/TGEntity.h"

namespace idletree {

namespace {

TGEntity& TG() { return GlobalCtr::I().Player->Get<TGEntity>(Layer::TG); }

// The level of the temple's necromancy research, which offers challenges 2 to 6.
BigDouble NecromancyLevel() { return GlobalCtr::I().Player->Get<BDEntity>(Layer::BD).Level(4); }

}  // namespace

class TGMilestonItem0 : public NeutralMilestone {};
class TGMilestonItem1 : public NeutralMilestone {};
class TGMilestonItem2 : public NeutralMilestone {};
class TGMilestonItem3 : public NeutralMilestone {};
class TGMilestonItem4 : public NeutralMilestone {};
class TGMilestonItem5 : public NeutralMilestone {};
class TGMilestonItem6 : public NeutralMilestone {};

class TGBuyables1 : public NeutralBuyable {};
class TGBuyables2 : public NeutralBuyable {};

class Challs1 : public ChallsBase {
    const BigDouble goal = BigDouble::Parse("1E75");

protected:
    std::string GetTitle() override { return "勇者的试炼"; }
    std::string GetDesc() override { return "怪物掉落金币和能量点产量变为原来的平方根."; }
    std::string GetReward() override { return "根据能量点，使神庙的研究速度变得更快."; }
    BigDouble ComputeEffect() override {
        // Formula arrives with the layer's own rules; a new game's value until then.
        return BigDouble::One;
    }
    std::string GetEffectDisplay() override { return "x"; }
    BigDouble GetGoal() override { return goal; }
    bool GetUnl() override { return TG().best >= BigDouble::One; }
};

class Challs2 : public ChallsBase {
    const BigDouble goal = BigDouble::Parse("1E150");

protected:
    std::string GetTitle() override { return "教士罢工了"; }
    std::string GetDesc() override { return "无法使用教士."; }
    std::string GetReward() override { return "根据能量点数量，使寻找魔鬼和驱魔的速度变得更快"; }
    BigDouble ComputeEffect() override {
        // Formula arrives with the layer's own rules; a new game's value until then.
        return BigDouble::One;
    }
    std::string GetEffectDisplay() override { return "x"; }
    BigDouble GetGoal() override { return goal; }
    bool GetUnl() override { return NecromancyLevel() >= BigDouble(2); }
};

class Challs3 : public ChallsBase {
    const BigDouble goal = BigDouble::Parse("1E260");

protected:
    std::string GetTitle() override { return "金融危机"; }
    std::string GetDesc() override { return "银行和教士都不能用了."; }
    std::string GetReward() override { return "新增银行业务."; }
    BigDouble ComputeEffect() override { return BigDouble::Zero; }
    std::string GetEffectDisplay() override { return {}; }
    BigDouble GetGoal() override { return goal; }
    bool GetUnl() override { return NecromancyLevel() >= BigDouble(3); }
};

class Challs4 : public ChallsBase {
    const BigDouble goal = BigDouble::Parse("1E50");

protected:
    std::string GetTitle() override { return "从头再来"; }
    std::string GetDesc() override { return "仅开启低级领域。"; }
    std::string GetReward() override { return "根据陵墓的最大数量提升前两个挑战的奖励."; }
    BigDouble ComputeEffect() override {
        // Formula arrives with the layer's own rules; a new game's value until then.
        return BigDouble::One;
    }
    std::string GetEffectDisplay() override { return "x"; }
    BigDouble GetGoal() override { return goal; }
    bool GetUnl() override { return NecromancyLevel() >= BigDouble(4); }
};

class Challs5 : public ChallsBase {
    const BigDouble goal = BigDouble(1500000);

protected:
    std::string GetTitle() override { return "花不掉的金币"; }
    std::string GetDesc() override { return "“从头再来”和“时间业务”的负面效果同时触发"; }
    std::string GetReward() override { return "解锁更多咒师的【研究】"; }
    BigDouble ComputeEffect() override { return BigDouble::Zero; }
    std::string GetEffectDisplay() override { return {}; }
    BigDouble GetGoal() override { return goal; }
    bool GetUnl() override { return NecromancyLevel() >= BigDouble(5); }
};

class Challs6 : public ChallsBase {
    const BigDouble goal = BigDouble(5000000);

protected:
    std::string GetTitle() override { return "无力的多元"; }
    std::string GetDesc() override { return "“从头开始” 和 “怪物掉落金币业务” 的负面效果同时触发."; }
    std::string GetReward() override { return "根据【死灵术】数量提升前两个挑战的奖励."; }
    BigDouble ComputeEffect() override {
        // Formula arrives with the layer's own rules; a new game's value until then.
        return BigDouble::One;
    }
    std::string GetEffectDisplay() override { return "x"; }
    BigDouble GetGoal() override { return goal; }
    bool GetUnl() override { return NecromancyLevel() >= BigDouble(6); }
};

const ItemFactoryTable& TGItemFactories() {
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
