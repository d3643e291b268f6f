#pragma once
// The ad box's offer (form AdBoxUI, 206), opened from the main screen's drifting ad box: eight
// hours of output, in energy points, for one rewarded video.
//
// Widgets:
//   txt_reward      the energy points the video pays (the output of 8 hours at opening)
//   btn_TriggerAd   shows the video and closes the form; the reward comes when it is earned
//   btn_Cancle      closes the form
#include <any>

#include "core/BigDouble.h"
#include "platform/UIForm.h"

namespace idletree {

class Text;

class AdBoxUIForm : public UIFormLogic {
public:
    // Seconds of output the video pays.
    static constexpr int RewardSeconds = 28800;

    AdBoxUIForm();

    void OnOpen(const std::any& userData) override;

    void TriggerAd();
    void Cancle();

    BigDouble reward;

private:
    Text* txt_reward = nullptr;
};

}  // namespace idletree
