/*
 * Offers a fixed span of output for one rewarded video. OnOpen works out the amount once and shows
 * it; TriggerAd hands that amount to the ad callback, which credits it, opens the reward form and
 * saves.
 */
#include "screens/AdBoxUIForm.h"

#include "core/GlobalCtr.h"
#include "core/NumberText.h"
#include "persistence/DataManagerPool.h"
#include "platform/AdService.h"
#include "platform/UIFormManager.h"
#include "platform/Widgets.h"
#include "screens/GetUIForm.h"

namespace idletree {

AdBoxUIForm::AdBoxUIForm() {
    WidgetSet& w = Widgets();
    txt_reward = &w.AddText("txt_reward");
    w.AddButton("btn_TriggerAd", "看广告领取", [this] { TriggerAd(); });
    w.AddButton("btn_Cancle", "放弃", [this] { Cancle(); });
}

void AdBoxUIForm::OnOpen(const std::any&) {
    // Fixed for this opening, so the video pays exactly the amount shown, even if the output
    // changes meanwhile.
    reward = GlobalCtr::I().GenMoney(RewardSeconds);
    txt_reward->SetText(NumberText(reward));
}

void AdBoxUIForm::TriggerAd() {
    // The form closes at once, so the reward travels with the request.
    const BigDouble paid = reward;
    AdService::FunctionDispatch(AdService::kShow, [paid] {
        GlobalCtr& ctr = GlobalCtr::I();
        ctr.SetNumber(ctr.Number() + paid);
        UIFormManager::Instance().OpenUIForm(UIFormId::GetUI, GetUIForm::UserData(GetUIForm::GoldIcon, paid));
        DataManagerPool::Instance().SaveData();
    });
    Close();
}

void AdBoxUIForm::Cancle() { Close(); }

}  // namespace idletree
