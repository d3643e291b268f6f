// The main screen beyond combat, on the real game booted headless: the boost badges, the labels,
// the sign-in button and its daily refresh, the diamond ad, the ad box, the settings button,
// leaving and returning to the app, and closing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/BigDouble.h"
#include "core/GameApp.h"
#include "core/GlobalCtr.h"
#include "core/NumberText.h"
#include "core/ProcessState.h"
#include "events/Constant.h"
#include "events/Messenger.h"
#include "persistence/DataManagerPool.h"
#include "persistence/GlobalMgr.h"
#include "persistence/PermanentCtr.h"
#include "persistence/PermanentMgr.h"
#include "platform/AdService.h"
#include "platform/Clock.h"
#include "platform/Engine.h"
#include "platform/UIFormManager.h"
#include "platform/Widgets.h"
#include "screens/GameUIForm.h"
#include "screens/GetUIForm.h"
#include "support/TestFiles.h"
#include "time/TimeHelper.h"
#include "time/TimeModule.h"

namespace idletree {
namespace {

class MainScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        Clock::UseFake(DateTime(2026, 12, 22, 9, 0, 0));
        Boot();
    }
    void TearDown() override {
        ResetProcessState();
        Clock::UseReal();
    }
    // A fresh start from the files in the data directory, as a new process would.
    void Boot() {
        ResetProcessState();
        GameApp::Start(dir_.path);
        ASSERT_TRUE(GameApp::RunUntilMainScreen(1000, 0.02));
        form_ = GameApp::MainScreen();
        ASSERT_NE(form_, nullptr);
        // Only the test attacks.
        if (Record().IsAutoAttack()) Form().OpenAutoAttack();
    }
    void SaveAndBoot() {
        DataManagerPool::Instance().SaveData();
        Boot();
    }

    GameUIForm& Form() { return *form_; }
    GlobalMgr& Record() { return *GlobalCtr::I().globalMgr; }
    PermanentMgr& Permanent() { return *PermanentCtr::I().m_permanentMgr; }
    Widget& W(const char* name) {
        Widget* w = Form().Widgets().Find(name);
        EXPECT_NE(w, nullptr) << name;
        return *w;
    }
    std::string TextOf(const char* name) {
        if (auto* t = Form().Widgets().Find<Text>(name)) return t->GetText();
        ADD_FAILURE() << "no text " << name;
        return {};
    }
    Button& Btn(const char* name) { return *Form().Widgets().Find<Button>(name); }
    std::int64_t Now() { return TimeModule::GetNowTimeLong(); }

    test::TempDir dir_{"mainscreen"};
    GameUIForm* form_ = nullptr;
};

TEST_F(MainScreenTest, OpeningRebuildsBoostsFromTheirEndTimes) {
    Record().SetAdDoubleEndTime(Now() - 1000);           // ran out while away
    Permanent().SetAd_AutomateZFEndTime(Now() + 3'600'500);  // an hour left
    Permanent().SetAd_AutomateSPEndTime(0);
    SaveAndBoot();

    EXPECT_FALSE(W("img_adDouble").Visible());
    EXPECT_TRUE(W("img_adAutoZF").Visible());
    EXPECT_NEAR(Form().adAutoZFRemainTImer, 3600.0f, 1.0f);
    EXPECT_EQ(TextOf("txt_adAutoZFTime"), TimeHelper::ToHHMMSS(static_cast<int>(Form().adAutoZFRemainTImer)));
    EXPECT_FALSE(W("img_adAutoSP").Visible());

    Engine::Frame(0.02);
    EXPECT_FALSE(GlobalCtr::I().AdDouble);
    EXPECT_TRUE(GlobalCtr::I().AdAutoZF);
    EXPECT_FALSE(Permanent().AutoSpellRebuyables());
}

