/*
 * Gives the game access to the permanent record through a pointer fetched once in the constructor.
 * If that pointer is null, setters store nothing and getters return default values, except
 * OfflineTime, which returns the present time. Setters that announce a change write first and
 * broadcast afterwards, so a listener reading back sees the new value. QiandaoGet pays its reward
 * through the same diamond setter.
 */
#include "persistence/PermanentCtr.h"

#include "events/Constant.h"
#include "events/Messenger.h"
#include "persistence/DataManagerPool.h"
#include "platform/Clock.h"
#include "platform/Log.h"

namespace idletree {

namespace {

// Indexed by day from zero: index 0 pays 15 and index 13 pays 300. The constructor's loop runs to
// rewardList's size, so this table must not be shorter than that list.
constexpr int kRewardDiamonds[14] = {15, 25, 35, 45, 55, 70, 90, 110, 130, 150, 170, 180, 200, 300};

// What the getters read when the record was never loaded.
const PermanentData& Defaults() {
    static const PermanentData defaults;
    return defaults;
}

}  // namespace

// The record has to be loaded before this object is created; nothing below looks the model up
// again.
PermanentCtr::PermanentCtr() : m_permanentMgr(DataManagerPool::Instance().GetModel<PermanentMgr>()) {
    if (m_permanentMgr == nullptr) Log::Error("PermanentCtr was created before the permanent record was loaded");
    // Type 0 marks a diamond reward, the only type QiandaoGet pays.
    for (std::size_t i = 0; i < rewardList.size(); ++i) rewardList[i] = QiandaoReward{0, kRewardDiamonds[i]};
}

BigDouble PermanentCtr::Diamond() const { return m_permanentMgr ? m_permanentMgr->Diamond() : Defaults().diamondD; }

// The message goes out even when the value is unchanged or there is no record to store it in.
void PermanentCtr::SetDiamond(const BigDouble& v) {
    if (m_permanentMgr) m_permanentMgr->SetDiamond(v);
    Messenger<>::Broadcast(Constant::DiamondChange);
}

BigDouble PermanentCtr::GadMoney() const { return m_permanentMgr ? m_permanentMgr->GadMoney() : Defaults().gadMoneyD; }

void PermanentCtr::SetGadMoney(const BigDouble& v) {
    if (m_permanentMgr) m_permanentMgr->SetGadMoney(v);
    Messenger<>::Broadcast(Constant::GadMoneyChange);
}

// The record calls this counter ad_lijishouyiCount; the two names mean the same field.
int PermanentCtr::Ad_diamondCount() const {
    return m_permanentMgr ? m_permanentMgr->Ad_lijishouyiCount() : Defaults().ad_lijishouyiCount;
}

void PermanentCtr::SetAd_diamondCount(int v) {
    if (m_permanentMgr) m_permanentMgr->SetAd_lijishouyiCount(v);
    Messenger<>::Broadcast(Constant::AdCountChange);
}

bool PermanentCtr::IsShowQiandaoBtn() const {
    return m_permanentMgr ? m_permanentMgr->IsShowQiandaoBtn() : Defaults().isShowQiandaoBtn;
}

void PermanentCtr::SetIsShowQiandaoBtn(bool v) {
    if (m_permanentMgr) m_permanentMgr->SetIsShowQiandaoBtn(v);
    // Shares its message with SetAd_diamondCount, so a listener cannot tell from it which of the
    // two changed.
    Messenger<>::Broadcast(Constant::AdCountChange);
}

int PermanentCtr::Ad_addSpeedCount() const {
    return m_permanentMgr ? m_permanentMgr->Ad_addSpeedCount() : Defaults().ad_addSpeedCount;
}

// Sends no message, so a display of this count has to read it again by itself.
void PermanentCtr::SetAd_addSpeedCount(int v) {
    if (m_permanentMgr) m_permanentMgr->SetAd_addSpeedCount(v);
}

bool PermanentCtr::IsShowZSPanel() const {
    return m_permanentMgr ? m_permanentMgr->IsShowZSPanel() : Defaults().isShowZSPanel;
}

void PermanentCtr::SetIsShowZSPanel(bool v) {
    if (m_permanentMgr) m_permanentMgr->SetIsShowZSPanel(v);
}

std::int64_t PermanentCtr::OfflineTime() const {
    // Falling back to the present makes a time away computed from it come out near 0, where a
    // default of 0 would count from the epoch.
    return m_permanentMgr ? m_permanentMgr->OfflineTime() : Clock::Current().NowTimestampMs();
}

void PermanentCtr::SetOfflineTime(std::int64_t v) {
    if (m_permanentMgr) m_permanentMgr->SetOfflineTime(v);
}

int PermanentCtr::QiandaoDayIndex() const {
    return m_permanentMgr ? m_permanentMgr->QiandaoDayIndex() : Defaults().qiandaoDayIndex;
}

void PermanentCtr::SetQiandaoDayIndex(int v) {
    if (m_permanentMgr) m_permanentMgr->SetQiandaoDayIndex(v);
}

std::int64_t PermanentCtr::LastQiandaoTime() const {
    return m_permanentMgr ? m_permanentMgr->LastQiandaoTime() : Defaults().lastQiandaoTime;
}

void PermanentCtr::SetLastQiandaoTime(std::int64_t v) {
    if (m_permanentMgr) m_permanentMgr->SetLastQiandaoTime(v);
}

std::int64_t PermanentCtr::LastQiandaoRefreshTime() const {
    return m_permanentMgr ? m_permanentMgr->LastQiandaoRefreshTime() : Defaults().lastQiandaoRefreshTime;
}

void PermanentCtr::SetLastQiandaoRefreshTime(std::int64_t v) {
    if (m_permanentMgr) m_permanentMgr->SetLastQiandaoRefreshTime(v);
}

// An index out of range or another reward type pays nothing. The day is neither checked nor marked
// as taken, so that is up to the caller: two calls with index 2 pay 35 twice, 70 in all.
void PermanentCtr::QiandaoGet(int dayIndex) {
    if (dayIndex < 0 || static_cast<std::size_t>(dayIndex) >= rewardList.size()) return;
    const QiandaoReward& reward = rewardList[static_cast<std::size_t>(dayIndex)];
    if (reward.typeId != 0) return;
    SetDiamond(Diamond() + BigDouble(static_cast<double>(reward.number)));
}

}  // namespace idletree
