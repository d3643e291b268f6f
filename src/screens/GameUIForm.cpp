#include "screens/GameUIForm.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/BigDouble.h"
#include "core/EvalScope.h"
#include "core/GlobalCtr.h"
#include "core/Layer.h"
#include "core/NumberText.h"
#include "core/RandomHelper.h"
#include "core/ResourceLoad.h"
#include "events/Constant.h"
#include "events/Messenger.h"
#include "layers/zf/ZFEntity.h"
#include "persistence/DataManagerBase.h"
#include "persistence/DataManagerPool.h"
#include "persistence/GlobalMgr.h"
#include "persistence/PermanentCtr.h"
#include "persistence/PermanentMgr.h"
#include "platform/AdService.h"
#include "platform/ChangeCount.h"
#include "platform/Clock.h"
#include "platform/Engine.h"
#include "platform/UIFormManager.h"
#include "platform/Widgets.h"
#include "screens/CWUIForm.h"
#include "screens/DialogUIForm.h"
#include "screens/DuBoUIForm.h"
#include "screens/GadUI.h"
#include "screens/GetUIForm.h"
#include "screens/GuYongComponent.h"
#include "screens/OfflineUIForm.h"
#include "screens/PopNumberComponent.h"
#include "time/TimeHelper.h"
#include "time/TimeModule.h"
#include "time/TimeToRefreshControl.h"