TEST_F(MainScreenTest, BoostEventsAddToTheCountdownWhichSwitchesTheBoostOffWhenItRunsOut) {
    struct Case {
        std::string_view event;
        const char* badge;
        const char* countdown;
        float GameUIForm::*remain;
        std::function<bool()> running;
    };
    const Case cases[] = {
        {Constant::AdDoubleRefresh, "img_adDouble", "txt_adDoubleTime", &GameUIForm::adDoubleRemainTImer,
         [] { return GlobalCtr::I().AdDouble; }},
        {Constant::AdAutoMateZFRefresh, "img_adAutoZF", "txt_adAutoZFTime", &GameUIForm::adAutoZFRemainTImer,
         [] { return GlobalCtr::I().AdAutoZF; }},
        {Constant::AdAutoMate_EMRefresh, "img_adAutoEM", "txt_adAutoEMTime", &GameUIForm::adAutoEMRemainTImer,
         [] { return GlobalCtr::I().AdAutoEM; }},
        {Constant::AdAutoMate_EMUpgRefresh, "img_adAutoEMUpg", "txt_adAutoEMUpgTime",
         &GameUIForm::adAutoEMUpgRemainTImer, [this] { return Permanent().AutoFinderUpgrade(); }},
        {Constant::AdAutoMate_JXRefresh, "img_adAutoJX", "txt_adAutoJXTime", &GameUIForm::adAutoJXRemainTImer,
         [this] { return Permanent().AutoWorkerUpgrade(); }},
        {Constant::AdAutoMate_SPRefresh, "img_adAutoSP", "txt_adAutoSPTime", &GameUIForm::adAutoSPRemainTImer,
         [this] { return Permanent().AutoSpellRebuyables(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.event));
        EXPECT_FALSE(W(c.badge).Visible());
        Messenger<float>::Broadcast(c.event, 3600.0f);
        Messenger<float>::Broadcast(c.event, 125.5f);  // while running: added on
        EXPECT_TRUE(W(c.badge).Visible());
        EXPECT_TRUE(c.running());
        EXPECT_FLOAT_EQ(Form().*c.remain, 3725.5f);
        EXPECT_EQ(TextOf(c.countdown), "1:02:05");
    }

    Engine::Frame(2.0);
    EXPECT_EQ(TextOf("txt_adDoubleTime"), "1:02:03");
    // Past zero: on for one more frame, then off with its badge gone.
    for (const Case& c : cases) Form().*c.remain = 0.01f;
    Engine::Frame(0.02);
    for (const Case& c : cases) EXPECT_TRUE(c.running());
    Engine::Frame(0.02);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.event));
        EXPECT_FALSE(c.running());
        EXPECT_FALSE(W(c.badge).Visible());
        EXPECT_FALSE(W(c.countdown).Visible());
    }
}

// Frames of 1/60 s take exactly their time off a boost however long it has left: in float
// steps a four-hour boost lost 0.4 % of each frame, and one stacked past twelve days none at all.
TEST_F(MainScreenTest, BoostCountdownsTakeEachFrameExactlyAtAnyLength) {
    struct Case {
        float start;
        int frames;
    };
    for (const Case c : {Case{14400.0f, 6000}, Case{1'000'000.0f, 600}}) {
        SCOPED_TRACE(c.start);
        Messenger<float>::Broadcast(Constant::AdAutoMateZFRefresh, c.start);
        for (int i = 0; i < c.frames; ++i) Engine::Frame(1.0 / 60.0);
        EXPECT_NEAR(Form().adAutoZFRemainTImer, c.start - static_cast<float>(c.frames) / 60.0f, 0.02f);
        Form().adAutoZFRemainTImer = 0.0f;  // set from outside: taken over at the next frame
        Engine::Frame(1.0 / 60.0);
        EXPECT_EQ(Form().adAutoZFRemainTImer, 0.0f);
    }
}

TEST_F(MainScreenTest, LabelsFollowEnergyPointsAndDiamonds) {
    GlobalCtr::I().SetNumber(BigDouble(12345));
    EXPECT_EQ(TextOf("txt_number"), NumberText(BigDouble(12345)));
    EXPECT_EQ(TextOf("txt_pointGen"), NumberText(GlobalCtr::I().Player->PointGen()));
    PermanentCtr::I().SetDiamond(BigDouble(777));
    EXPECT_EQ(TextOf("txt_diamond"), "777");
}

