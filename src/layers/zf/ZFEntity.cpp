#include "layers/zf/ZFEntity.h"

#include <algorithm>

#include "core/GlobalCtr.h"
#include "events/Constant.h"
#include "events/Messenger.h"
#include "persistence/GlobalMgr.h"

namespace idletree {

namespace {

PlayerEntity& Player() { return *GlobalCtr::I().Player; }
GlobalMgr& Record() { return *GlobalCtr::I().globalMgr; }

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

bool ZFEntity::HaveUpg(int id) {
    return ZFItemList != nullptr && std::find(ZFItemList->begin(), ZFItemList->end(), id) != ZFItemList->end();
}

bool ZFEntity::HaveMilestone(int) { return false; }

void ZFEntity::Update(float, float) {
    // Formula arrives with the layer's own rules; a new game's value until then.
}

void ZFEntity::AutoMate() {
    // Formula arrives with the layer's own rules; a new game's value until then.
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
    // Formula arrives with the layer's own rules; a new game's value until then.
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
    // Formula arrives with the layer's own rules; a new game's value until then.
    return BigDouble::One;
}

BigDouble ZFEntity::ComputeGainExp() {
    // Formula arrives with the layer's own rules; a new game's value until then.
    return BigDouble::One;
}

bool ZFEntity::GetCanBuyMax() { return false; }

// Gold has no effect of its own: the skills carry it.
BigDouble ZFEntity::ComputeEffect() { return BigDouble::Zero; }

std::string ZFEntity::GetMicrotabs() {
    return "所有可购买的升级并不会全部展示，除非你已经达到了所有的解锁条件\n"
           "如果你可购买的升级项没有23个，请先解锁其他的功能，然后再回来看看";
}

}  // namespace idletree