namespace idletree {

namespace {

constexpr std::string_view kMonsterAtlas = "monster";
constexpr float kBossSeconds = 10.0f;
constexpr double kDeathDelay = 0.1;

const char* OnOff(bool on) { return on ? "开" : "关"; }

GlobalMgr& Record() { return *GlobalCtr::I().globalMgr; }

constexpr float kAdBoxInterval = 300.0f;
constexpr float kAdBoxAfterCheck = -10.0f;
constexpr double kAdBoxSeconds = 10.0;
constexpr int kDiamondsPerAd = 100;
// Less time away than this earns no offline gold.
constexpr std::int64_t kOfflineMinMs = OfflineUIForm::MinAbsenceSeconds * 1000;
// How far a boost's end time may lie beyond what its counter leaves before play brings it nearer.
constexpr std::int64_t kBoostEndSlackMs = 1000;

struct BoostInfo {
    const char* badge;
    const char* countdown;
    const char* sprite;
    std::string_view event;
};
constexpr BoostInfo kBoostInfo[] = {
    {"img_adDouble", "txt_adDoubleTime", "icon/double", Constant::AdDoubleRefresh},
    {"img_adAutoZF", "txt_adAutoZFTime", "icon/autoZF", Constant::AdAutoMateZFRefresh},
    {"img_adAutoEM", "txt_adAutoEMTime", "icon/autoEM", Constant::AdAutoMate_EMRefresh},
    {"img_adAutoEMUpg", "txt_adAutoEMUpgTime", "icon/autoEMUpg", Constant::AdAutoMate_EMUpgRefresh},
    {"img_adAutoJX", "txt_adAutoJXTime", "icon/autoJX", Constant::AdAutoMate_JXRefresh},
    {"img_adAutoSP", "txt_adAutoSPTime", "icon/autoSP", Constant::AdAutoMate_SPRefresh},
};

using BoostHandler = void (GameUIForm::*)(float);
constexpr BoostHandler kBoostHandlers[] = {
    &GameUIForm::AdDoubleRefresh,         &GameUIForm::AdAutoMateZFRefresh,
    &GameUIForm::AdAutoMate_EMRefresh,    &GameUIForm::AdAutoMate_EMUpgRefresh,
    &GameUIForm::AdAutoMate_JXRefresh,    &GameUIForm::AdAutoMate_SPRefresh,
};

}  // namespace

GameUIForm::GameUIForm() {
    WidgetSet& w = Widgets();
    txt_level = &w.AddText("txt_level");
    txt_bestLevel = &w.AddText("txt_bestLevel");
    img_health = &w.AddImage("img_health");
    txt_health = &w.AddText("txt_health");
    img_monster = &w.AddImage("img_monster");
    // The tap hits with the plain pool, as auto-attack does, and always shows its "+1".
    btn_Attack = &w.AddButton("btn_Attack", {}, [this] {
        Attack(1.0f);
        if (m_popNumber != nullptr) m_popNumber->PopNumber();
    });
    txt_boss = &w.AddText("txt_boss", "首领");
    txt_bossTime = &w.AddText("txt_bossTime", "10");
    btn_OpenBoss = &w.AddButton("btn_OpenBoss", {}, [this] { OpenBoss(); });
    btn_OpenAutoAttack = &w.AddButton("btn_OpenAutoAttack", {}, [this] { OpenAutoAttack(); });
    txt_gold = &w.AddText("txt_gold");
    txt_number = &w.AddText("txt_number");
    txt_pointGen = &w.AddText("txt_pointGen");
    txt_diamond = &w.AddText("txt_diamond");
    m_goldLabel = NumberLabel(*txt_gold);
    m_numberLabel = NumberLabel(*txt_number);
    m_pointGenLabel = NumberLabel(*txt_pointGen);
    m_diamondLabel = NumberLabel(*txt_diamond);

    float* remains[kBoostCount] = {&adDoubleRemainTImer,    &adAutoZFRemainTImer, &adAutoEMRemainTImer,
                                   &adAutoEMUpgRemainTImer, &adAutoJXRemainTImer, &adAutoSPRemainTImer};
    for (int i = 0; i < kBoostCount; ++i) {
        Boost& b = m_boosts[static_cast<std::size_t>(i)];
        b.badge = &w.AddImage(kBoostInfo[i].badge, kBoostInfo[i].sprite);
        b.badge->SetVisible(false);
        b.countdown = &w.AddText(kBoostInfo[i].countdown);
        b.countdown->SetVisible(false);
        b.remain = remains[i];
    }

    btn_OpenSetting = &w.AddButton("btn_OpenSetting", "设置", [this] { OpenSetting(); });
    btn_OpenStats = &w.AddButton("btn_OpenStats", "统计", [this] { OpenStats(); });
    btn_OpenQiandaoUi = &w.AddButton("btn_OpenQiandaoUi", "签到", [this] { OpenQiandaoUi(); });
    btn_AdDiamond = &w.AddButton("btn_AdDiamond", "看广告领钻石", [this] { AdDiamond(); });
    btn_AdBox = &w.AddButton("btn_AdBox", {}, [this] { AdBox(); });
    btn_AdBox->SetVisible(false);
    btn_AdBox->SetPosition(AdBoxStart);

    m_popNumber = &AddPanel(PopNumberComponent::PanelName, std::make_unique<PopNumberComponent>());
}

GameUIForm::~GameUIForm() {
    // The death step, the ad box's drift and a pending reward hold this form; none may outlive it.
    if (m_deathCall != 0) DelayedCalls::Cancel(m_deathCall);
    if (m_adBoxTween != 0) Tweens::Kill(m_adBoxTween);
    if (m_self) *m_self = nullptr;
    if (m_focusListener != 0) Engine::RemoveFocusListener(m_focusListener);
}

void GameUIForm::OnOpen(const std::any&) {
    Messenger<>::AddListener(Constant::ResetLevel, Callback<>::Of<&GameUIForm::ResetLevel>(this));
    Messenger<>::AddListener(Constant::BeforeReset, Callback<>::Of<&GameUIForm::SettlePendingKill>(this));

    // The saved monster as it stands, not rebuilt: a half-beaten monster stays half-beaten.
    GlobalMgr& record = Record();
    ShowLevels();
    ShowHealth(record.MonsterRealHealth(), record.MonsterMaxHealth());
    img_monster->SetSprite(ResourceLoad::I().GetSprite(kMonsterAtlas, record.ImgIndex()));
    ShowBoss(record.SmallMonster() == 4);
    ShowBossTime();
    ShowGold();

    // A payment of time away that reached the game's file and not the permanent one (the game
    // ended between the two) counts before any time away is measured.
    OfflineUIForm::SettleSavedPayment();

    // Boosts still running resume with what is left of them; those that ran out show nothing.
    // Time away is measured from the leaving time, never from a clock set back behind it: a clock
    // moved back must not lengthen a boost, so what was left at leaving is kept from now on.
    const std::int64_t now = TimeModule::GetNowTimeLong();
    const bool clockBehind = PermanentCtr::I().OfflineTime() > now;
    for (int i = 0; i < kBoostCount; ++i) {
        const std::int64_t left = BoostLeftMs(i, now);
        if (left <= 0) continue;
        if (clockBehind) SetBoostEndTime(i, TimeHelper::AddMs(now, left));
        Boost& b = m_boosts[static_cast<std::size_t>(i)];
        b.badge->SetVisible(true);
        *b.remain = static_cast<float>(left) / 1000.0f;
        ShowCountdown(b);
        SetBoostRunning(GlobalCtr::I(), PermanentCtr::I().m_permanentMgr, i, true);
    }

    Messenger<>::AddListener(Constant::MoneyChange, Callback<>::Of<&GameUIForm::MoneyChange>(this));
    AddBoostListeners();
    m_opened = true;
    m_self = std::make_shared<GameUIForm*>(this);

    AdService::FunctionDispatch(AdService::kPreload);

    // The layer selector arrives with its own screen; until then the main screen opens alone.
    UIFormManager& forms = UIFormManager::Instance();
    if (forms.HasFormClass(UIFormId::SelectUI)) forms.OpenUIForm(UIFormId::SelectUI, this);

    MoneyChange();
    CalOfflineGain();

    DiamondChange();
    Messenger<>::AddListener(Constant::DiamondChange, Callback<>::Of<&GameUIForm::DiamondChange>(this));
    Messenger<>::AddListener(Constant::QiandaoRefresh, Callback<>::Of<&GameUIForm::QiandaoTimeChange>(this));

    PermanentCtr& permanent = PermanentCtr::I();
    btn_OpenQiandaoUi->SetVisible(permanent.IsShowQiandaoBtn());
    TimeToRefreshControl::I().AddRefreshHandle(0, permanent.LastQiandaoRefreshTime(),
                                               {this, &GameUIForm::QiandaoRefresh},
                                               {this, &GameUIForm::QiandoRefreshCD});
    btn_AdDiamond->SetInteractable(permanent.Ad_diamondCount() < Constant::AdDiamondCount);

    ShowToggles();

    m_focusListener = Engine::AddFocusListener([this](bool hasFocus) { OnApplicationFocus(hasFocus); });

    // The side panels live with the main screen, so the ZF and JX automation always finds the
    // listeners that buy for it.
    AddPanel(GadUI::PanelName, std::make_unique<GadUI>());
    AddPanel(CWUIForm::PanelName, std::make_unique<CWUIForm>());
    AddPanel(DuBoUIForm::PanelName, std::make_unique<DuBoUIForm>());
    AddPanel(GuYongComponent::PanelName, std::make_unique<GuYongComponent>());

    ShowLoadNotices();
}

void GameUIForm::ShowLoadNotices() {
    // A damaged save the start set aside: without a word the player would take the backup's older
    // progress, or a new game, for progress lost, and not know the file is still there.
    const std::vector<DataManagerBase::LoadNotice> notices = DataManagerBase::TakeLoadNotices();
    if (notices.empty()) return;
    std::string message = "存档文件损坏，无法读取。";
    for (const DataManagerBase::LoadNotice& n : notices) {
        message += "\n原文件已保留为：" + std::filesystem::path(n.keptAs).filename().string();
        if (!n.backupKeptAs.empty()) message += "\n备份已保留为：" + std::filesystem::path(n.backupKeptAs).filename().string();
        message += n.fromBackup ? "\n已从自动备份恢复。" : "\n没有可用的备份，这部分记录从头开始。";
    }
    message += "\n（保留的文件与存档在同一文件夹中）";
    UIFormManager& forms = UIFormManager::Instance();
    if (!forms.HasFormClass(UIFormId::DialogForm)) return;
    forms.OpenUIForm(UIFormId::DialogForm, DialogUIForm::UserData{message, nullptr, true});
}

void GameUIForm::OnClose(bool, const std::any&) {
    if (m_focusListener != 0) {
        Engine::RemoveFocusListener(m_focusListener);
        m_focusListener = 0;
    }
    if (m_opened) {
        TimeToRefreshControl::I().RemoveRefreshHandle(0, {this, &GameUIForm::QiandaoRefresh},
                                                      {this, &GameUIForm::QiandoRefreshCD});
        Messenger<>::RemoveListener(Constant::MoneyChange, Callback<>::Of<&GameUIForm::MoneyChange>(this));
        RemoveBoostListeners();
        Messenger<>::RemoveListener(Constant::DiamondChange, Callback<>::Of<&GameUIForm::DiamondChange>(this));
        Messenger<>::RemoveListener(Constant::QiandaoRefresh,
                                    Callback<>::Of<&GameUIForm::QiandaoTimeChange>(this));
        m_opened = false;
    }
    Messenger<>::RemoveListener(Constant::ResetLevel, Callback<>::Of<&GameUIForm::ResetLevel>(this));
    Messenger<>::RemoveListener(Constant::BeforeReset, Callback<>::Of<&GameUIForm::SettlePendingKill>(this));
    if (m_deathCall != 0) {
        DelayedCalls::Cancel(m_deathCall);
        m_deathCall = 0;
    }
    if (m_adBoxTween != 0) {
        Tweens::Kill(m_adBoxTween);
        m_adBoxTween = 0;
    }
    if (m_self) *m_self = nullptr;
}

void GameUIForm::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    GlobalCtr& ctr = GlobalCtr::I();
    EntityBase& zf = ctr.Player->Get(Layer::ZF);
    m_goldLabel.Show(zf.points);
    // The health and the diamonds are shown when they change; a change of the notation reaches
    // them at once as well.
    if (m_healthNotation != ScreenNotationSerial()) {
        ShowHealth(ctr.globalMgr->MonsterRealHealth(), ctr.globalMgr->MonsterMaxHealth());
        DiamondChange();
    }
    // Game time, so a paused game neither plays nor samples.
    m_stats.Update(elapseSeconds, ctr.Number(), zf.points);