// A change of the window's number format reaches the texts shown when their amount changes (the
// diamonds, the monster's health) at the next frame, though nothing else changed.
TEST_F(MainScreenTest, ANewNumberFormatReachesTheTextsAlreadyShown) {
    SetScreenNotation(Notation::Default);
    PermanentCtr::I().SetDiamond(BigDouble(123456));
    Record().SetMonsterRealHealth(BigDouble(250000));
    Record().SetMonsterMaxHealth(BigDouble(250000));
    Engine::Frame(0.02);
    EXPECT_EQ(TextOf("txt_diamond"), "1.235E5");
    EXPECT_EQ(TextOf("txt_health"), "2.5E5/2.5E5");
    SetScreenNotation(Notation::Scientific);
    Engine::Frame(0.02);
    EXPECT_EQ(TextOf("txt_diamond"), "1.23e5");
    EXPECT_EQ(TextOf("txt_health"), "2.50e5/2.50e5");
    ClearScreenNotation();
}

TEST_F(MainScreenTest, TwentiethDiamondAdPaysTwoThousandAndDisablesTheButton) {
    Engine::Frame(0.02);  // the day's refresh, which zeroes the counters, runs on the first frame
    PermanentCtr& p = PermanentCtr::I();
    p.SetAd_diamondCount(18);
    p.SetDiamond(BigDouble::Zero);

    // Closing the video early pays nothing.
    ASSERT_TRUE(Btn("btn_AdDiamond").Click());
    ASSERT_TRUE(AdService::Pending());
    ASSERT_TRUE(AdService::Close());
    EXPECT_EQ(p.Ad_diamondCount(), 18);

    ASSERT_TRUE(Btn("btn_AdDiamond").Click());
    ASSERT_TRUE(AdService::Complete());
    EXPECT_EQ(p.Ad_diamondCount(), 19);
    EXPECT_EQ(p.Diamond(), BigDouble(1900));
    EXPECT_TRUE(Btn("btn_AdDiamond").Interactable());

    ASSERT_TRUE(Btn("btn_AdDiamond").Click());
    ASSERT_TRUE(AdService::Complete());
    EXPECT_EQ(p.Ad_diamondCount(), 20);
    EXPECT_EQ(p.Diamond(), BigDouble(3900));
    EXPECT_FALSE(Btn("btn_AdDiamond").Interactable());
    EXPECT_FALSE(Btn("btn_AdDiamond").Click());
    Form().AdDiamond();  // even called directly: no 21st video
    EXPECT_FALSE(AdService::Pending());

    Engine::Frame(0.02);
    auto* popup = UIFormManager::Instance().GetUIForm<GetUIForm>(UIFormId::GetUI);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Widgets().Find<Text>("txt_amount")->GetText(), "2000");
    EXPECT_TRUE(popup->Widgets().Find("img_diamond")->Visible());

    // A new session starts with the button off while the limit is reached.
    SaveAndBoot();
    EXPECT_FALSE(Btn("btn_AdDiamond").Interactable());
}

TEST_F(MainScreenTest, SignInButtonFollowsTheRecordTheClaimAndTheDailyRefresh) {
    PermanentCtr& p = PermanentCtr::I();
    p.SetIsShowQiandaoBtn(false);
    SaveAndBoot();
    EXPECT_FALSE(W("btn_OpenQiandaoUi").Visible());

    PermanentCtr& q = PermanentCtr::I();
    q.SetAd_diamondCount(20);
    q.SetAd_addSpeedCount(6);
    Permanent().SetAd_AutomateZFCount(1);
    SaveAndBoot();
    ASSERT_FALSE(Btn("btn_AdDiamond").Interactable());

    // Midnight passes while playing.
    Clock::CurrentFake()->Set(DateTime(2026, 12, 22, 23, 59, 59));
    for (int i = 0; i < 150; ++i) Engine::Frame(0.02);
    PermanentCtr& r = PermanentCtr::I();
    EXPECT_TRUE(W("btn_OpenQiandaoUi").Visible());
    EXPECT_TRUE(r.IsShowQiandaoBtn());
    EXPECT_EQ(r.Ad_diamondCount(), 0);
    EXPECT_EQ(r.Ad_addSpeedCount(), 0);
    EXPECT_EQ(Permanent().Ad_AutomateZFCount(), 0);
    EXPECT_EQ(r.LastQiandaoRefreshTime(), TimeHelper::ToTimestampLong(DateTime(2026, 12, 23, 0, 0, 0)));
    EXPECT_TRUE(Btn("btn_AdDiamond").Interactable());

    // The day's sign-in is claimed.
    Messenger<>::Broadcast(Constant::QiandaoRefresh);
    EXPECT_FALSE(W("btn_OpenQiandaoUi").Visible());
    EXPECT_FALSE(r.IsShowQiandaoBtn());
}

