#include "core/GlobalCtr.h"

#include "events/Constant.h"
#include "events/Messenger.h"
#include "persistence/DataManagerPool.h"
#include "persistence/GlobalMgr.h"
#include "platform/Log.h"

namespace idletree {

GlobalCtr::GlobalCtr() : globalMgr(DataManagerPool::Instance().GetModel<GlobalMgr>()) {
    if (globalMgr == nullptr) Log::Error("GlobalCtr was created before the game save record was loaded");
}

GlobalCtr::~GlobalCtr() = default;

BigDouble GlobalCtr::Number() const { return globalMgr ? globalMgr->Number() : BigDouble::Zero; }

void GlobalCtr::SetNumber(const BigDouble& value) {
    // Negative generation (banking mode 8 below 1 gold) would otherwise drive energy below zero.
    const BigDouble v = value < BigDouble::Zero ? BigDouble::Zero : value;
    if (globalMgr) globalMgr->SetNumber(v);
    Messenger<>::Broadcast(Constant::MoneyChange);
}

BigDouble GlobalCtr::GenMoney(int timeLine) { return Player->PointGen() * BigDouble(timeLine); }

BigDouble GlobalCtr::GetMonsterGold() {
    return GetMonsterGold(globalMgr ? globalMgr->MonsterMaxHealth() : BigDouble::Zero);
}

BigDouble GlobalCtr::GetMonsterGold(const BigDouble& health) {
    if (!Player) return BigDouble::Zero;  // no layers yet: nothing can be paid
    EntityBase& zf = Player->Get(Layer::ZF);
    return ((health / BigDouble(5)).Pow(0.5) * zf.GainMult()).Pow(zf.GainExp());
}

}  // namespace idletree
