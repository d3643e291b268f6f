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

}  // namespace idletree
