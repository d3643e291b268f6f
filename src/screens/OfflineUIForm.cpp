#include "screens/OfflineUIForm.h"

#include <algorithm>
#include <utility>

#include "core/BigNumExtension.h"
#include "core/GlobalCtr.h"
#include "core/Layer.h"
#include "core/NumberText.h"
#include "core/PlayerEntity.h"
#include "layers/zf/ZFEntity.h"
#include "persistence/DataManagerPool.h"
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
    offlineGen = GoldForAbsence(speed, PermanentCtr::I().OfflineTime(), m_awaySeconds);
    m_offer = std::make_shared<Offer>(Offer{offlineGen, false});
    ShowOffer();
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
    const std::int64_t leftAt = PermanentCtr::I().OfflineTime();
    const std::int64_t from = m_measuredTo <= now ? std::max(leftAt, m_measuredTo) : leftAt;
    m_measuredTo = now;
    const BigDouble gold = GoldForAbsence(speed, from, seconds);
    m_awaySeconds += seconds;
    m_offer->gold = m_offer->gold + gold;
    offlineGen = m_offer->gold;
    ShowOffer();
}

void OfflineUIForm::ShowOffer() {
    txt_time->SetText(TimeHelper::ToDDHHMMSS(static_cast<int>(m_awaySeconds)));
    txt_gold->SetText(NumberText(offlineGen));
}

void OfflineUIForm::OnClose(bool, const std::any&) {
    if (m_self) *m_self = nullptr;
}

void OfflineUIForm::Pay(Offer& offer, const BigDouble& gold) {
    offer.paid = true;
    // Paid up to now: a start before the next focus loss does not offer this time again.
    PermanentCtr::I().SetOfflineTime(TimeHelper::ToTimestampLong(Clock::Current().Now()));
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
