/*
 * Sells timed boosts and instant gold, paid for by a rewarded video or with diamonds. A diamond
 * offer pays first through PayDiamonds, then grants, refreshes the buttons and saves. A video
 * offer grants inside the ad callback, which can run after the form has gone, so it reaches the
 * form only through the weak pointer to m_self. Boost lengths go through ExtendedEnd, and the gold
 * amount through InstantGoldOf, so the label and the payout follow one rule. Saving comes last in
 * each grant, so that the save holds both the cost and the reward.
 */
#include "screens/ADUIForm.h"

#include <algorithm>
#include <string_view>

#include "core/GlobalCtr.h"
#include "core/Layer.h"
#include "core/NumberText.h"
#include "core/PlayerEntity.h"
#include "events/Constant.h"
#include "events/Messenger.h"
#include "persistence/DataManagerPool.h"
#include "persistence/GlobalMgr.h"
#include "persistence/PermanentCtr.h"
#include "persistence/PermanentMgr.h"
#include "platform/AdService.h"
#include "platform/Log.h"
#include "platform/UIFormManager.h"
#include "platform/Widgets.h"
#include "screens/GetUIForm.h"
#include "time/TimeHelper.h"
#include "time/TimeModule.h"

namespace idletree {

namespace {

constexpr std::string_view kInstantGoldDesc = "立即获得{0}金币";
constexpr double kInstantGoldSeconds = 3600;

std::string PriceLabel(int price) { return FormatText("{0}钻石", price); }

// Can return null after logging, so callers must test the result before using it.
PermanentMgr* Permanent() {
    PermanentMgr* p = PermanentCtr::I().m_permanentMgr;
    if (p == nullptr) Log::Error("ADUIForm: the permanent record is not loaded.");
    return p;
}

// Tells the main screen how much longer the boost runs.
void Announce(std::string_view event, std::int64_t durationMs) {
    // The payload is the length just added, not the new end time. The division is done in whole
    // milliseconds before the cast: 14'400'000 gives 14400.
    Messenger<float>::Broadcast(event, static_cast<float>(durationMs / 1000));
}

using EndGetter = std::int64_t (PermanentMgr::*)() const;
using EndSetter = void (PermanentMgr::*)(std::int64_t);

// The getter and setter must belong to the same boost, or one boost's end time would be computed
// from another's. Without a record neither the end time nor the event goes out.
void ExtendAutomation(EndGetter get, EndSetter set, std::int64_t duration, std::string_view event) {
    PermanentMgr* p = Permanent();
    if (p == nullptr) return;
    (p->*set)(ADUIForm::ExtendedEnd(TimeModule::GetNowTimeLong(), (p->*get)(), duration));
    Announce(event, duration);
}

// This end time lives in GlobalMgr, so the PermanentMgr member pointers of ExtendAutomation cannot
// reach it; the steps are the same.
void ExtendAdDouble() {
    GlobalMgr* g = GlobalCtr::I().globalMgr;
    if (g == nullptr) return;
    g->SetAdDoubleEndTime(ADUIForm::ExtendedEnd(TimeModule::GetNowTimeLong(), g->AdDoubleEndTime(), ADUIForm::AdSpeedDuration));
    Announce(Constant::AdDoubleRefresh, ADUIForm::AdSpeedDuration);
}

void SaveAfterReward() { DataManagerPool::Instance().SaveData(); }

}  // namespace

// The widgets are created once and kept as raw pointers for the refresh methods. Video buttons
// start with empty labels because RefreshVideoButtons writes their counts, while the price labels
// are written only here.
ADUIForm::ADUIForm() {
    WidgetSet& w = Widgets();
    txt_adSpeedDesc = &w.AddText("txt_adSpeedDesc", "双倍能量点收益4小时");
    btn_AdSpeed = &w.AddButton("btn_AdSpeed", {}, [this] { AdSpeed(); });
    txt_autoMateZFDesc = &w.AddText("txt_autoMateZFDesc", "自动购买金币技能24小时");
    btn_AD_AutoMateZF = &w.AddButton("btn_AD_AutoMateZF", {}, [this] { AD_AutoMateZF(); });
    txt_autoMateEMDesc = &w.AddText("txt_autoMateEMDesc", "自动购买教士研究2小时");
    btn_AD_AutoMateEM =
        &w.AddButton("btn_AD_AutoMateEM", PriceLabel(Constant::ad_aotumateEm), [this] { AD_AutoMateEM(); });
    txt_autoMateEMUpgDesc = &w.AddText("txt_autoMateEMUpgDesc", "自动购买教士技能2小时");
    btn_AD_AutoMateEMUpg =
        &w.AddButton("btn_AD_AutoMateEMUpg", PriceLabel(Constant::ad_autoMateEMUpg), [this] { AD_AutoMateEMUpg(); });
    txt_autoMateJXDesc = &w.AddText("txt_autoMateJXDesc", "自动购买神官技能2小时");
    btn_AD_AutoMateJX =
        &w.AddButton("btn_AD_AutoMateJX", PriceLabel(Constant::ad_autoMateJX), [this] { AD_AutoMateJX(); });
    txt_autoMateSPDesc = &w.AddText("txt_autoMateSPDesc", "自动购买咒师研究2小时");
    btn_AD_AutoMateSP =
        &w.AddButton("btn_AD_AutoMateSP", PriceLabel(Constant::ad_autoMateSP), [this] { AD_AutoMateSP(); });
    txt_lijishouyiDesc = &w.AddText("txt_lijishouyiDesc");
    btn_LijiShouyiTime =
        &w.AddButton("btn_LijiShouyiTime", PriceLabel(Constant::lijishouyiTime), [this] { LijiShouyiTime(); });
    btn_Lijishouyi = &w.AddButton("btn_Lijishouyi", PriceLabel(Constant::lijishouyi), [this] { Lijishouyi(); });
    w.AddButton("btn_Close", "关闭", [this] { Close(); });
}

ADUIForm::~ADUIForm() {
    // Covers destruction without OnClose; after OnClose m_self is already empty and this does
    // nothing.
    if (m_self) *m_self = nullptr;
}

void ADUIForm::OnOpen(const std::any&) {
    // Each opening gets a new cell, so a video started in an earlier opening finds its weak
    // pointer expired and leaves the reopened form alone.
    m_self = std::make_shared<ADUIForm*>(this);
    RefreshDiamondButtons();
    RefreshVideoButtons();

    PlayerEntity& player = *GlobalCtr::I().Player;
    // Layer visibility is read only here: a layer that becomes shown while the form is open gets
    // its offers at the next opening.
    const bool em = player.Get(Layer::EM).LayerShown();
    const bool jx = player.Get(Layer::JX).LayerShown();
    const bool sp = player.Get(Layer::SP).LayerShown();
    // The casts give the braced list one element type, since Text* and Button* differ.
    for (Widget* wgt : {static_cast<Widget*>(txt_autoMateEMDesc), static_cast<Widget*>(btn_AD_AutoMateEM),
                        static_cast<Widget*>(txt_autoMateEMUpgDesc), static_cast<Widget*>(btn_AD_AutoMateEMUpg)}) {
        wgt->SetVisible(em);
    }
    txt_autoMateJXDesc->SetVisible(jx);
    btn_AD_AutoMateJX->SetVisible(jx);
    txt_autoMateSPDesc->SetVisible(sp);
    btn_AD_AutoMateSP->SetVisible(sp);

    // Written at once, so the text is current before OnUpdate's first full second has passed.
    txt_lijishouyiDesc->SetText(FormatText(kInstantGoldDesc, InstantGold()));
    m_textTimer = 0.0f;
}

void ADUIForm::OnUpdate(float, float realElapseSeconds) {
    m_textTimer += realElapseSeconds;
    if (m_textTimer < 1.0f) return;
    // The remainder is dropped: two frames of 0.6 s reach 1.2 and restart at 0, not 0.2, so
    // rewrites are at least a second apart.
    m_textTimer = 0.0f;
    txt_lijishouyiDesc->SetText(FormatText(kInstantGoldDesc, InstantGold()));
}

void ADUIForm::OnClose(bool, const std::any&) {
    // Emptied before it is released, so a callback that holds the cell at this moment reads null
    // instead of a closed form.
    if (m_self) *m_self = nullptr;
    m_self.reset();
}

std::int64_t ADUIForm::ExtendedEnd(std::int64_t now, std::int64_t end, std::int64_t duration) {
    // With now 1'000'000 and a duration of 7'200'000, an end of 4'000'000 moves to 11'200'000,
    // keeping the unused time, while a past end of 500'000 moves to 8'200'000.
    return TimeHelper::AddMs(std::max(now, end), duration);
}

BigDouble ADUIForm::InstantGold() {
    GlobalCtr& ctr = GlobalCtr::I();
    return InstantGoldOf(ctr.GenMoney(static_cast<int>(kInstantGoldSeconds)));
}

// A rate of 5 per second becomes an output of 18000, which InstantGoldOf then turns into gold.
BigDouble ADUIForm::InstantGoldAtRate(const BigDouble& rate) {
    return InstantGoldOf(rate * BigDouble(static_cast<int>(kInstantGoldSeconds)));
}

// Takes a whole hour's output, not a rate. A worth of 250 is raised to 10000; a worth of 25000 is
// returned as it is.
BigDouble ADUIForm::InstantGoldOf(const BigDouble& output) {
    const BigDouble gold = GlobalCtr::I().GetMonsterGold(output);
    const BigDouble least(LijishouyiMinGold);
    // A NaN worth (a broken formula) must not win over the floor.
    return gold >= least ? gold : least;
}

// All six buttons share one balance, so any purchase can change each of them. A balance equal to
// the price is enough, the same test as in PayDiamonds.
void ADUIForm::RefreshDiamondButtons() {
    const BigDouble diamonds = PermanentCtr::I().Diamond();
    auto affordable = [&](int price) { return diamonds >= BigDouble(price); };
    btn_AD_AutoMateEM->SetInteractable(affordable(Constant::ad_aotumateEm));
    btn_AD_AutoMateEMUpg->SetInteractable(affordable(Constant::ad_autoMateEMUpg));
    btn_AD_AutoMateJX->SetInteractable(affordable(Constant::ad_autoMateJX));
    btn_AD_AutoMateSP->SetInteractable(affordable(Constant::ad_autoMateSP));
    btn_LijiShouyiTime->SetInteractable(affordable(Constant::lijishouyiTime));
    btn_Lijishouyi->SetInteractable(affordable(Constant::lijishouyi));
}

void ADUIForm::RefreshVideoButtons() {
    const int speed = PermanentCtr::I().Ad_addSpeedCount();
    // The sixth video is still offered at a count of 5; at 6 the button goes dead.
    btn_AdSpeed->SetInteractable(speed < AdSpeedDailyLimit);
    btn_AdSpeed->SetText(FormatText(Constant::persentStr, speed, AdSpeedDailyLimit));
    const PermanentMgr* p = PermanentCtr::I().m_permanentMgr;
    // A missing record reads as 0 videos; AD_AutoMateZF tests for the record itself before it
    // shows one.
    const int zf = p ? p->Ad_AutomateZFCount() : 0;
    btn_AD_AutoMateZF->SetInteractable(zf <= 0);
    btn_AD_AutoMateZF->SetText(FormatText(Constant::persentStr, zf, AutoMateZFDailyLimit));
}

void ADUIForm::AdSpeed() {
    // Tested again because the button only reflects the count at its last refresh.
    if (PermanentCtr::I().Ad_addSpeedCount() >= AdSpeedDailyLimit) return;
    std::weak_ptr<ADUIForm*> self = m_self;
    AdService::FunctionDispatch(AdService::kShow, [self] {
        // The count goes up here and not at the press, so a press alone uses up none of the day's
        // videos. It is read afresh because time has passed since then.
        PermanentCtr& permanent = PermanentCtr::I();
        permanent.SetAd_addSpeedCount(permanent.Ad_addSpeedCount() + 1);
        ExtendAdDouble();
        // Both tests are needed: lock fails once the cell is gone, and the pointer inside is null
        // once the form has closed.
        if (auto form = self.lock(); form && *form) (*form)->RefreshVideoButtons();
        SaveAfterReward();
    });
}

void ADUIForm::AD_AutoMateZF() {
    const PermanentMgr* p = Permanent();
    if (p == nullptr || p->Ad_AutomateZFCount() > 0) return;
    std::weak_ptr<ADUIForm*> self = m_self;
    AdService::FunctionDispatch(AdService::kShow, [self] {
        // Fetched again instead of capturing p, because the record seen at the press may no longer
        // be the loaded one.
        PermanentMgr* permanent = Permanent();
        if (permanent == nullptr) return;
        permanent->SetAd_AutomateZFCount(permanent->Ad_AutomateZFCount() + 1);
        ExtendAutomation(&PermanentMgr::Ad_AutomateZFEndTime, &PermanentMgr::SetAd_AutomateZFEndTime, AutoMateZFDuration, Constant::AdAutoMateZFRefresh);
        if (auto form = self.lock(); form && *form) (*form)->RefreshVideoButtons();
        SaveAfterReward();
    });
}

// Must succeed before anything is granted. From 250 diamonds a price of 200 leaves 50; from 150 it
// returns false with the balance untouched.
bool ADUIForm::PayDiamonds(int price) {
    PermanentCtr& permanent = PermanentCtr::I();
    // ExtendAutomation does nothing without the record, so the purchase stops here before any
    // diamonds are taken.
    if (permanent.m_permanentMgr == nullptr) return false;
    const BigDouble cost(price);
    // The negated form also refuses a NaN balance, for which the comparison is false.
    if (!(permanent.Diamond() >= cost)) return false;
    permanent.SetDiamond(permanent.Diamond() - cost);
    return true;
}

// Presses add up: two in a row charge twice and put the end 4 hours ahead, as the second extends
// the first.
void ADUIForm::AD_AutoMateEM() {
    if (!PayDiamonds(Constant::ad_aotumateEm)) return;
    ExtendAutomation(&PermanentMgr::Ad_AutomateEMEndTime, &PermanentMgr::SetAd_AutomateEMEndTime, AutoMateDiamondDuration, Constant::AdAutoMate_EMRefresh);
    RefreshDiamondButtons();
    SaveAfterReward();
}

void ADUIForm::AD_AutoMateEMUpg() {
    if (!PayDiamonds(Constant::ad_autoMateEMUpg)) return;
    // The upgrade automation has its own end time and event, so it runs independently of the EM
    // automation above.
    ExtendAutomation(&PermanentMgr::Ad_AutomateEMUpgEndTime, &PermanentMgr::SetAd_AutomateEMUpgEndTime, AutoMateDiamondDuration,
           Constant::AdAutoMate_EMUpgRefresh);
    RefreshDiamondButtons();
    SaveAfterReward();
}

void ADUIForm::AD_AutoMateJX() {
    if (!PayDiamonds(Constant::ad_autoMateJX)) return;
    ExtendAutomation(&PermanentMgr::Ad_AutomateJXEndTime, &PermanentMgr::SetAd_AutomateJXEndTime, AutoMateDiamondDuration, Constant::AdAutoMate_JXRefresh);
    RefreshDiamondButtons();
    SaveAfterReward();
}

void ADUIForm::AD_AutoMateSP() {
    if (!PayDiamonds(Constant::ad_autoMateSP)) return;
    ExtendAutomation(&PermanentMgr::Ad_AutomateSPEndTime, &PermanentMgr::SetAd_AutomateSPEndTime, AutoMateDiamondDuration, Constant::AdAutoMate_SPRefresh);
    RefreshDiamondButtons();
    SaveAfterReward();
}

// Differs from Lijishouyi only in the price: both end in PayInstantGold.
void ADUIForm::LijiShouyiTime() {
    if (!PayDiamonds(Constant::lijishouyiTime)) return;
    PayInstantGold();
}

void ADUIForm::Lijishouyi() {
    if (!PayDiamonds(Constant::lijishouyi)) return;
    PayInstantGold();
}

// Charges nothing itself, so callers must have passed PayDiamonds first.
void ADUIForm::PayInstantGold() {
    // Evaluated once, so the amount credited and the amount shown in the reward form are the same
    // even though the output keeps moving.
    const BigDouble gold = InstantGold();
    // Straight into the points: the gold is a gift, not earnings, so best and total stay.
    EntityBase& zf = GlobalCtr::I().Player->Get(Layer::ZF);
    zf.points = zf.points + gold;
    RefreshDiamondButtons();
    UIFormManager::Instance().OpenUIForm(UIFormId::GetUI, GetUIForm::UserData(GetUIForm::GoldIcon, gold));
    SaveAfterReward();
}

}  // namespace idletree
