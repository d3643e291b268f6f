/*
 * Works out energy, monster gold and the hirelings' costs and damage on top of the loaded save
 * record. Energy and the hireling list live in that record, so the methods here read and write it
 * through globalMgr and fall back to zero or an empty list when it is null. Hireling costs and
 * damage build on each other through the list of running sums: a cost comes from the previous sum,
 * and the damage from the cost.
 */
#include "core/GlobalCtr.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

#include "core/EvalScope.h"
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

BigDouble GlobalCtr::Number() const {
    // Marks the running evaluation as dependent on energy, even when there is no record to read.
    EvalScope::NoteVolatile(Volatile::Energy);
    return globalMgr ? globalMgr->Number() : BigDouble::Zero;
}

void GlobalCtr::SetNumber(const BigDouble& value) {
    // Negative generation (banking mode 8 below 1 gold) would otherwise drive energy below zero.
    const BigDouble v = value < BigDouble::Zero ? BigDouble::Zero : value;
    if (globalMgr) globalMgr->SetNumber(v);
    // Sent on every call, also when the amount is unchanged.
    Messenger<>::Broadcast(Constant::MoneyChange);
}

BigDouble GlobalCtr::GenMoney(int timeLine) { return Player->PointGen() * BigDouble(timeLine); }

BigDouble GlobalCtr::GetMonsterGold() {
    return GetMonsterGold(globalMgr ? globalMgr->MonsterMaxHealth() : BigDouble::Zero);
}

BigDouble GlobalCtr::GetMonsterGold(const BigDouble& health) {
    if (!Player) return BigDouble::Zero;  // no layers yet: nothing can be paid
    // A monster of no health pays nothing, also at an infinite gold factor (0 times infinity
    // would be no number, and the gold with it).
    if (!(health > BigDouble::Zero)) return BigDouble::Zero;
    EntityBase& zf = Player->Get(Layer::ZF);
    // The multiplier sits inside the outer power: health 500, GainMult 2 and GainExp 2 give (10 x
    // 2)^2 = 400.
    return ((health / BigDouble(5)).Pow(0.5) * zf.GainMult()).Pow(zf.GainExp());
}

// ---- hirelings -------------------------------------------------------------------------------

double GlobalCtr::GyUnlockTime(int index) {
    if (index <= 10) return index * 30.0;
    // The wave repeats every 20 indices between 300 and 900: index 15 gives 900, index 25 gives
    // 300.
    return std::sin((index - 10) / 10.0 * std::numbers::pi) * 300.0 + 600.0;
}

double GlobalCtr::GetGyCost(int index) {
    const std::vector<double>& list = GuyongStartArrItemsDps();
    // An index equal to the size is allowed, since it only needs the entry before it.
    if (index < 0 || static_cast<std::size_t>(index) > list.size()) return std::numeric_limits<double>::quiet_NaN();
    if (index == 0) return 100.0;
    return GyUnlockTime(index) * list[static_cast<std::size_t>(index) - 1];
}

double GlobalCtr::GetGYStartDpsByCount(int index) { return GetGyCost(index) / 20.0; }

void GlobalCtr::CreatNewGy() {
    std::vector<double>& list = GuyongStartArrItemsDps();
    if (list.empty()) {
        list.push_back(5.0);
        return;
    }
    // Computed before the append, while the size is still the new hireling's index. After the
    // first entry 5, index 1 costs 30 x 5 = 150 and brings 7.5, so 12.5 is stored.
    const double own = GetGYStartDpsByCount(static_cast<int>(list.size()));
    list.push_back(list.back() + own);
}

BigDouble GlobalCtr::GetGuyongItemDps(int index) {
    const std::vector<double>& list = GuyongStartArrItemsDps();
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return BigDouble(GetGYStartDpsByCount(index));
    if (index == 0) return BigDouble(5);
    const auto i = static_cast<std::size_t>(index);
    // Neighbouring sums differ by one hireling's own damage: 12.5 - 5 = 7.5.
    return BigDouble(list[i] - list[i - 1]);
}

std::vector<double>& GlobalCtr::GuyongStartArrItemsDps() {
    if (globalMgr == nullptr) {
        // Callers get a mutable reference, so entries added without a record are dropped here.
        m_noGuyong.clear();
        return m_noGuyong;
    }
    return globalMgr->GuyongStartArrItemsDps();
}

void GlobalCtr::SetGuyongStartArrItemsDps(std::vector<double> list) {
    if (globalMgr) globalMgr->GuyongStartArrItemsDps() = std::move(list);
}

int GlobalCtr::HaveGuyongItemNum() { return static_cast<int>(GuyongStartArrItemsDps().size()); }

}  // namespace idletree
