#include "layers/sp/SPEntity.h"

#include "core/GlobalCtr.h"
#include "core/NumberText.h"
#include "core/PlayerEntity.h"
#include "events/Constant.h"
#include "events/Messenger.h"
#include "layers/bd/BDEntity.h"
#include "layers/tg/TGEntity.h"
#include "layers/wi/WIEntity.h"
#include "persistence/DataManagerPool.h"
#include "persistence/GlobalMgr.h"
#include "persistence/PermanentMgr.h"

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

BigDouble SPEntity::GetBaseAmount() { return GlobalCtr::I().Player->Gold(); }

BigDouble SPEntity::ComputeGainMult() {
    WIEntity& wi = GlobalCtr::I().Player->Get<WIEntity>(Layer::WI);
    BigDouble mult = BigDouble::One;
    if (wi.HaveUpg(20)) mult *= wi.ItemPool.at(20)->Effect();
    // Dragon research 3 is an optional factor like any other: at 0 it would block the first
    // spellcaster, and dragons (which need spellcasters) are the only way to raise it.
    const BigDouble research3 = wi.BuyablesPool.at(3)->Effect();
    if (research3 > BigDouble::Zero) mult *= research3;
    return mult;
}

BigDouble SPEntity::ComputeEffect() {
    const BigDouble e = points.Pow(0.2) + BigDouble::One;
    return Level(10) > BigDouble::Zero ? e.Pow(BuyablesPool.at(10)->Effect()) : e;
}

void SPEntity::Update(float luojiTime, float) {
    const BigDouble dt(luojiTime);
    magic += BuyablesPool.at(1)->Effect() * dt;
    for (int k = 5; k <= 14; ++k) {
        auto it = BuyablesLevelList.find(k);
        if (it != BuyablesLevelList.end()) it->second = BigDouble::Max(it->second - dt, BigDouble::Zero);
    }
    PlayerEntity& player = *GlobalCtr::I().Player;
    // Dragon upgrade 9 pays the whole reset gain every second without a reset.
    if (player.Get(Layer::WI).HaveUpg(9) && unl) {
        player.AddPoints(Layer::SP, player.GetResetGain(Layer::SP) * dt);
    }
}

void SPEntity::AutoMate() {
    if (!DataManagerPool::Instance().GetModel<PermanentMgr>()->AutoSpellRebuyables()) return;
    // Only the rebuyables: spells are always the player's own choice.
    for (int k = 1; k <= 4; ++k) {
        BuyablesBase& item = *BuyablesPool.at(k);
        if (item.Unl() && item.CanAfford()) item.Buy();
    }
}

void SPEntity::ResetOtherLayer() {
    GlobalCtr::I().Player->Get(Layer::ZF).ResetData();
    GlobalCtr::I().SetNumber(BigDouble::Zero);
    Messenger<>::Broadcast(Constant::ResetLevel);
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
