#include "screens/OfflineUIForm.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include <fmt/format.h>

#include "core/BigNumExtension.h"
#include "core/GlobalCtr.h"
#include "core/Layer.h"
#include "core/NumberText.h"
#include "core/PlayerEntity.h"
#include "layers/zf/ZFEntity.h"
#include "persistence/DataManagerPool.h"
#include "persistence/GlobalMgr.h"
#include "persistence/PermanentCtr.h"
#include "platform/AdService.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/UIFormManager.h"
#include "platform/Widgets.h"
#include "screens/GetUIForm.h"
#include "time/TimeHelper.h"

namespace idletree {

OfflineUIForm::OfflineUIForm() {
    WidgetSet& w = Widgets();
    w.AddText("txt_title", "离线收益");
    w.AddText("txt_timeLabel", "离线时长");
    txt_time = &w.AddText("txt_time");
    w.AddText("txt_goldLabel", "获得金币");
    txt_gold = &w.AddText("txt_gold");
    btn_CloseBefore = &w.AddButton("btn_CloseBefore", "领取", [this] { CloseBefore(); });
    btn_DoubleMoney = &w.AddButton("btn_DoubleMoney", "看视频双倍领取", [this] { DoubleMoney(); });
}

OfflineUIForm::~OfflineUIForm() {
    if (m_self) *m_self = nullptr;
}

void OfflineUIForm::OfflineSpan(DateTime leftAt, DateTime now, DateTime& start, DateTime& end) {
    start = leftAt;
    // A clock that went back behind the leaving time pays for nothing.
    if (now <= leftAt) {
        end = leftAt;
        return;
    }
    // Fifteen days and some hours still count in full; sixteen days or more count fifteen.
    end = (now - leftAt).Days() < MaxOfflineDays + 1 ? now : leftAt.AddDays(MaxOfflineDays);
}

void OfflineUIForm::OnOpen(const std::any& userData) {
    m_self = std::make_shared<OfflineUIForm*>(this);
    offlineGen = BigDouble::Zero;

    BigDouble speed = BigDouble::Zero;
    if (const auto* s = std::any_cast<BigDouble>(&userData)) {
        speed = *s;
    } else {
        Log::Error("OfflineUIForm needs the output per second (a BigDouble) as its user data.");
    }

    m_measuredTo = TimeHelper::ToTimestampLong(Clock::Current().Now());
    m_leftAgainAt = 0;
    offlineGen = GoldForAbsence(speed, PermanentCtr::I().OfflineTime(), m_awaySeconds);
    // An offer the last run showed and the player never took is still theirs. This time away is
    // added when it counts as one (two minutes or more); the caller opens the form for the owed
    // offer alone otherwise.
    const Owed owed = StoredOwed();
    const bool joined = owed.seconds > 0 || owed.gold > BigDouble::Zero;
    // A new offer gets a number of its own; one kept from the last run keeps its own (one kept by
    // an older game, which had none, gets one now).
    const PermanentMgr* kept = PermanentCtr::I().m_permanentMgr;
    if (!joined || (kept != nullptr && kept->Data().offlineOwedId == 0)) NumberNewOffer();
    if (joined) {
        if (m_awaySeconds < static_cast<double>(MinAbsenceSeconds)) {
            offlineGen = BigDouble::Zero;
            m_awaySeconds = 0.0;
        }
        offlineGen = offlineGen + owed.gold;
        m_awaySeconds += owed.seconds;
    }
    m_offer = std::make_shared<Offer>(Offer{offlineGen, false});
    StoreOwed(offlineGen, m_awaySeconds);
    MeasuredUpTo(m_measuredTo);
    ShowOffer();
}

void OfflineUIForm::MeasuredUpTo(std::int64_t at) {
    // The offer holds the time away up to `at` now, and both are saved together: a save and a
    // crash before the leaving time next follows the game must not measure that time again.
    // (Never back: a clock set back keeps the later leaving time, as the boosts expect.)
    const PermanentMgr* p = PermanentCtr::I().m_permanentMgr;
    if (p != nullptr && at > p->Data().offlineTime) PermanentCtr::I().SetOfflineTime(at);
}

void OfflineUIForm::SettleSavedPayment() {
    PermanentMgr* p = PermanentCtr::I().m_permanentMgr;
    const GlobalMgr* g = GlobalCtr::I().globalMgr;
    if (p == nullptr || g == nullptr || g->Data().offlinePaidId == 0) return;
    PermanentData& d = p->Data();
    const std::int64_t paid = g->Data().offlinePaidId;
    const bool owes = HasStoredOwed();
    // Up to date: the permanent record knows of that payment (it was saved after it).
    if (d.offlineOwedId > paid || (d.offlineOwedId == paid && !owes)) return;
    Log::Warning(fmt::format("The permanent record was saved before offer {0} of time away was paid (the game "
                             "ended between the two saves): it is taken as paid.", paid));
    d.offlineOwedGold = "0";
    d.offlineOwedSeconds = 0;
    d.offlineOwedId = paid;
    if (g->Data().offlinePaidTo > d.offlineTime) d.offlineTime = g->Data().offlinePaidTo;
}

void OfflineUIForm::NumberNewOffer() {
    PermanentMgr* p = PermanentCtr::I().m_permanentMgr;
    if (p == nullptr) return;
    const GlobalMgr* g = GlobalCtr::I().globalMgr;
    const std::int64_t paid = g != nullptr ? g->Data().offlinePaidId : 0;
    const std::int64_t last = std::max(p->Data().offlineOwedId, paid);
    p->Data().offlineOwedId = last < std::numeric_limits<std::int64_t>::max() ? std::max<std::int64_t>(last, 0) + 1 : 1;
}

OfflineUIForm::Owed OfflineUIForm::StoredOwed() {
    const PermanentMgr* p = PermanentCtr::I().m_permanentMgr;
    if (p == nullptr) return {};
    const std::optional<BigDouble> gold = BigDouble::TryParse(p->Data().offlineOwedGold);
    const double seconds = p->Data().offlineOwedSeconds;
    Owed owed;
    // Infinite when the output was: that offer is the player's too (NaN is not above 0).
    if (gold && *gold > BigDouble::Zero) owed.gold = *gold;
    if (std::isfinite(seconds) && seconds > 0) owed.seconds = seconds;
    return owed;
}

bool OfflineUIForm::HasStoredOwed() {
    const Owed owed = StoredOwed();
    return owed.seconds > 0 || owed.gold > BigDouble::Zero;
}

void OfflineUIForm::StoreOwed(const BigDouble& gold, double seconds) {
    PermanentMgr* p = PermanentCtr::I().m_permanentMgr;
    if (p == nullptr) return;
    p->Data().offlineOwedGold = gold.ToString("E");
    p->Data().offlineOwedSeconds = seconds;
}

BigDouble OfflineUIForm::GoldForAbsence(const BigDouble& speed, std::int64_t leftAt, double& seconds) {
    DateTime start;
    DateTime end;
    OfflineSpan(TimeHelper::ToDateTime(leftAt), Clock::Current().Now(), start, end);
    seconds = (end - start).TotalSeconds();
    // Only a positive output over a positive span earns gold; anything else would make the gold
    // rule's root undefined.
    if (!(speed > BigDouble::Zero) || !(end > start)) return BigDouble::Zero;
    const BigDouble gold = GlobalCtr::I().GetMonsterGold(BigNumExtension::OfflineGain(start, end, speed, {}));
    return gold > BigDouble::Zero ? gold : BigDouble::Zero;
}

void OfflineUIForm::AddAbsence(const BigDouble& speed) {
    if (!m_offer || m_offer->paid) return;
    double seconds = 0.0;
    // From the later of the leaving time and what the offer has measured, unless the clock has
    // been set back behind the latter since: then from the leaving time alone.
    const std::int64_t now = TimeHelper::ToTimestampLong(Clock::Current().Now());
    // A departure seen while the offer stood is this absence's own start. Otherwise the player
    // left while the offer was still opening, and it may have measured part of this absence.
    std::int64_t from = m_leftAgainAt;
    if (from == 0) {
        const std::int64_t leftAt = PermanentCtr::I().OfflineTime();
        from = m_measuredTo <= now ? std::max(leftAt, m_measuredTo) : leftAt;
    }
    m_leftAgainAt = 0;
    m_measuredTo = now;
    const BigDouble gold = GoldForAbsence(speed, from, seconds);
    m_awaySeconds += seconds;
    m_offer->gold = m_offer->gold + gold;
    offlineGen = m_offer->gold;
    StoreOwed(offlineGen, m_awaySeconds);
    MeasuredUpTo(now);
    ShowOffer();
}

void OfflineUIForm::NoteLeaving(std::int64_t at) {
    if (m_offer && !m_offer->paid) m_leftAgainAt = at;
}

void OfflineUIForm::ShowOffer() {
    // (No time away comes near the int range; a damaged record may hold one that does.)
    txt_time->SetText(TimeHelper::ToDDHHMMSS(static_cast<int>(std::clamp(m_awaySeconds, 0.0, 2147483647.0))));
    txt_gold->SetText(NumberText(offlineGen));
}

void OfflineUIForm::OnClose(bool, const std::any&) {
    if (m_self) *m_self = nullptr;
}

void OfflineUIForm::Pay(Offer& offer, const BigDouble& gold) {
    offer.paid = true;
    // The game record takes the gold and the offer's number together, in one file.
    PermanentMgr* p = PermanentCtr::I().m_permanentMgr;
    if (GlobalMgr* g = GlobalCtr::I().globalMgr; g != nullptr && p != nullptr) {
        g->Data().offlinePaidId = p->Data().offlineOwedId;
        g->Data().offlinePaidTo = TimeHelper::ToTimestampLong(Clock::Current().Now());
    }
    // Nothing is owed any more. (The leaving time is left alone: it follows the game while it is
    // played, and a video that pays while the player is away must not cut that absence short.)
    StoreOwed(BigDouble::Zero, 0.0);
    // Straight into the points: the layer's best and total stay as they are.
    if (GlobalCtr::I().Player == nullptr) return;
    ZFEntity& zf = GlobalCtr::I().Player->Get<ZFEntity>(Layer::ZF);
    zf.points = zf.points + gold;
}

void OfflineUIForm::CloseBefore() {
    if (m_offer && !m_offer->paid) Pay(*m_offer, m_offer->gold);
    Close();
}

void OfflineUIForm::DoubleMoney() {
    if (!m_offer || m_offer->paid) return;
    std::shared_ptr<Offer> offer = m_offer;
    std::weak_ptr<OfflineUIForm*> self = m_self;
    AdService::FunctionDispatch(AdService::kShow, [offer, self] {
        // Taken in the meantime: the offer has been paid already.
        if (offer->paid) return;
        if (auto form = self.lock(); form && *form != nullptr) (*form)->Close();
        const BigDouble doubled = offer->gold * BigDouble(2);
        Pay(*offer, doubled);
        DataManagerPool::Instance().SaveData();  // as every ad reward is
        if (offer->gold > BigDouble::Zero) {
            UIFormManager::Instance().OpenUIForm(UIFormId::GetUI,
                                                 GetUIForm::UserData(GetUIForm::GoldIcon, doubled));
        }
    });
}

}  // namespace idletree
