#pragma once
// The daily sign-in (form QianDaoUI, 202), opened by the main screen's sign-in button: the 14 days
// of the reward ladder with the days already claimed marked, and one claim a day. Missing a day,
// or finishing the ladder, starts it again at day 1.
//
// Widgets:
//   txt_title        "每日签到"
//   lst_day          the 14 day slots, keyed by ladder index 0–13, in ladder order; each has
//     txt_day          "第{n}天"
//     txt_number       the slot's diamonds
//     img_itemMask     the claimed mark, shown for the days claimed in this ladder
//   btn_OnClickGet   claims today's reward; label "领取", greyed and not interactable once claimed
//   btn_CloseSelf    closes the form
#include <any>
#include <cstdint>

#include "platform/UIForm.h"
#include "platform/Widgets.h"

namespace idletree {

class QianDaoUIForm : public UIFormLogic {
public:
    static constexpr const char* ListName = "lst_day";
    static constexpr Rgba ClaimedLabelColor = Rgba::Grey();

    QianDaoUIForm();

    void OnOpen(const std::any& userData) override;
    // Open across midnight: the new day's claim becomes available without closing the form.
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    void OnClickGet();
    void CloseSelf();

    // Timestamps of today's and yesterday's local midnight.
    static std::int64_t TodayZero();
    static std::int64_t YesterdayZero();

private:
    // Today's reward has not been claimed yet (a claim stamps today's midnight).
    static bool CanClaim();
    void ShowButton(bool claimable);
    // A finished ladder or a day without a claim starts again at day 1 (checked on opening and
    // again at a claim, since the form may stay open across days); then the days' marks.
    static void StartAgainIfBroken();
    void ShowDays();
    bool m_shownClaimable = false;

    ListContainer* lst_day = nullptr;
    Button* btn_OnClickGet = nullptr;
    Rgba m_labelColor;
};

}  // namespace idletree
