#pragma once
// Runtime access to the permanent record: properties that also tell the screens, and the
// sign-in reward ladder.
#include <array>
#include <cstdint>

#include "core/BigDouble.h"
#include "core/SingleInstance.h"
#include "persistence/PermanentMgr.h"

namespace idletree {

struct QiandaoReward {
    int typeId = 0;  // 0: diamonds
    int number = 0;
};

class PermanentCtr : public SingleInstance<PermanentCtr> {
public:
    PermanentCtr();

    PermanentMgr* m_permanentMgr = nullptr;

    BigDouble Diamond() const;
    void SetDiamond(const BigDouble& v);         // broadcasts "DiamondChange"
    BigDouble GadMoney() const;
    void SetGadMoney(const BigDouble& v);        // broadcasts "GadMoneyChange"
    int Ad_diamondCount() const;
    void SetAd_diamondCount(int v);              // broadcasts "AdCountChange"
    bool IsShowQiandaoBtn() const;
    void SetIsShowQiandaoBtn(bool v);            // broadcasts "AdCountChange"
    int Ad_addSpeedCount() const;
    void SetAd_addSpeedCount(int v);
    bool IsShowZSPanel() const;
    void SetIsShowZSPanel(bool v);
    std::int64_t OfflineTime() const;
    void SetOfflineTime(std::int64_t v);
    int QiandaoDayIndex() const;
    void SetQiandaoDayIndex(int v);
    std::int64_t LastQiandaoTime() const;
    void SetLastQiandaoTime(std::int64_t v);
    std::int64_t LastQiandaoRefreshTime() const;
    void SetLastQiandaoRefreshTime(std::int64_t v);
    const std::array<QiandaoReward, 14>& QiandaoRewardList() const { return rewardList; }
    // Pays ladder entry dayIndex (0-based): diamonds for a type-0 entry; an index outside the
    // ladder or another type pays nothing.
    void QiandaoGet(int dayIndex);

private:
    std::array<QiandaoReward, 14> rewardList{};
};

}  // namespace idletree