    GlobalMgr& record = *ctr.globalMgr;
    if (record.SmallMonster() == 4) {
        bossTime -= realElapseSeconds;
        ShowBossTime();
        // A boss already killed waits for its death step; the clock running out meanwhile must
        // not take the kill away.
        if (bossTime <= 0.0f && m_deathCall == 0) {
            record.SetSmallMonster(0);
            bossTime = kBossSeconds;
            InitLevelMonster();
            ChangeCount::Note();
        }
    }

    if (record.IsAutoAttack()) {
        attactTime -= realElapseSeconds;
        if (attactTime <= 0.0f) {
            attactTime = 1.0f;
            Attack(1.0f);
        }
    }

    boxTimer += realElapseSeconds;
    if (boxTimer > kAdBoxInterval) {
        boxTimer = kAdBoxAfterCheck;
        const float r = RandomHelper::GetRandomFloat(0.0f, 1.0f);
        if (r < Constant::AdBoxStartPeroperty && ctr.ClickAddNumber() > BigDouble(300)) {
            ShowAdBox();
        }
    }

    UpdateBoosts(realElapseSeconds);

    // The leaving time follows the game while it is played, so that a start after a crash or a
    // kill (where focus is never lost) pays for the time the game did not run, not again for the
    // time it was played or an offer already taken. Not while away, nor while an offer of time
    // away is opening (it measures from the leaving time when it opens). An offer open and not
    // yet taken keeps what it owes in the permanent record itself.
    m_seenTimer += realElapseSeconds;
    if (m_seenTimer >= 1.0f) {
        m_seenTimer = 0.0f;
        UIFormManager& forms = UIFormManager::Instance();
        if (PermanentCtr::I().m_permanentMgr != nullptr && Engine::HasFocus() &&
            !forms.IsLoadingUIForm(UIFormId::OfflineUI)) {
            // It follows the clock back too (one that ran fast and was put right must not leave it
            // in the future, where a crash would pay no time away and end every boost); so the
            // boosts' end times are first brought to what their counters leave, as on leaving,
            // and a clock set back does not lengthen them.
            const std::int64_t now = TimeModule::GetNowTimeLong();
            for (int i = 0; i < kBoostCount; ++i) BringBoostEndToCounter(i, now, kBoostEndSlackMs);
            PermanentCtr::I().SetOfflineTime(now);
        }
    }
}