TEST_F(MainScreenTest, AdBoxTimerChecksEveryFiveMinutesAndTheBoxDriftsAndHides) {
    Form().boxTimer = 299.99f;
    Engine::Frame(0.02);
    EXPECT_FLOAT_EQ(Form().boxTimer, -10.0f);
    // With a tap gain of 1 the timer never shows it.
    EXPECT_FALSE(W("btn_AdBox").Visible());

    Form().ShowAdBox();
    EXPECT_TRUE(W("btn_AdBox").Visible());
    EXPECT_EQ(W("btn_AdBox").Position(), GameUIForm::AdBoxStart);
    Engine::Frame(5.0);
    const UIVec2 mid = W("btn_AdBox").Position();
    EXPECT_LT(mid.x, GameUIForm::AdBoxStart.x);
    EXPECT_GT(mid.x, GameUIForm::AdBoxEnd.x);
    Engine::Frame(5.1);
    EXPECT_FALSE(W("btn_AdBox").Visible());
    EXPECT_EQ(W("btn_AdBox").Position(), GameUIForm::AdBoxEnd);

    // Pressed while drifting: gone at once, and the drift no longer moves it.
    Form().ShowAdBox();
    ASSERT_TRUE(Btn("btn_AdBox").Click());
    EXPECT_FALSE(W("btn_AdBox").Visible());
    Engine::Frame(3.0);
    EXPECT_EQ(W("btn_AdBox").Position(), GameUIForm::AdBoxStart);
}

TEST_F(MainScreenTest, SettingsButtonOpensTheSettingsForm) {
    ASSERT_TRUE(Btn("btn_OpenSetting").Click());
    Engine::Frame(0.02);
    UIFormLogic* settings = UIFormManager::Instance().GetUIForm(UIFormId::SettingUI);
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->ClassName(), "SettingUIForm");
}

TEST_F(MainScreenTest, LeavingTheAppStoresTheTimeAndSavesAtOnce) {
    PermanentCtr::I().SetDiamond(BigDouble(4242));
    Clock::CurrentFake()->Set(DateTime(2026, 12, 22, 10, 30, 0));
    Engine::SetFocus(false);
    const std::int64_t leaving = TimeHelper::ToTimestampLong(DateTime(2026, 12, 22, 10, 30, 0));
    EXPECT_EQ(PermanentCtr::I().OfflineTime(), leaving);
    EXPECT_TRUE(Engine::Paused());
    Engine::SetFocus(true);
    EXPECT_FALSE(Engine::Paused());

    // Nothing else saved it: a new start finds both on disk.
    Boot();
    EXPECT_EQ(PermanentCtr::I().OfflineTime(), leaving);
    EXPECT_EQ(PermanentCtr::I().Diamond(), BigDouble(4242));
}

TEST_F(MainScreenTest, ClosingRemovesEveryListener) {
    UIFormManager::Instance().CloseUIForm(Form());
    Engine::Frame(0.02);  // the closed form is gone now
    const std::int64_t before = PermanentCtr::I().OfflineTime();
    // None of these may reach the destroyed form.
    Engine::SetFocus(false);
    Engine::SetFocus(true);
    EXPECT_EQ(PermanentCtr::I().OfflineTime(), before);
    GlobalCtr::I().SetNumber(BigDouble(3));
    PermanentCtr::I().SetDiamond(BigDouble(3));
    Messenger<float>::Broadcast(Constant::AdDoubleRefresh, 10.0f);
    Messenger<>::Broadcast(Constant::QiandaoRefresh);
    Clock::CurrentFake()->Set(DateTime(2026, 12, 22, 23, 59, 59));
    for (int i = 0; i < 100; ++i) Engine::Frame(0.02);
}

}  // namespace
}  // namespace idletree
