#include "layers/zf/ZFEntity.h"

#include <algorithm>

#include "core/GlobalCtr.h"
#include "events/Constant.h"
#include "events/Messenger.h"
#include "layers/bd/BDEntity.h"
#include "layers/bk/BankEntity.h"
#include "layers/em/EMEntity.h"
#include "layers/sp/SPEntity.h"
#include "layers/tg/TGEntity.h"
#include "persistence/GlobalMgr.h"

namespace idletree {

namespace {

PlayerEntity& Player() { return *GlobalCtr::I().Player; }
GlobalMgr& Record() { return *GlobalCtr::I().globalMgr; }

// The gold worth of the energy points now held, with the gold rule's two reads in one scope.
BigDouble GoldOfEnergy() {
    EvalScope scope;
    GlobalCtr& ctr = GlobalCtr::I();
    return ctr.GetMonsterGold(ctr.Number());
}

}  // namespace

void ZFEntity::Init() {
    CreateInstanceFromFileName("ZF", 23, ZFItemPool);
    StartData();
}

void ZFEntity::StartData() {
    EntityBase::StartData();
    GlobalMgr& record = Record();
    total = BigDouble::Parse(record.Zf_TotalPoint());
    best = BigDouble::Parse(record.Zf_MaxPoint());
    points = BigDouble::Parse(record.Zf_currentPoint());
    ZFItemList = &record.ZF_upgList();
    exponent = 0.5f;
    type = 1;
}

bool ZFEntity::HaveUpgAfresh(int id) {
    if (ZFItemList == nullptr) return false;
    if (EvalScope::Active() && id >= 0 && id < 64) {
        if (m_ownedSerial != EvalScope::Serial() || m_ownedList != ZFItemList || m_ownedSize != ZFItemList->size()) {
            m_ownedBits = 0;
            for (int owned : *ZFItemList) {
                if (owned >= 0 && owned < 64) m_ownedBits |= std::uint64_t{1} << owned;
            }
            m_ownedSerial = EvalScope::Serial();
            m_ownedList = ZFItemList;
            m_ownedSize = ZFItemList->size();
        }
        return ((m_ownedBits >> id) & 1u) != 0;
    }
    return std::find(ZFItemList->begin(), ZFItemList->end(), id) != ZFItemList->end();
}

bool ZFEntity::HaveMilestone(int) { return false; }

void ZFEntity::Update(float luojiTime, float) {
    PlayerEntity& player = Player();
    EntityBase& jx = player.Get(Layer::JX);
    EntityBase& mg = player.Get(Layer::MG);
    if (total == BigDouble::Zero) {
        // The largest grant only, unlike ResetData's.
        BigDouble s = BigDouble::Zero;
        if (jx.HaveMilestone(0)) s = BigDouble(80);
        if (jx.HaveMilestone(1)) s = BigDouble(250);
        if (jx.HaveMilestone(2)) s = BigDouble(10000);
        if (mg.HaveMilestone(0)) s = BigDouble(1000000);
        // Gold put straight into the points (instant-gold and offline offers) leaves the total at
        // 0; the starting grant must never take that gold away.
        if (!(points > s)) {
            points = s;
            best = s;
            total = s;
        }
    }
    // Each grant reads the gold rule afresh, after the one before it has been paid.
    if (jx.HaveUpg(6)) {
        const BigDouble gold = GoldOfEnergy() * BigDouble(0.1f) * BigDouble(luojiTime);
        player.AddPoints(Layer::ZF, gold);
    }
    if (mg.HaveMilestone(0)) {
        const BigDouble gold = GoldOfEnergy() * BigDouble(luojiTime);
        player.AddPoints(Layer::ZF, gold);
    }
}

void ZFEntity::AutoMate() {
    if (!GlobalCtr::I().AdAutoZF) return;
    PlayerEntity& player = Player();
    const BigDouble devils = ((player.Get(Layer::JX).points + BigDouble::One) * BigDouble(5)).Pow(1.05);
    EMEntity& em = player.Get<EMEntity>(Layer::EM);
    // Ascending ids, so one pass buys a whole chain: each skill unlocks the next.
    for (int id = 1; id <= 23; ++id) {
        if (HaveUpg(id) || !CanAfforUpg(id) || !ZFItemPool.at(id)->Unl()) continue;
        BuyUpg(id);
        em.WorkUnDone += devils;
        Messenger<>::Broadcast(Constant::AutoMateBuy);
    }
}

bool ZFEntity::GetCanAfforUpg(int id) {
    auto it = ZFItemPool.find(id);
    if (it == ZFItemPool.end() || !it->second) return false;
    ZFItemInterface& skill = *it->second;
    return points >= skill.Cost() && skill.Unl();
}

void ZFEntity::BuyUpg(int id) {
    auto it = ZFItemPool.find(id);
    if (!unl || it == ZFItemPool.end() || !it->second || HaveUpg(id)) return;
    ZFItemInterface& skill = *it->second;
    if (!skill.Unl()) return;
    const BigDouble cost = skill.Cost();
    if (points < cost) return;
    points -= cost;
    ZFItemList->push_back(id);
}

bool ZFEntity::ResetsNothing() { return false; }

void ZFEntity::ResetOtherLayer() {
    // The first magic-tower milestone keeps the energy points and the monster level.
    if (Player().Get(Layer::MG).HaveMilestone(0)) return;
    GlobalCtr::I().SetNumber(BigDouble::Zero);
    Messenger<>::Broadcast(Constant::ResetLevel);
}

void ZFEntity::ResetData() {
    total = BigDouble::Zero;
    best = BigDouble::Zero;
    points = BigDouble::Zero;
    // Starting gold adds up here, unlike the first tick's, which takes only the largest grant.
    PlayerEntity& player = Player();
    EntityBase& jx = player.Get(Layer::JX);
    if (jx.HaveMilestone(0)) player.AddPoints(Layer::ZF, BigDouble(80));
    if (jx.HaveMilestone(1)) player.AddPoints(Layer::ZF, BigDouble(250));
    if (jx.HaveMilestone(2)) player.AddPoints(Layer::ZF, BigDouble(10000));
    if (player.Get(Layer::MG).HaveMilestone(0)) player.AddPoints(Layer::ZF, BigDouble(1000000));
    Messenger<>::Broadcast(Constant::ResetGad);
    if (ZFItemList != nullptr) ZFItemList->clear();
}

std::string ZFEntity::ResourceName() { return "金币"; }
std::string ZFEntity::BaseResourceName() { return "能量点"; }

bool ZFEntity::GetLayerShown() { return true; }
BigDouble ZFEntity::GetBaseAmount() { return GlobalCtr::I().Number(); }
BigDouble ZFEntity::GetRequires() { return BigDouble(2.5); }

BigDouble ZFEntity::ComputeGainMult() {
    PlayerEntity& player = Player();
    BigDouble m = BigDouble::One;
    if (HaveUpg(7)) m *= ZFItemPool.at(7)->Effect();
    if (HaveUpg(9)) m *= ZFItemPool.at(9)->Effect();
    m = m * player.Get(Layer::BK).Effect() * player.Get(Layer::MG).Effect();
    SPEntity& sp = player.Get<SPEntity>(Layer::SP);
    if (sp.Level(6) > BigDouble::Zero) m *= sp.BuyablesPool.at(6)->Effect();
    if (player.Get<BankEntity>(Layer::BK).banking() == 1) m = m.Pow(0.5);
    if (player.Get<TGEntity>(Layer::TG).HaveChalls(1)) m = m.Pow(0.5);
    return m;
}

BigDouble ZFEntity::ComputeGainExp() {
    PlayerEntity& player = Player();
    // The monster-gold business flattens gold to its tenth power.
    BigDouble x = player.Get<BankEntity>(Layer::BK).banking() == 4 ? BigDouble(0.1) : BigDouble::One;
    const BDEntity& bd = player.Get<BDEntity>(Layer::BD);
    if (bd.building != 0) x *= bd.penalty;
    return x;
}

bool ZFEntity::GetCanBuyMax() { return false; }

// Gold has no effect of its own: the skills carry it.
BigDouble ZFEntity::ComputeEffect() { return BigDouble::Zero; }

std::string ZFEntity::GetMicrotabs() {
    return "所有可购买的升级并不会全部展示，除非你已经达到了所有的解锁条件\n"
           "如果你可购买的升级项没有23个，请先解锁其他的功能，然后再回来看看";
}

}  // namespace idletree