void GameUIForm::Attack(float mutile) {
    if (isAttack) return;
    isAttack = true;

    GlobalCtr& ctr = GlobalCtr::I();
    const BigDouble n = ctr.Number();
    ctr.SetNumber(BigDouble::Zero);

    GlobalMgr& record = Record();
    const BigDouble full = record.MonsterMaxHealth();
    const BigDouble h = record.MonsterRealHealth() - n * BigDouble(mutile);
    ShowHealth(h, full);
    record.SetMonsterRealHealth(h);
    if (h > BigDouble::Zero) {
        isAttack = false;
        return;
    }

    record.SetMonsterRealHealth(BigDouble::Zero);
    ShowHealth(BigDouble::Zero, full);
    m_deathCall = DelayedCalls::Schedule(kDeathDelay, [this] { MonsterDeath(); });
}

void GameUIForm::MonsterDeath() {
    m_deathCall = 0;
    GlobalCtr& ctr = GlobalCtr::I();
    GlobalMgr& record = Record();

    BigDouble gold = ctr.GetMonsterGold();
    const std::int64_t now = TimeHelper::ToTimestampLong(Clock::Current().Now());
    const PermanentMgr* permanent = PermanentCtr::I().m_permanentMgr;
    const bool autoZF = permanent != nullptr && permanent->Ad_AutomateZFEndTime() > now;
    if (autoZF && !ctr.Player->Get(Layer::JX).HaveMilestone(4)) gold = gold * BigDouble(0.9);
    ctr.Player->AddPoints(Layer::ZF, gold);
    ShowGold();

    int small = record.SmallMonster() + 1;
    if (small == 4 && !record.IsOpenBoss()) small = 0;
    record.SetSmallMonster(small);

    InitLevelMonster();
    isAttack = false;
}

