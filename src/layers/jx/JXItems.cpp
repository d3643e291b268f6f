// The priest skills and the priest milestones. Effects are recomputed on read (through the scoped
// memo) and fetch the other layers' values through the registry at that moment.
#include <string>

#include "core/BigDouble.h"
#include "core/GlobalCtr.h"
#include "core/ItemCatalog.h"
#include "core/Items.h"
#include "core/NumberText.h"
#include "core/PlayerEntity.h"
#include "layers/jx/JXEntity.h"

namespace idletree {

namespace {

PlayerEntity& Player() { return *GlobalCtr::I().Player; }
JXEntity& Jx() { return Player().Get<JXEntity>(Layer::JX); }

// Skills 2 to 9 each need the one before them, and 6 also needs milestone 5. The chain starts at
// skill 1 with milestone 2, while skill 10 stands outside it and asks only for a best of 9
// priests.
bool Owns(int id) { return Jx().HaveUpg(id); }
// Reads a skill's effect whether or not it is owned; at() throws for an id the pool does not hold.
BigDouble E(int id) { return Jx().JXItemPool.at(id)->Effect(); }

// A skill whose effect is an exponent on another formula.
class ExponentSkill : public ZFItemInterface {
protected:
    std::string GetEffectDisplay() override { return FormatText("^{0}", Effect()); }
};

// A skill that reshapes another formula; it has no value of its own.
class ShapingSkill : public ZFItemInterface {
protected:
    BigDouble ComputeEffect() override { return BigDouble::Zero; }
    std::string GetEffectDisplay() override { return ""; }
};

// Bought in order for the priests it asks; reached while that many are held.
class PriestMilestone : public MillstonItemBase {
protected:
    // Compares with the priests held now, so spending them can make a milestone read as not done
    // even though its id is in the owned list.
    bool GetDone() override { return Jx().points >= RequirementDesc(); }
};

}  // namespace

class JxUpgItem1 : public ExponentSkill {
protected:
    std::string GetDesc() override { return "根据神官的最高值，提升金币【技能】4，8，12的效果"; }
    BigDouble GetCost() override { return BigDouble(3); }
    bool GetUnl() override { return Jx().HaveMilestone(2); }
    BigDouble ComputeEffect() override {
        JXEntity& jx = Jx();
        // The first term uses the best count, which spending does not lower; the term from skill 4
        // uses the current count and does fall. A best of 60 gives the root of 60 / 20 + 1 = 4,
        // which is 2; with skill 4 and 30 priests held it is the root of 5, about 2.24.
        BigDouble v = jx.best / BigDouble(20) + BigDouble::One;
        if (Owns(4)) v += jx.points / BigDouble(30);
        return v.Sqrt();
    }
};

class JxUpgItem2 : public ExponentSkill {
protected:
    std::string GetDesc() override { return "神官的【技能】1也对金币【技能】1生效,但是效果略有降低"; }
    BigDouble GetCost() override { return BigDouble(2); }
    bool GetUnl() override { return Owns(1); }
    // Weaker than skill 1 but never below 1, since skill 1's own value is at least 1: an exponent
    // of 2 there becomes about 1.26 here.
    BigDouble ComputeEffect() override { return E(1).Cbrt(); }
};

// Point generation multiplies once more by gold skills 4 and 8 while this is owned.
class JxUpgItem3 : public ShapingSkill {
protected:
    std::string GetDesc() override { return "让金币【技能】10的效果再生效一次"; }
    BigDouble GetCost() override { return BigDouble(3); }
    bool GetUnl() override { return Owns(2); }
};

// Adds the priests held to skill 1.
class JxUpgItem4 : public ShapingSkill {
protected:
    std::string GetDesc() override { return "神官的当前数量会提升神官的【技能】1的效果"; }
    BigDouble GetCost() override { return BigDouble(3); }
    bool GetUnl() override { return Owns(3); }
};

// Part of a late gold skill's unlock.
class JxUpgItem5 : public ShapingSkill {
protected:
    std::string GetDesc() override { return "解锁更多的金币【技能】"; }
    BigDouble GetCost() override { return BigDouble(9); }
    bool GetUnl() override { return Owns(4); }
};

// Both of its effects apply whichever text is shown: the layer's effect becomes (P + 2)^3 and gold
// is earned every second.
class JxUpgItem6 : public ShapingSkill {
protected:
    std::string GetDesc() override {
        // The magic-tower milestone changes only which of the two effects is described.
        if (Player().Get(Layer::MG).HaveMilestone(0)) return "每秒获得金币，根据你当前的能量点数";
        return "提升神官的数量对能量点的收益。从(x+1)^2变为(x+2)^3";
    }
    BigDouble GetCost() override { return BigDouble(6); }
    bool GetUnl() override { return Owns(5) && Jx().HaveMilestone(5); }
};

class JxUpgItem7 : public ExponentSkill {
protected:
    std::string GetDesc() override { return "根据当前的金币数量，增加魔鬼和驱魔数量"; }
    BigDouble GetCost() override { return BigDouble(5); }
    bool GetUnl() override { return Owns(6); }
    BigDouble ComputeEffect() override {
        const BigDouble gold = Player().Gold();
        // Adding 1 inside and outside the logarithm makes no gold give exactly 1. With 999 gold it
        // is the root of 3 + 1, an exponent of 2.
        return BigDouble((gold + BigDouble::One).Log10() + 1).Sqrt();
    }
};

// Lets the clerics be bought in bulk.
class JxUpgItem8 : public ShapingSkill {
protected:
    std::string GetDesc() override { return "带来魔鬼和驱魔的速度变为原来的两倍"; }
    BigDouble GetCost() override { return BigDouble(6); }
    bool GetUnl() override { return Owns(7); }
};

class JxUpgItem9 : public ExponentSkill {
protected:
    std::string GetDesc() override { return "根据神官的最高值，提升金币【技能】4，8，12的效果"; }
    BigDouble GetCost() override { return BigDouble(6); }
    bool GetUnl() override { return Owns(8); }
    BigDouble ComputeEffect() override {
        const BigDouble energy = GlobalCtr::I().Number();
        // Grows with the energy points: 9,999,999 of them give the cube root of 7 + 1 = 8, an
        // exponent of 2.
        return BigDouble((energy + BigDouble::One).Log10() + 1).Cbrt();
    }
};

class JxUpgItem10 : public ZFItemInterface {
protected:
    std::string GetDesc() override { return "根据神官的数量，提升银行的业务水平"; }
    BigDouble GetCost() override { return BigDouble(10); }
    // Tests the best count, not the current one, so spending priests does not lock the skill
    // again.
    bool GetUnl() override { return Jx().best >= BigDouble(9); }
    BigDouble ComputeEffect() override {
        // The lower bound of 1 keeps the root defined and the factor from dropping below 1. With
        // 1,500 priests it is the root of 3 + 1, a factor of 2.
        return BigDouble::Max(Jx().points / BigDouble(500) + BigDouble::One, BigDouble::One).Sqrt();
    }
    std::string GetEffectDisplay() override { return FormatText("x{0}", Effect()); }
};

class JXMilestonItem0 : public PriestMilestone {
protected:
    // In these milestones the requirement is also the price: BuyMeilston subtracts it from the
    // priests. All eleven together cost 62 priests.
    BigDouble GetRequirementDesc() override { return BigDouble(1); }
    std::string GetEffectDesc() override { return "解锁四个金币【技能】，购买神官和教士后初始拥有80金币"; }
};

class JXMilestonItem1 : public PriestMilestone {
protected:
    BigDouble GetRequirementDesc() override { return BigDouble(2); }
    std::string GetEffectDesc() override { return "再解锁四个金币【技能】，购买神官和教士后初始拥有250金币"; }
};

class JXMilestonItem2 : public PriestMilestone {
protected:
    // Skill 1 tests for this milestone, so the whole chain of skills 1 to 9 waits on it.
    BigDouble GetRequirementDesc() override { return BigDouble(3); }
    std::string GetEffectDesc() override { return "解锁神官的【技能】，购买神官和教士后初始拥有10000金币"; }
};

class JXMilestonItem3 : public PriestMilestone {
protected:
    // Holding this also multiplies the effect of cleric research 4 by 5.
    BigDouble GetRequirementDesc() override { return BigDouble(4); }
    std::string GetEffectDesc() override { return "解锁教士，教士会寻找魔鬼，而神官会驱魔"; }
};

class JXMilestonItem4 : public PriestMilestone {
protected:
    BigDouble GetRequirementDesc() override { return BigDouble(5); }
    std::string GetEffectDesc() override { return "去掉自动购买金币【技能】的副作用"; }
};

class JXMilestonItem5 : public PriestMilestone {
protected:
    BigDouble GetRequirementDesc() override { return BigDouble(6); }
    std::string GetEffectDesc() override { return "解锁更多神官的【技能】"; }
};

class JXMilestonItem6 : public PriestMilestone {
protected:
    BigDouble GetRequirementDesc() override { return BigDouble(7); }
    std::string GetEffectDesc() override { return "解锁银行"; }
};

// A free placeholder: what it once unlocked is now always on.
class JXMilestonItem7 : public PriestMilestone {
protected:
    // A requirement of 0 is met with no priests at all, but the milestone must still be bought in
    // its turn. Its place matters: milestones are known by number, so removing it would shift 8, 9
    // and 10, which other code asks for by id.
    BigDouble GetRequirementDesc() override { return BigDouble::Zero; }
    std::string GetEffectDesc() override {
        return "(现在这一项自动解锁，因此这里变成了占位符)解锁秘籍：“自动购买教士【技能】”，但是每个自动购买的【技能】会带来魔鬼";
    }
};

class JXMilestonItem8 : public PriestMilestone {
protected:
    // JXEntity::GetCanBuyMax asks for this milestone by its id, 8.
    BigDouble GetRequirementDesc() override { return BigDouble(9); }
    std::string GetEffectDesc() override { return "可以一次购买多个神官"; }
};

class JXMilestonItem9 : public PriestMilestone {
protected:
    BigDouble GetRequirementDesc() override { return BigDouble(12); }
    std::string GetEffectDesc() override { return "银行的能量点，金币业务变为原来的25倍"; }
};

class JXMilestonItem10 : public PriestMilestone {
protected:
    // Besides what its text says, holding this cubes the priests' effect in
    // JXEntity::ComputeEffect.
    BigDouble GetRequirementDesc() override { return BigDouble(13); }
    std::string GetEffectDesc() override { return "一次可以建造多个银行"; }
};

// The keys must match the prefixes JXEntity::Init passes, including the different case of
// JxUpgItem and JXMilestonItem. Skills count from 1 to 10 and milestones from 0 to 10, so adding
// an item means raising the count in Init as well.
const ItemFactoryTable& JXItemFactories() {
    static const ItemFactoryTable table = {
        {"JxUpgItem1", &MakeItem<JxUpgItem1>},
        {"JxUpgItem2", &MakeItem<JxUpgItem2>},
        {"JxUpgItem3", &MakeItem<JxUpgItem3>},
        {"JxUpgItem4", &MakeItem<JxUpgItem4>},
        {"JxUpgItem5", &MakeItem<JxUpgItem5>},
        {"JxUpgItem6", &MakeItem<JxUpgItem6>},
        {"JxUpgItem7", &MakeItem<JxUpgItem7>},
        {"JxUpgItem8", &MakeItem<JxUpgItem8>},
        {"JxUpgItem9", &MakeItem<JxUpgItem9>},
        {"JxUpgItem10", &MakeItem<JxUpgItem10>},
        {"JXMilestonItem0", &MakeItem<JXMilestonItem0>},
        {"JXMilestonItem1", &MakeItem<JXMilestonItem1>},
        {"JXMilestonItem2", &MakeItem<JXMilestonItem2>},
        {"JXMilestonItem3", &MakeItem<JXMilestonItem3>},
        {"JXMilestonItem4", &MakeItem<JXMilestonItem4>},
        {"JXMilestonItem5", &MakeItem<JXMilestonItem5>},
        {"JXMilestonItem6", &MakeItem<JXMilestonItem6>},
        {"JXMilestonItem7", &MakeItem<JXMilestonItem7>},
        {"JXMilestonItem8", &MakeItem<JXMilestonItem8>},
        {"JXMilestonItem9", &MakeItem<JXMilestonItem9>},
        {"JXMilestonItem10", &MakeItem<JXMilestonItem10>},
    };
    return table;
}

}  // namespace idletree
