#include "screens/GameUIForm.h"

#include <cmath>
#include <cstdint>

#include "core/BigDouble.h"
#include "core/GlobalCtr.h"
#include "core/Layer.h"
#include "core/NumberText.h"
#include "core/RandomHelper.h"
#include "core/ResourceLoad.h"
#include "events/Constant.h"
#include "events/Messenger.h"
#include "layers/zf/ZFEntity.h"
#include "persistence/GlobalMgr.h"
#include "persistence/PermanentCtr.h"
#include "persistence/PermanentMgr.h"
#include "platform/Clock.h"
#include "platform/Widgets.h"
#include "time/TimeHelper.h"

namespace idletree {

namespace {

constexpr std::string_view kMonsterAtlas = "monster";
constexpr float kBossSeconds = 10.0f;
constexpr double kDeathDelay = 0.1;

const char* OnOff(bool on) { return on ? "开" : "关"; }

GlobalMgr& Record() { return *GlobalCtr::I().globalMgr; }

}  // namespace

GameUIForm::GameUIForm() {
    WidgetSet& w = Widgets();
    txt_level = &w.AddText("txt_level");
    txt_bestLevel = &w.AddText("txt_bestLevel");
    img_health = &w.AddImage("img_health");
    txt_health = &w.AddText("txt_health");
    img_monster = &w.AddImage("img_monster");
    // The tap hits with the plain pool, as auto-attack does.
    btn_Attack = &w.AddButton("btn_Attack", {}, [this] { Attack(1.0f); });
    txt_boss = &w.AddText("txt_boss", "BOSS");
    txt_bossTime = &w.AddText("txt_bossTime", "10");
    btn_OpenBoss = &w.AddButton("btn_OpenBoss", {}, [this] { OpenBoss(); });
    btn_OpenAutoAttack = &w.AddButton("btn_OpenAutoAttack", {}, [this] { OpenAutoAttack(); });
    txt_gold = &w.AddText("txt_gold");
}

GameUIForm::~GameUIForm() {
    // The death step holds this form; it must not outlive it.
    if (m_deathCall != 0) DelayedCalls::Cancel(m_deathCall);
}

void GameUIForm::OnOpen(const std::any&) {
    Messenger<>::AddListener(Constant::ResetLevel, Callback<>::Of<&GameUIForm::ResetLevel>(this));

    // The saved monster as it stands, not rebuilt: a half-beaten monster stays half-beaten.
    GlobalMgr& record = Record();
    ShowLevels();
    ShowHealth(record.MonsterRealHealth(), record.MonsterMaxHealth());
    img_monster->SetSprite(ResourceLoad::I().GetSprite(kMonsterAtlas, record.ImgIndex()));
    ShowBoss(record.SmallMonster() == 4);
    txt_bossTime->SetText(NumberText(static_cast<int>(std::ceil(bossTime))));
    ShowGold();

    ShowToggles();
}

void GameUIForm::OnClose(bool, const std::any&) {
    Messenger<>::RemoveListener(Constant::ResetLevel, Callback<>::Of<&GameUIForm::ResetLevel>(this));
    if (m_deathCall != 0) {
        DelayedCalls::Cancel(m_deathCall);
        m_deathCall = 0;
    }
}

void GameUIForm::OnUpdate(float, float realElapseSeconds) {
    ShowGold();

    GlobalMgr& record = Record();
    if (record.SmallMonster() == 4) {
        bossTime -= realElapseSeconds;
        txt_bossTime->SetText(NumberText(static_cast<int>(std::ceil(bossTime))));
        // A boss already killed waits for its death step; the clock running out meanwhile must
        // not take the kill away.
        if (bossTime <= 0.0f && m_deathCall == 0) {
            record.SetSmallMonster(0);
            bossTime = kBossSeconds;
            InitLevelMonster();
        }
    }

    if (record.IsAutoAttack()) {
        attactTime -= realElapseSeconds;
        if (attactTime <= 0.0f) {
            attactTime = 1.0f;
            Attack(1.0f);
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

void GameUIForm::ResetLevel() {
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
}

void GameUIForm::ShowLevels() {
    const GlobalMgr& record = Record();
    txt_level->SetText(FormatText(Constant::LevelStr, record.Level()));
    txt_bestLevel->SetText(FormatText(Constant::BesetLevelStr, record.BestLevel()));
}

void GameUIForm::ShowGold() {
    txt_gold->SetText(NumberText(GlobalCtr::I().Player->Get<ZFEntity>(Layer::ZF).points));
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

}  // namespace idletree