void GameUIForm::InitLevelMonster() {
    GlobalMgr& record = Record();
    const std::int64_t level = record.Level();
    const int small = record.SmallMonster();

    const BigDouble base = BigDouble(5).Pow(static_cast<long long>(level));
    const std::int64_t a = level + 4 <= 36 ? level + 4 : RandomHelper::GetRandom(5, 36);

    BigDouble full;
    if (small == 4) {
        full = base;
        ShowBoss(true);
        txt_bossTime->SetText("10");
        m_bossTimeShown = 10;
        record.SetImgIndex(a);
    } else {
        full = BigDouble::Max(base / BigDouble(10), BigDouble(2));
        ShowBoss(false);
        record.SetImgIndex(a + small - 4);
    }
    record.SetMonsterMaxHealth(full);
    record.SetMonsterRealHealth(full);

    if (small >= 5) {
        bossTime = kBossSeconds;
        record.SetSmallMonster(0);
        record.SetLevel(level + 1);
        if (record.BestLevel() < record.Level()) record.SetBestLevel(record.Level());
        ShowLevels();
    }

    img_health->SetFillAmount(1.0f);
    img_monster->SetSprite(ResourceLoad::I().GetSprite(kMonsterAtlas, record.ImgIndex()));
    txt_health->SetText(FormatText(Constant::persentStr, full, full));
}

void GameUIForm::SettlePendingKill() {
    if (m_deathCall == 0) return;
    DelayedCalls::Cancel(m_deathCall);
    MonsterDeath();
}

void GameUIForm::ResetLevel() {
    // A kill still waiting for its death step is settled first (a reset settles it before it
    // clears anything): it pays for the monster killed, and the new level's first monster is not
    // counted as beaten.
    SettlePendingKill();
    GlobalMgr& record = Record();
    record.SetLevel(1);
    record.SetSmallMonster(0);
    InitLevelMonster();
    txt_level->SetText(FormatText(Constant::LevelStr, record.Level()));
}

void GameUIForm::OpenBoss() {
    GlobalMgr& record = Record();
    record.SetIsOpenBoss(!record.IsOpenBoss());
    btn_OpenBoss->SetText(OnOff(record.IsOpenBoss()));
}

void GameUIForm::OpenAutoAttack() {
    GlobalMgr& record = Record();
    record.SetIsAutoAttack(!record.IsAutoAttack());
    btn_OpenAutoAttack->SetText(OnOff(record.IsAutoAttack()));
    attactTime = 1.0f;
}

void GameUIForm::ShowHealth(const BigDouble& remaining, const BigDouble& full) {
    img_health->SetFillAmount(static_cast<float>((remaining / full).ToDouble()));
    txt_health->SetText(FormatText(Constant::persentStr, remaining, full));
    m_healthNotation = ScreenNotationSerial();
}

void GameUIForm::ShowLevels() {
    const GlobalMgr& record = Record();
    txt_level->SetText(FormatText(Constant::LevelStr, record.Level()));
    txt_bestLevel->SetText(FormatText(Constant::BesetLevelStr, record.BestLevel()));
}

void GameUIForm::UpdatePanels(float elapseSeconds, float realElapseSeconds) {
    // Of this screen's panels only the side panels update each frame, and they only read for
    // their widgets: with nothing to show them to, or on a frame where nothing they read can have
    // changed, they are left as they are; where they update one memo serves them all (two of them
    // read the priests' effect).
    if (!Engine::Watched() || !ChangeCount::MovedSince(m_panelsShownAt)) return;
    EvalScope scope;
    UIFormLogic::UpdatePanels(elapseSeconds, realElapseSeconds);
}

void GameUIForm::ShowGold() {
    m_goldLabel.Show(GlobalCtr::I().Player->Get<ZFEntity>(Layer::ZF).points);
}

void GameUIForm::ShowBossTime() {
    // Whole seconds: the text changes once a second, not every frame.
    const int seconds = static_cast<int>(std::ceil(bossTime));
    if (seconds == m_bossTimeShown) return;
    txt_bossTime->SetText(NumberText(seconds));
    m_bossTimeShown = seconds;
}

void GameUIForm::ShowBoss(bool visible) {
    txt_boss->SetVisible(visible);
    txt_bossTime->SetVisible(visible);
}

void GameUIForm::ShowToggles() {
    const GlobalMgr& record = Record();
    btn_OpenBoss->SetText(OnOff(record.IsOpenBoss()));
    btn_OpenAutoAttack->SetText(OnOff(record.IsAutoAttack()));
}

