/*
 * Holds one PermanentData and gives the rest of the game typed access to it, while saving and
 * loading reach it through the overrides of the base class. The setters only change memory: no
 * range check, no message and no write, so a new value reaches storage with the next OnSave.
 * Amounts are read and set as BigDouble, and their text twins are brought up to date by saving.
 */
#pragma once
// The persisted model of what the player owns beyond any reset. Properties map one to one onto
// the record's fields.
#include <cstdint>
#include <optional>
#include <string>

#include "persistence/DataManagerBase.h"
#include "persistence/PermanentData.h"

namespace idletree {

class PermanentMgr : public DataManagerBase {
public:
    std::string DataKey() const override { return "PermanentMgr"; }
    void OnInit() override;
    void OnSave() override;
    void OnRelease() override {}

    // Direct access to the live record. A change to the text gadMoney or diamond is lost, since
    // OnSave rewrites both from gadMoneyD and diamondD.
    PermanentData& Data() { return m_permanentData; }
    const PermanentData& Data() const { return m_permanentData; }
    // The record as the next save would write it.
    PermanentData RecordToSave() const;

    bool IsJoinQQ() const { return m_permanentData.isJoinQQ; }
    void SetIsJoinQQ(bool v) { m_permanentData.isJoinQQ = v; }
    bool IsShowZSPanel() const { return m_permanentData.isShowZSPanel; }
    void SetIsShowZSPanel(bool v) { m_permanentData.isShowZSPanel = v; }
    bool IsShowQiandaoBtn() const { return m_permanentData.isShowQiandaoBtn; }
    void SetIsShowQiandaoBtn(bool v) { m_permanentData.isShowQiandaoBtn = v; }
    // The stored leaving time, or now when it was never written: a first start has no time away.
    std::int64_t OfflineTime() const;
    // 0 is the mark for never written: after storing 0, OfflineTime answers with the current time.
    void SetOfflineTime(std::int64_t v) { m_permanentData.offlineTime = v; }
    std::int64_t LastQiandaoTime() const { return m_permanentData.lastQiandaoTime; }
    void SetLastQiandaoTime(std::int64_t v) { m_permanentData.lastQiandaoTime = v; }
    int QiandaoDayIndex() const { return m_permanentData.qiandaoDayIndex; }
    void SetQiandaoDayIndex(int v) { m_permanentData.qiandaoDayIndex = v; }
    std::int64_t LastQiandaoRefreshTime() const { return m_permanentData.lastQiandaoRefreshTime; }
    void SetLastQiandaoRefreshTime(std::int64_t v) { m_permanentData.lastQiandaoRefreshTime = v; }
    BigDouble GadMoney() const { return m_permanentData.gadMoneyD; }
    void SetGadMoney(const BigDouble& v) { m_permanentData.gadMoneyD = v; }
    // The number, not the text: between saves Data().diamond can lag behind this value.
    BigDouble Diamond() const { return m_permanentData.diamondD; }
    void SetDiamond(const BigDouble& v) { m_permanentData.diamondD = v; }
    int Ad_addSpeedCount() const { return m_permanentData.ad_addSpeedCount; }
    void SetAd_addSpeedCount(int v) { m_permanentData.ad_addSpeedCount = v; }
    int Ad_lijishouyiCount() const { return m_permanentData.ad_lijishouyiCount; }
    void SetAd_lijishouyiCount(int v) { m_permanentData.ad_lijishouyiCount = v; }
    // The field behind this pair is lijishouyiTimeCount, without the ad_ prefix, and so is its key
    // in the save.
    int Ad_lijishouyiTimeCount() const { return m_permanentData.lijishouyiTimeCount; }
    void SetAd_lijishouyiTimeCount(int v) { m_permanentData.lijishouyiTimeCount = v; }
    int Ad_AutomateZFCount() const { return m_permanentData.ad_automateZFCount; }
    void SetAd_AutomateZFCount(int v) { m_permanentData.ad_automateZFCount = v; }
    std::int64_t Ad_AutomateZFEndTime() const { return m_permanentData.ad_automateZFEndTime; }
    void SetAd_AutomateZFEndTime(std::int64_t v) { m_permanentData.ad_automateZFEndTime = v; }
    std::int64_t Ad_AutomateEMEndTime() const { return m_permanentData.ad_automateEMEndTime; }
    void SetAd_AutomateEMEndTime(std::int64_t v) { m_permanentData.ad_automateEMEndTime = v; }
    std::int64_t Ad_AutomateEMUpgEndTime() const { return m_permanentData.ad_AutomateEMUpgEndTime; }
    void SetAd_AutomateEMUpgEndTime(std::int64_t v) { m_permanentData.ad_AutomateEMUpgEndTime = v; }
    std::int64_t Ad_AutomateJXEndTime() const { return m_permanentData.ad_AutomateJXEndTime; }
    void SetAd_AutomateJXEndTime(std::int64_t v) { m_permanentData.ad_AutomateJXEndTime = v; }
    std::int64_t Ad_AutomateSPEndTime() const { return m_permanentData.ad_AutomateSPEndTime; }
    void SetAd_AutomateSPEndTime(std::int64_t v) { m_permanentData.ad_AutomateSPEndTime = v; }
    bool AutoWorkerUpgrade() const { return m_permanentData.AutoWorkerUpgrade; }
    void SetAutoWorkerUpgrade(bool v) { m_permanentData.AutoWorkerUpgrade = v; }
    bool AutoFinderUpgrade() const { return m_permanentData.AutoFinderUpgrade; }
    void SetAutoFinderUpgrade(bool v) { m_permanentData.AutoFinderUpgrade = v; }
    bool AutoSpellRebuyables() const { return m_permanentData.AutoSpellRebuyables; }
    void SetAutoSpellRebuyables(bool v) { m_permanentData.AutoSpellRebuyables = v; }

protected:
    // Returns nothing when the text was taken over, otherwise the reason it was refused; the live
    // record is replaced only on success.
    std::optional<std::string> LoadStoredText(const std::string& text) override;
    // The start values are the member initializers of PermanentData, so isShowQiandaoBtn begins
    // true and count5 at 5.
    void LoadDefaults() override { m_permanentData = PermanentData(); }

private:
    PermanentData m_permanentData;
};

// This specialization has to be seen before the first use of ModelRegister for this class, so it
// stays in the same header as the class.
template <>
struct ModelRegister<PermanentMgr> {
    static constexpr bool isModel = true;
    static constexpr bool autoSyn = true;
};

}  // namespace idletree
