/*
 * Turns the permanent record into stored text and back. Loading decrypts, parses, checks and
 * repairs a local record before it replaces the live one, so a refused text leaves the live one
 * unchanged. During play the BigDouble amounts count; their texts are rewritten from them at each
 * save.
 */
#include "persistence/PermanentMgr.h"

#include <stdexcept>
#include <utility>

#include "persistence/DesTool.h"
#include "persistence/RecordJson.h"
#include "platform/Log.h"
#include "platform/Clock.h"

namespace idletree {

void PermanentMgr::OnInit() { UpdataData(true); }

std::int64_t PermanentMgr::OfflineTime() const {
    return m_permanentData.offlineTime != 0 ? m_permanentData.offlineTime : Clock::Current().NowTimestampMs();
}

std::optional<std::string> PermanentMgr::LoadStoredText(const std::string& text) {
    const DesResult plain = DesTool::DecryptString(text);
    if (!plain) return "it cannot be decrypted: " + plain.error;
    PermanentData record;
    try {
        record = PermanentDataFromJsonText(*plain.text);
    } catch (const RecordJsonError& e) {
        return std::string("it is not a permanent record: ") + e.what();
    }
    if (auto bad = FindUnparsableAmount(record)) return "it is not a permanent record: " + *bad;
    // Must follow the check above: the repair leaves unparsable texts alone, and Parse below
    // relies on the texts being numbers.
    for (const std::string& note : RepairImpossibleValues(record)) Log::Warning(note);
    // An empty text stands for none; the amount beside it stays as read.
    const std::string zero = BigDouble::Zero.ToString();
    if (record.gadMoney.empty()) record.gadMoney = zero;
    else record.gadMoneyD = BigDouble::Parse(record.gadMoney);
    if (record.diamond.empty()) record.diamond = zero;
    record.diamondD = BigDouble::Parse(record.diamond);
    m_permanentData = std::move(record);
    return std::nullopt;
}

PermanentData PermanentMgr::RecordToSave() const {
    // A copy, so the live record keeps its own texts.
    PermanentData d = m_permanentData;
    d.gadMoney = StoredAmountText(d.gadMoneyD);
    d.diamond = StoredAmountText(d.diamondD);
    return d;
}

void PermanentMgr::OnSave() {
    // The hook goes first, so whatever it changes in this record is still written by this save.
    RunSaveHook();
    m_permanentData.gadMoney = StoredAmountText(m_permanentData.gadMoneyD);
    m_permanentData.diamond = StoredAmountText(m_permanentData.diamondD);
    WriteJsonText(m_permanentData, m_jsonText);
    SaveLocalData(StoredText(m_jsonText));
}

}  // namespace idletree