void GameUIForm::MoneyChange() {
    GlobalCtr& ctr = GlobalCtr::I();
    // Evaluated even when nothing shows it: the evaluation stores the rate the formulas read.
    const BigDouble rate = ctr.Player->PointGen();
    // Unwatched, the labels catch up at the next change of the energy points once watched.
    if (!Engine::Watched()) return;
    m_numberLabel.Show(ctr.Number());
    m_pointGenLabel.Show(rate);
}

void GameUIForm::DiamondChange() { m_diamondLabel.Show(PermanentCtr::I().Diamond()); }

void GameUIForm::QiandaoRefresh(std::int64_t refreshTime) {
    btn_OpenQiandaoUi->SetVisible(true);
    PermanentCtr& permanent = PermanentCtr::I();
    permanent.SetLastQiandaoRefreshTime(refreshTime);
    permanent.SetIsShowQiandaoBtn(true);
    permanent.SetAd_addSpeedCount(0);
    permanent.SetAd_diamondCount(0);
    if (permanent.m_permanentMgr != nullptr) permanent.m_permanentMgr->SetAd_AutomateZFCount(0);
    // The day's diamond ads are available again now, not only after a restart.
    btn_AdDiamond->SetInteractable(true);
}

void GameUIForm::QiandoRefreshCD(std::int64_t) {}

void GameUIForm::QiandaoTimeChange() {
    PermanentCtr::I().SetIsShowQiandaoBtn(false);
    btn_OpenQiandaoUi->SetVisible(false);
}

void GameUIForm::AdDoubleRefresh(float seconds) { OnBoostEvent(kDouble, seconds); }
void GameUIForm::AdAutoMateZFRefresh(float seconds) { OnBoostEvent(kAutoZF, seconds); }
void GameUIForm::AdAutoMate_EMRefresh(float seconds) { OnBoostEvent(kAutoEM, seconds); }
void GameUIForm::AdAutoMate_EMUpgRefresh(float seconds) { OnBoostEvent(kAutoEMUpg, seconds); }
void GameUIForm::AdAutoMate_JXRefresh(float seconds) { OnBoostEvent(kAutoJX, seconds); }
void GameUIForm::AdAutoMate_SPRefresh(float seconds) { OnBoostEvent(kAutoSP, seconds); }

void GameUIForm::AddBoostListeners() {
    for (int i = 0; i < kBoostCount; ++i) {
        Messenger<float>::AddListener(kBoostInfo[i].event, Callback<float>(this, kBoostHandlers[i]));
    }
}

void GameUIForm::RemoveBoostListeners() {
    for (int i = 0; i < kBoostCount; ++i) {
        Messenger<float>::RemoveListener(kBoostInfo[i].event, Callback<float>(this, kBoostHandlers[i]));
    }
}

std::int64_t GameUIForm::BoostEndTime(int boost) const {
    const PermanentMgr* p = PermanentCtr::I().m_permanentMgr;
    switch (boost) {
        case kDouble: return Record().AdDoubleEndTime();
        case kAutoZF: return p ? p->Ad_AutomateZFEndTime() : 0;
        case kAutoEM: return p ? p->Ad_AutomateEMEndTime() : 0;
        case kAutoEMUpg: return p ? p->Ad_AutomateEMUpgEndTime() : 0;
        case kAutoJX: return p ? p->Ad_AutomateJXEndTime() : 0;
        case kAutoSP: return p ? p->Ad_AutomateSPEndTime() : 0;
        default: return 0;
    }
}

std::int64_t GameUIForm::BoostLeftMs(int boost, std::int64_t now) const {
    // Time away is measured from the leaving time, never from a clock set back behind it.
    return TimeHelper::SubMs(BoostEndTime(boost), std::max(now, PermanentCtr::I().OfflineTime()));
}

void GameUIForm::BringBoostEndToCounter(int boost, std::int64_t now, std::int64_t slackMs) {
    // A boost that has run out ends now at the latest: a clock set back behind its old end must
    // not bring it back at the next start.
    const float remain = std::max(0.0f, *m_boosts[static_cast<std::size_t>(boost)].remain);
    const std::int64_t byCounter = TimeHelper::AddMs(now, TimeHelper::SecondsToMs(static_cast<double>(remain)));
    if (TimeHelper::SubMs(BoostEndTime(boost), byCounter) > slackMs) SetBoostEndTime(boost, byCounter);
}

