/*
 * Turns the number of mercenaries and their three attributes into a rating, combat figures and the
 * layer's multiplier. Init fills the attribute pool before StartData, which uses it to give every
 * attribute a level. Update then derives rating, atk, mhp, spd and gen from the count and the
 * attribute effects, ComputeEffect reads only the rating, and MainDisplay prints the results. A
 * reset clears the rating at once, while the combat figures change at the next Update.
 */
#include "layers/so/SOEntity.h"

#include "core/GlobalCtr.h"
#include "core/NumberText.h"
#include "events/Constant.h"
#include "events/Messenger.h"
#include "layers/bd/BDEntity.h"
#include "persistence/GlobalMgr.h"

namespace idletree {

void SOEntity::Init() {
    CreateInstanceFromFileName("SOBuyables", 3, BuyablesPool);
    StartData();
}

void SOEntity::StartData() {
    EntityBase::StartData();
    GlobalMgr& record = *GlobalCtr::I().globalMgr;
    total = BigDouble::Parse(record.SO_TotalPoint());
    best = BigDouble::Parse(record.SO_MaxPoint());
    points = BigDouble::Parse(record.SO_currentPoint());
    rating = BigDouble::Parse(record.SO_rating());
    BuyablesLevelList.clear();
    for (const auto& [key, text] : record.SO_Buyables()) BuyablesLevelList[key] = BigDouble::Parse(text);
    // Every attribute has a level, so readers never meet a missing key.
    for (const auto& entry : BuyablesPool) BuyablesLevelList.try_emplace(entry.first, BigDouble::Zero);
    exponent = 0.9f;
    type = 2;
    unl = record.SO_Unl();
}

BigDouble SOEntity::Level(int k) const {
    auto it = BuyablesLevelList.find(k);
    return it == BuyablesLevelList.end() ? BigDouble::Zero : it->second;
}

bool SOEntity::GetLayerShown() {
    return GlobalCtr::I().Player->Get<BDEntity>(Layer::BD).Level(6) >= BigDouble::One || unl;
}

BigDouble SOEntity::GetBaseAmount() { return GlobalCtr::I().Player->Gold(); }

bool SOEntity::ResetsNothing() { return GlobalCtr::I().Player->Get(Layer::TG).HaveMilestone(6); }

BigDouble SOEntity::ComputeEffect() {
    // Adding one keeps the logarithm defined at rating 0, where the effect is 1. A rating of 9
    // gives 10^15 * 2^5 = 3.2E16.
    const BigDouble r = rating + BigDouble::One;
    return r.Pow(15) * BigDouble(r.Log10() + 1).Pow(5);
}

void SOEntity::Update(float, float) {
    // Declared outside the block so that the values outlive the evaluation scope.
    BigDouble e1, e2, e3;
    {
        EvalScope scope;
        e1 = BuyablesPool.at(1)->Effect();
        e2 = BuyablesPool.at(2)->Effect();
        e3 = BuyablesPool.at(3)->Effect();
    }
    const BigDouble m = points;
    const BigDouble five(5);
    // Each attribute counts relative to its starting value of 5. Four mercenaries without any
    // levels rate 4, with atk 20, mhp 100 and spd 4; raising one attribute to 10 doubles the
    // rating.
    rating = ((m * e1 / five) * e2 / five) * e3 / five;
    atk = m * e1;
    mhp = m * e2 * five;
    spd = m * e3 / five;
    gen = m * e3.Cbrt() / BigDouble(2);
}

void SOEntity::ResetOtherLayer() { GlobalCtr::I().Player->ResetBaseLayers(); }

void SOEntity::ResetData() {
    points = BigDouble::Zero;
    best = BigDouble::Zero;
    total = BigDouble::Zero;
    // Levels are zeroed and not erased, so the keys StartData set up remain.
    for (auto& entry : BuyablesLevelList) entry.second = BigDouble::Zero;
    rating = BigDouble::Zero;
}

std::string SOEntity::MainDisplay() {
    EvalScope scope;
    // The buffer is a member used again at each call, so the old text must go first; the caller
    // gets a copy.
    sb.clear();
    sb += "您当前的雇佣兵评分为: <color=#57BE85>";
    sb += NumberText(rating);
    sb += "</color> ,因此能量点产量变为了";
    sb += NumberText(Effect());
    sb += "倍。";
    if (unl) {
        sb += "基础伤害: <color=#57BE85>";
        sb += NumberText(atk);
        sb += "</color>,生命恢复速度:<color=#57BE85>";
        sb += NumberText(gen);
        sb += "</color> /秒\n";
        sb += "最大生命值: <color=#57BE85>";
        sb += NumberText(mhp);
        sb += "</color> ,\n";
        sb += "移动速度: <color=#57BE85>";
        sb += NumberText(spd);
        sb += "</color> \n";
    }
    return sb;
}

std::string SOEntity::EffectDescription() { return FormatText("使怪物掉落金币变为原来的{0}倍", Effect()); }

}  // namespace idletree
