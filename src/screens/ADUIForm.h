#pragma once
// The boosts form (form ADUI, 211), opened from the layer selector: timed boosts and instant gold,
// bought by rewarded video or with diamonds. Buying a boost moves its end time
// (max(now, end) + duration), tells the main screen by the boost's event and saves.
//
// Widgets:
//   txt_adSpeedDesc         double gain: what it does
//   btn_AdSpeed             a video for 4 hours of double gain; label "{0}/{1}" (today's videos / 6)
//   txt_autoMateZFDesc      ZF automation: what it does
//   btn_AD_AutoMateZF       a video for 24 hours of ZF automation; label "{0}/{1}" (today's / 1)
//   txt_autoMateEMDesc      EM automation (shown while EM is shown)
//   btn_AD_AutoMateEM       200 diamonds for 2 hours (shown while EM is shown)
//   txt_autoMateEMUpgDesc   EM upgrade automation (shown while EM is shown)
//   btn_AD_AutoMateEMUpg    200 diamonds for 2 hours (shown while EM is shown)
//   txt_autoMateJXDesc      JX automation (shown while JX is shown)
//   btn_AD_AutoMateJX       200 diamonds for 2 hours (shown while JX is shown)
//   txt_autoMateSPDesc      SP automation (shown while SP is shown)
//   btn_AD_AutoMateSP       200 diamonds for 2 hours (shown while SP is shown)
//   txt_lijishouyiDesc      "立即获得{0}金币": what both instant-gold offers pay
//   btn_LijiShouyiTime      instant gold for 100 diamonds
//   btn_Lijishouyi          instant gold for 300 diamonds
//   btn_Close               closes the form
// Buttons are interactable while they can be paid for (diamonds) or today's limit is not reached
// (videos), as of the form's opening and its last purchase of that kind.
#include <any>
#include <cstdint>
#include <memory>

#include "core/BigDouble.h"
#include "platform/UIForm.h"

namespace idletree {

class Button;
class Text;

class ADUIForm : public UIFormLogic {
public:
    // Daily video limits.
    static constexpr int AdSpeedDailyLimit = 6;
    static constexpr int AutoMateZFDailyLimit = 1;
    // Boost lengths in milliseconds.
    static constexpr std::int64_t AdSpeedDuration = 14'400'000;
    static constexpr std::int64_t AutoMateZFDuration = 86'400'000;
    static constexpr std::int64_t AutoMateDiamondDuration = 7'200'000;
    // The least an instant-gold offer pays.
    static constexpr double LijishouyiMinGold = 10000;

    ADUIForm();
    ~ADUIForm() override;

    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    // The instant gold grows with the output while the form stays open: its text follows, once
    // a second.
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    // The eight offers.
    void AdSpeed();
    void AD_AutoMateZF();
    void AD_AutoMateEM();
    void AD_AutoMateEMUpg();
    void AD_AutoMateJX();
    void AD_AutoMateSP();
    void LijiShouyiTime();
    void Lijishouyi();

    void RefreshDiamondButtons();
    void RefreshVideoButtons();

    // What an instant-gold offer pays now: the gold worth of an hour of output, at least 10000.
    static BigDouble InstantGold();
    // The same for a given output per second (the one the last tick stored), for a screen that
    // shows the offer without evaluating the output again.
    static BigDouble InstantGoldAtRate(const BigDouble& rate);
    // Moves an end time by a boost's duration: from now when it has run out, else from its end.
    static std::int64_t ExtendedEnd(std::int64_t now, std::int64_t end, std::int64_t duration);

private:
    static BigDouble InstantGoldOf(const BigDouble& output);
    // Pays price diamonds for a boost or for gold; false (and nothing changes) when short of them.
    bool PayDiamonds(int price);
    void PayInstantGold();

    Text* txt_adSpeedDesc = nullptr;
    Text* txt_autoMateZFDesc = nullptr;
    Text* txt_autoMateEMDesc = nullptr;
    Text* txt_autoMateEMUpgDesc = nullptr;
    Text* txt_autoMateJXDesc = nullptr;
    Text* txt_autoMateSPDesc = nullptr;
    Text* txt_lijishouyiDesc = nullptr;
    Button* btn_AdSpeed = nullptr;
    Button* btn_AD_AutoMateZF = nullptr;
    Button* btn_AD_AutoMateEM = nullptr;
    Button* btn_AD_AutoMateEMUpg = nullptr;
    Button* btn_AD_AutoMateJX = nullptr;
    Button* btn_AD_AutoMateSP = nullptr;
    Button* btn_LijiShouyiTime = nullptr;
    Button* btn_Lijishouyi = nullptr;

    // Lets a video reward that arrives after the form has closed find out that it has: the reward
    // is still paid, only the buttons are not refreshed.
    std::shared_ptr<ADUIForm*> m_self;
    float m_textTimer = 0.0f;  // real seconds since the instant gold's text was last written
};

}  // namespace idletree