void GameUIForm::SetBoostEndTime(int boost, std::int64_t end) {
    PermanentMgr* p = PermanentCtr::I().m_permanentMgr;
    switch (boost) {
        case kDouble: Record().SetAdDoubleEndTime(end); break;
        case kAutoZF: if (p) p->SetAd_AutomateZFEndTime(end); break;
        case kAutoEM: if (p) p->SetAd_AutomateEMEndTime(end); break;
        case kAutoEMUpg: if (p) p->SetAd_AutomateEMUpgEndTime(end); break;
        case kAutoJX: if (p) p->SetAd_AutomateJXEndTime(end); break;
        case kAutoSP: if (p) p->SetAd_AutomateSPEndTime(end); break;
        default: break;
    }
}

void GameUIForm::SetBoostRunning(GlobalCtr& ctr, PermanentMgr* p, int boost, bool running) {
    switch (boost) {
        case kDouble: ctr.AdDouble = running; break;
        case kAutoZF: ctr.AdAutoZF = running; break;
        case kAutoEM: ctr.AdAutoEM = running; break;
        case kAutoEMUpg: if (p) p->SetAutoFinderUpgrade(running); break;
        case kAutoJX: if (p) p->SetAutoWorkerUpgrade(running); break;
        case kAutoSP: if (p) p->SetAutoSpellRebuyables(running); break;
        default: break;
    }
}

void GameUIForm::OnBoostEvent(int boost, float seconds) {
    Boost& b = m_boosts[static_cast<std::size_t>(boost)];
    SetBoostRunning(GlobalCtr::I(), PermanentCtr::I().m_permanentMgr, boost, true);
    b.badge->SetVisible(true);
    *b.remain += seconds;
    ShowCountdown(b);
}

void GameUIForm::ShowCountdown(const Boost& boost) {
    boost.countdown->SetVisible(true);
    // A float past the int range would not convert; no boost runs anywhere near that long.
    const float remain = std::clamp(*boost.remain, 0.0f, 2.0e9f);
    boost.countdown->SetText(TimeHelper::ToHHMMSS(static_cast<int>(remain)));
}

void GameUIForm::UpdateBoosts(float dt) {
    // Looked up once: this runs every frame for all six boosts.
    GlobalCtr& ctr = GlobalCtr::I();
    PermanentMgr* permanent = PermanentCtr::I().m_permanentMgr;
    for (int i = 0; i < kBoostCount; ++i) {
        Boost& b = m_boosts[static_cast<std::size_t>(i)];
        if ((*b.remain > 0.0f) != b.running) {
            b.running = *b.remain > 0.0f;
            ChangeCount::Note();
        }
        if (*b.remain > 0.0f) {
            SetBoostRunning(ctr, permanent, i, true);
            if (*b.remain != b.shown) b.exact = *b.remain;
            // A long frame does not leave it below 0, where the next purchase would start short.
            b.exact = std::max(0.0, b.exact - static_cast<double>(dt));
            *b.remain = static_cast<float>(b.exact);
            b.shown = *b.remain;
            ShowCountdown(b);
        } else {
            if (b.badge->Visible()) {
                b.badge->SetVisible(false);
                b.countdown->SetVisible(false);
            }
            SetBoostRunning(ctr, permanent, i, false);
        }
    }
}

void GameUIForm::OpenSetting() { UIFormManager::Instance().OpenUIForm(UIFormId::SettingUI, this); }

void GameUIForm::OpenStats() {
    // The form finds this screen's samples itself, so it never holds them past this screen.
    UIFormManager::Instance().OpenUIForm(UIFormId::StatsUI);
}

void GameUIForm::OpenQiandaoUi() { UIFormManager::Instance().OpenUIForm(UIFormId::QianDaoUI); }

void GameUIForm::AdDiamond() {
    if (PermanentCtr::I().Ad_diamondCount() >= Constant::AdDiamondCount) return;
    std::weak_ptr<GameUIForm*> self = m_self;
    AdService::FunctionDispatch(AdService::kShow, [self] {
        PermanentCtr& permanent = PermanentCtr::I();
        permanent.SetAd_diamondCount(permanent.Ad_diamondCount() + 1);
        const BigDouble paid(static_cast<double>(permanent.Ad_diamondCount()) * kDiamondsPerAd);
        permanent.SetDiamond(permanent.Diamond() + paid);
        // Saved at once, as every ad reward is: the player watched a video for it.
        DataManagerPool::Instance().SaveData();
        // The reward is the player's even when the screen has gone meanwhile.
        auto form = self.lock();
        if (form && *form != nullptr && permanent.Ad_diamondCount() >= Constant::AdDiamondCount) {
            (*form)->btn_AdDiamond->SetInteractable(false);
        }
        UIFormManager::Instance().OpenUIForm(UIFormId::GetUI, GetUIForm::UserData(GetUIForm::DiamondIcon, paid));
    });
}

