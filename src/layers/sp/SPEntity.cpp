#include "layers/sp/SPEntity.h"

#include "core/GlobalCtr.h"
#include "core/NumberText.h"
#include "layers/bd/BDEntity.h"
#include "layers/tg/TGEntity.h"
#include "layers/wi/WIEntity.h"
#include "persistence/GlobalMgr.h"

namespace idletree {

void SPEntity::Init() {
    CreateInstanceFromFileName("SPBuyables", 14, BuyablesPool);
    StartData();
}

void SPEntity::StartData() {
    EntityBase::StartData();
    GlobalMgr& record = *GlobalCtr::I().globalMgr;
    total = BigDouble::Parse(record.SP_TotalPoint());
    best = BigDouble::Parse(record.SP_MaxPoint());
    points = BigDouble::Parse(record.SP_currentPoint());
    magic = BigDouble::Parse(record.SP_Magic());
    BuyablesLevelList.clear();
    for (const auto& [key, text] : record.SP_Buyables()) BuyablesLevelList[key] = BigDouble::Parse(text);
    // Every rebuyable and spell has an entry, so readers never meet a missing key.
    for (const auto& entry : BuyablesPool) BuyablesLevelList.try_emplace(entry.first, BigDouble::Zero);
    exponent = 0.02f;
    type = 1;
    unl = record.SP_Unl();
}

BigDouble SPEntity::Level(int k) const {
    auto it = BuyablesLevelList.find(k);
    return it == BuyablesLevelList.end() ? BigDouble::Zero : it->second;
}

bool SPEntity::GetLayerShown() {
    PlayerEntity& player = *GlobalCtr::I().Player;
    if (player.Get<BDEntity>(Layer::BD).Level(3) < BigDouble::One) return false;
    // Hidden while one of the later challenges runs.
    TGEntity& tg = player.Get<TGEntity>(Layer::TG);
    return tg.HaveChalls(0) || tg.HaveChalls(1) || tg.HaveChalls(2) || tg.HaveChalls(3);
}

BigDouble SPEntity::GetBaseAmount() { return GlobalCtr::I().Player->Get(Layer::ZF).points; }

BigDouble SPEntity::ComputeGainMult() {
    WIEntity& wi = GlobalCtr::I().Player->Get<WIEntity>(Layer::WI);
    BigDouble mult = BigDouble::One;
    if (wi.HaveUpg(20)) mult *= wi.ItemPool.at(20)->Effect();
    // Dragon research 3 counts even at level 0, where its effect is 0: no spellcasters then.
    return mult * wi.BuyablesPool.at(3)->Effect();
}

BigDouble SPEntity::ComputeEffect() {
    // Formula arrives with the layer's own rules; a new game's value until then.
    return BigDouble::One;
}

void SPEntity::Update(float, float) {
    // Formula arrives with the layer's own rules; a new game's value until then.
}

void SPEntity::AutoMate() {
    // Formula arrives with the layer's own rules; a new game's value until then.
}

void SPEntity::ResetOtherLayer() {
    // Formula arrives with the layer's own rules; a new game's value until then.
}

void SPEntity::ResetData() {
    points = BigDouble::Zero;
    best = BigDouble::Zero;
    total = BigDouble::Zero;
    // Rebuyable levels and spell timers alike.
    for (auto& entry : BuyablesLevelList) entry.second = BigDouble::Zero;
    magic = BigDouble::Zero;
}

std::string SPEntity::GetMicrotabs() { return FormatText("您拥有{0}符咒", BigDouble::Max(magic, BigDouble::Zero)); }

std::string SPEntity::EffectDescription() { return FormatText("使能量点获取量变为原来的{0}倍", Effect()); }

}  // namespace idletree
