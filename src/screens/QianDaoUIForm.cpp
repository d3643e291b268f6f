#include "screens/QianDaoUIForm.h"

#include <string>

#include "core/NumberText.h"
#include "events/Constant.h"
#include "events/Messenger.h"
#include "persistence/PermanentCtr.h"
#include "platform/Clock.h"
#include "time/TimeHelper.h"

namespace idletree {

namespace {
constexpr int kDays = 14;
}

QianDaoUIForm::QianDaoUIForm() {
    WidgetSet& w = Widgets();
    w.AddText("txt_title", "每日签到");
    lst_day = &w.AddList(ListName, [](ListItem& item) {
        WidgetSet& iw = item.Widgets();
        iw.AddText("txt_day", "第" + std::to_string(item.Key() + 1) + "天");
        iw.AddText("txt_number");
        iw.AddImage("img_itemMask", "icon/claimed").SetVisible(false);
    });
    for (int i = 0; i < kDays; ++i) lst_day->AddItem(i);
    btn_OnClickGet = &w.AddButton("btn_OnClickGet", "领取", [this] { OnClickGet(); });
    m_labelColor = btn_OnClickGet->Label().Color();
    w.AddButton("btn_CloseSelf", "关闭", [this] { CloseSelf(); });
}

std::int64_t QianDaoUIForm::TodayZero() { return TimeHelper::ToTimestampLong(Clock::Current().Now().Date()); }

std::int64_t QianDaoUIForm::YesterdayZero() {
    return TimeHelper::ToTimestampLong(Clock::Current().Now().Date().AddDays(-1));
}

bool QianDaoUIForm::CanClaim() {
    // At most one claim per calendar day: also when the form is opened again that day, or the clock
    // was moved back behind the last claim.
    return PermanentCtr::I().LastQiandaoTime() < TodayZero();
}

void QianDaoUIForm::ShowButton(bool claimable) {
    btn_OnClickGet->SetInteractable(claimable);
    btn_OnClickGet->Label().SetColor(claimable ? m_labelColor : ClaimedLabelColor);
}

void QianDaoUIForm::StartAgainIfBroken() {
    PermanentCtr& permanent = PermanentCtr::I();
    // A finished ladder or a day without a claim starts again at day 1; so does a day index below
    // the ladder, which only a damaged save holds (it would pay nothing for days).
    if (permanent.QiandaoDayIndex() > kDays - 1 || permanent.QiandaoDayIndex() < 0 ||
        permanent.LastQiandaoTime() < YesterdayZero()) {
        permanent.SetQiandaoDayIndex(0);
    }
}

void QianDaoUIForm::OnOpen(const std::any&) {
    StartAgainIfBroken();
    m_shownClaimable = CanClaim();
    ShowButton(m_shownClaimable);
    ShowDays();
}

void QianDaoUIForm::OnUpdate(float, float) {
    const bool claimable = CanClaim();
    if (claimable == m_shownClaimable) return;
    m_shownClaimable = claimable;
    ShowButton(claimable);
}

void QianDaoUIForm::ShowDays() {
    PermanentCtr& permanent = PermanentCtr::I();
    const auto& ladder = permanent.QiandaoRewardList();
    const int claimed = permanent.QiandaoDayIndex();
    for (int i = 0; i < kDays; ++i) {
        ListItem* slot = lst_day->FindItem(i);
        if (slot == nullptr) continue;
        slot->Widgets().Find<Image>("img_itemMask")->SetVisible(i < claimed);
        slot->Widgets().Find<Text>("txt_number")->SetText(NumberText(ladder[static_cast<std::size_t>(i)].number));
    }
}

void QianDaoUIForm::OnClickGet() {
    if (!CanClaim()) return;
    // A day may have passed without a claim since the form opened.
    StartAgainIfBroken();
    ShowDays();
    m_shownClaimable = false;
    ShowButton(false);

    PermanentCtr& permanent = PermanentCtr::I();
    const int day = permanent.QiandaoDayIndex();
    permanent.QiandaoGet(day);
    if (ListItem* slot = lst_day->FindItem(day)) slot->Widgets().Find<Image>("img_itemMask")->SetVisible(true);
    permanent.SetQiandaoDayIndex(day + 1);
    Messenger<>::Broadcast(Constant::QiandaoRefresh);
    permanent.SetLastQiandaoTime(TodayZero());
}

void QianDaoUIForm::CloseSelf() { Close(); }

}  // namespace idletree