void GameUIForm::ShowAdBox() {
    if (m_adBoxTween != 0) Tweens::Kill(m_adBoxTween);
    btn_AdBox->SetPosition(AdBoxStart);
    btn_AdBox->SetVisible(true);
    m_adBoxTween = Tweens::Move(AdBoxStart, AdBoxEnd, kAdBoxSeconds, [this](UIVec2 p) { btn_AdBox->SetPosition(p); },
                                {.ease = Ease::InOutExpo,
                                 .onComplete =
                                     [this] {
                                         m_adBoxTween = 0;
                                         btn_AdBox->SetVisible(false);
                                     },
                                 .target = btn_AdBox});
}

void GameUIForm::AdBox() {
    if (m_adBoxTween != 0) {
        Tweens::Kill(m_adBoxTween);
        m_adBoxTween = 0;
    }
    btn_AdBox->SetVisible(false);
    UIFormManager::Instance().OpenUIForm(UIFormId::AdBoxUI);
}

void GameUIForm::OnApplicationFocus(bool hasFocus) {
    // A boost ends at its end time on the wall clock, whatever the game did meanwhile; a clock
    // moved back during play must not lengthen it, nor one moved on, or time away, keep it going.
    const std::int64_t now = TimeModule::GetNowTimeLong();
    if (!hasFocus) {
        // The counter ran on game time: the stored end is only ever brought nearer by it.
        for (int i = 0; i < kBoostCount; ++i) BringBoostEndToCounter(i, now, 0);
        // An offer of time away still opening measures from the leaving time when it opens: kept,
        // so that it pays this absence too instead of nothing. One open and not yet taken
        // measures this absence itself on the return.
        UIFormManager& forms = UIFormManager::Instance();
        const std::int64_t leaving = TimeHelper::ToTimestampLong(Clock::Current().Now());
        if (auto* offer = forms.GetUIForm<OfflineUIForm>(UIFormId::OfflineUI)) offer->NoteLeaving(leaving);
        if (!forms.IsLoadingUIForm(UIFormId::OfflineUI)) PermanentCtr::I().SetOfflineTime(leaving);
        DataManagerPool::Instance().SaveData();
        Engine::SetPaused(true);
    } else {
        // Back from time away: what is left is at most what the end time leaves, as at a start.
        for (int i = 0; i < kBoostCount; ++i) {
            float& remain = *m_boosts[static_cast<std::size_t>(i)].remain;
            if (remain <= 0.0f) continue;
            const double left = static_cast<double>(BoostLeftMs(i, now)) / 1000.0;
            remain = static_cast<float>(std::max(0.0, std::min(static_cast<double>(remain), left)));
            // One that ran out while away is off before the time away is paid at today's output.
            if (remain <= 0.0f) SetBoostRunning(GlobalCtr::I(), PermanentCtr::I().m_permanentMgr, i, false);
        }
        CalOfflineGain();
        Engine::SetPaused(false);
    }
}

void GameUIForm::CalOfflineGain() {
    // A clock that went back behind the leaving time gives a negative time away: nothing is due.
    const std::int64_t away = TimeHelper::SubMs(TimeModule::GetNowTimeLong(), PermanentCtr::I().OfflineTime());
    UIFormManager& forms = UIFormManager::Instance();
    // An offer the last run showed and nobody took is offered again whatever this absence was.
    const bool owed = OfflineUIForm::HasStoredOwed() && !forms.HasUIForm(UIFormId::OfflineUI);
    if (away < kOfflineMinMs && !owed) return;
    const BigDouble gen = GlobalCtr::I().Player->PointGen();
    if (!(gen > BigDouble::Zero) && !owed) return;
    // An offer still opening measures up to the moment it opens, this time away included.
    if (forms.IsLoadingUIForm(UIFormId::OfflineUI)) return;
    // Away again before the last offer was taken: this time away joins it (the form opens once).
    if (auto* open = forms.GetUIForm<OfflineUIForm>(UIFormId::OfflineUI)) {
        open->AddAbsence(gen);
        return;
    }
    if (forms.HasFormClass(UIFormId::OfflineUI)) forms.OpenUIForm(UIFormId::OfflineUI, gen);
}

void GameUIForm::PopNumber() {
    Text& copy = Widgets().AddText("txt_popCopy" + std::to_string(m_popCopies++));
    copy.SetPosition(PopNumberComponent::PointerPosition());
}

void GameUIForm::PopNumberRandomPos() { PopNumber(); }

}  // namespace idletree
