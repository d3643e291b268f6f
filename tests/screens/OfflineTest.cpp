// Offline earnings on the real game booted headless: the check when the main screen opens and when
// focus returns, the popup's time and gold with the fifteen-day cap, taking and doubling, and a
// clock moved backwards.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "core/BigDouble.h"
#include "core/BigNumExtension.h"
#include "core/GameApp.h"
#include "core/GlobalCtr.h"
#include "core/NumberText.h"
#include "core/ProcessState.h"
#include "layers/bk/BankEntity.h"
#include "layers/zf/ZFEntity.h"
#include "persistence/DataManagerBase.h"
#include "persistence/DataManagerPool.h"
#include "persistence/GlobalMgr.h"
#include "persistence/PermanentMgr.h"
#include "persistence/PermanentCtr.h"
#include "platform/AdService.h"
#include "platform/Clock.h"
#include "platform/Engine.h"
#include "platform/UIFormManager.h"
#include "platform/Widgets.h"
#include "screens/GameUIForm.h"
#include "screens/GetUIForm.h"
#include "screens/OfflineUIForm.h"
#include "support/TestFiles.h"
#include "time/TimeHelper.h"
#include "time/TimeModule.h"

namespace idletree {
namespace {

constexpr std::int64_t kDaySeconds = 86400;

class OfflineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Clock::UseFake(DateTime(2026, 12, 22, 9, 0, 0));
        Boot();
    }
    void TearDown() override {
        DataManagerBase::SetSaveHook({});
        ResetProcessState();
        Clock::UseReal();
    }
    // A start from the files, as a new process would.
    void Boot() {
        ResetProcessState();
        GameApp::Start(dir_.path);
        UIFormManager::Instance().RegisterForm<OfflineUIForm>(UIFormId::OfflineUI, "OfflineUIForm");
        ASSERT_TRUE(GameApp::RunUntilMainScreen(1000, 0.02));
        main_ = GameApp::MainScreen();
        ASSERT_NE(main_, nullptr);
        if (GlobalCtr::I().globalMgr->IsAutoAttack()) main_->OpenAutoAttack();
        Engine::Frame(0.02);  // a popup asked for on opening opens now
    }
    // Leaves the app, lets the clock run on and comes back.
    void AwayFor(double seconds) {
        Engine::SetFocus(false);
        Clock::CurrentFake()->Add(seconds);
        Engine::SetFocus(true);
        Engine::Frame(0.02);
    }
    OfflineUIForm* Popup() { return UIFormManager::Instance().GetUIForm<OfflineUIForm>(UIFormId::OfflineUI); }
    static std::string TextOf(UIFormLogic& form, const char* name) {
        Text* t = form.Widgets().Find<Text>(name);
        EXPECT_NE(t, nullptr) << name;
        return t ? t->GetText() : std::string();
    }
    static bool Click(UIFormLogic& form, const char* name) {
        Button* b = form.Widgets().Find<Button>(name);
        EXPECT_NE(b, nullptr) << name;
        return b != nullptr && b->Click();
    }
    ZFEntity& ZF() { return GlobalCtr::I().Player->Get<ZFEntity>(Layer::ZF); }
    void Ticks(int n = 1) {
        for (int i = 0; i < 5 * n; ++i) Engine::Frame(0.02);
    }
    // The gold the popup should offer for that many seconds at the current output.
    static BigDouble GoldFor(double seconds) {
        const BigDouble output = GlobalCtr::I().Player->PointGen() * BigDouble(seconds);
        return GlobalCtr::I().GetMonsterGold(output);
    }

    test::TempDir dir_{"offline"};
    GameUIForm* main_ = nullptr;
};

TEST_F(OfflineTest, FirstStartShowsNoPopup) {
    EXPECT_EQ(PermanentCtr::I().m_permanentMgr->Data().offlineTime, 0);
    EXPECT_EQ(Popup(), nullptr);
}

TEST_F(OfflineTest, ReturningAfterTwoMinutesOrMoreOffersTheGoldOfTheTimeAway) {
    struct Case {
        double away;
        bool popup;
        const char* time;
    };
    const Case cases[] = {
        {119, false, ""},
        {120, true, "02m00s"},
        {3661, true, "01h01m01s"},
        // Fifteen days and some hours count in full, sixteen or more count fifteen.
        {15 * kDaySeconds + 23 * 3600, true, "15d23h00s"},
        {20 * kDaySeconds, true, "15d00s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.away);
        AwayFor(c.away);
        OfflineUIForm* popup = Popup();
        ASSERT_EQ(popup != nullptr, c.popup);
        if (popup == nullptr) continue;
        const double span = c.away < 16 * kDaySeconds ? c.away : 15.0 * kDaySeconds;
        EXPECT_EQ(popup->offlineGen, GoldFor(span));
        EXPECT_GT(popup->offlineGen, BigDouble::Zero);
        EXPECT_EQ(TextOf(*popup, "txt_time"), c.time);
        EXPECT_EQ(TextOf(*popup, "txt_gold"), NumberText(popup->offlineGen));
        EXPECT_TRUE(Click(*popup, "btn_CloseBefore"));  // taken: the next absence starts afresh
        Engine::Frame(0.02);
    }
}

TEST_F(OfflineTest, TwentyDaysAtOnePerSecondPayTheRootOfFifteenDaysOverFive) {
    ASSERT_EQ(GlobalCtr::I().Player->PointGen(), BigDouble::One);  // a new game
    AwayFor(20 * kDaySeconds);
    ASSERT_NE(Popup(), nullptr);
    EXPECT_NEAR(Popup()->offlineGen.ToDouble(), std::sqrt(15.0 * kDaySeconds / 5.0), 1e-9);
}

TEST_F(OfflineTest, ACheckOnOpeningMeasuresFromTheLastDepartureOfThePreviousRun) {
    Engine::SetFocus(false);  // stores the leaving time and saves
    Clock::CurrentFake()->Add(600);
    Boot();
    ASSERT_NE(Popup(), nullptr);
    EXPECT_EQ(TextOf(*Popup(), "txt_time"), "10m00s");
}

TEST_F(OfflineTest, NoOutputOrAClockMovedBackPaysAndShowsNothing) {
    // Banking mode 8 at one gold makes the output exactly 0.
    GlobalCtr::I().Player->Get<BankEntity>(Layer::BK).Setbanking(8);
    ZF().points = BigDouble::One;
    ASSERT_EQ(GlobalCtr::I().Player->PointGen(), BigDouble::Zero);
    AwayFor(3600);
    EXPECT_EQ(Popup(), nullptr);
    GlobalCtr::I().Player->Get<BankEntity>(Layer::BK).Setbanking(0);

    // The clock went back two hours while away: the leaving time lies in the future.
    AwayFor(-7200);
    EXPECT_EQ(Popup(), nullptr);

    // Opened anyway (the console can), the popup offers nothing for a negative span.
    UIFormManager::Instance().OpenUIForm(UIFormId::OfflineUI, BigDouble(1000));
    Engine::Frame(0.02);
    ASSERT_NE(Popup(), nullptr);
    EXPECT_EQ(Popup()->offlineGen, BigDouble::Zero);
    EXPECT_EQ(TextOf(*Popup(), "txt_time"), "00s");
}

TEST_F(OfflineTest, TakingAddsTheOfferToTheGoldOnlyAndItSurvivesTheNextTick) {
    ASSERT_EQ(ZF().total, BigDouble::Zero);  // nothing earned yet: the starting-gold rule applies
    AwayFor(3600);
    ASSERT_NE(Popup(), nullptr);
    const BigDouble offer = Popup()->offlineGen;
    const BigDouble before = ZF().points;

    ASSERT_TRUE(Click(*Popup(), "btn_CloseBefore"));
    Engine::Frame(0.02);
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_EQ(ZF().points, before + offer);
    EXPECT_EQ(ZF().total, BigDouble::Zero);
    EXPECT_EQ(ZF().best, BigDouble::Zero);

    Ticks(2);
    EXPECT_EQ(ZF().points, before + offer);
}

TEST_F(OfflineTest, DoublingPaysTwiceTheOfferAfterTheVideoAndShowsItWithTheGoldIcon) {
    AwayFor(3600);
    ASSERT_NE(Popup(), nullptr);
    const BigDouble offer = Popup()->offlineGen;
    const BigDouble before = ZF().points;

    // Closing the video early pays nothing and keeps the offer.
    ASSERT_TRUE(Click(*Popup(), "btn_DoubleMoney"));
    ASSERT_TRUE(AdService::Pending());
    ASSERT_TRUE(AdService::Close());
    EXPECT_EQ(ZF().points, before);
    ASSERT_NE(Popup(), nullptr);

    ASSERT_TRUE(Click(*Popup(), "btn_DoubleMoney"));
    ASSERT_TRUE(AdService::Complete());
    Engine::Frame(0.02);
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_EQ(ZF().points, before + offer * BigDouble(2));
    GetUIForm* reward = UIFormManager::Instance().GetUIForm<GetUIForm>(UIFormId::GetUI);
    ASSERT_NE(reward, nullptr);
    EXPECT_TRUE(reward->Widgets().Find("img_gold")->Visible());
    EXPECT_EQ(TextOf(*reward, "txt_amount"), NumberText(offer * BigDouble(2)));

    Ticks(2);
    EXPECT_EQ(ZF().points, before + offer * BigDouble(2));
}

// The gold goes to the game record and the offer it clears to the permanent one: a game that ends
// after the first file is saved and before the second (a kill, a full disk) must neither pay the
// offer again nor lose it. Taken, and taken doubled by the video, which saves at once.
TEST_F(OfflineTest, AnOfferPaidIntoASavedGameIsNotOfferedAgainWhenTheOtherFileWasNotSaved) {
    for (const bool doubled : {false, true}) {
        SCOPED_TRACE(doubled ? "doubled" : "taken");
        AwayFor(3600);
        ASSERT_NE(Popup(), nullptr);
        const BigDouble paid = Popup()->offlineGen * BigDouble(doubled ? 2 : 1);
        const BigDouble before = ZF().points;
        DataManagerBase::SetSaveHook([](const std::string& key) {
            if (key == "PermanentMgr") throw std::runtime_error("the disk is full");
        });
        if (doubled) {
            ASSERT_TRUE(Click(*Popup(), "btn_DoubleMoney"));
            ASSERT_TRUE(AdService::Complete());
        } else {
            ASSERT_TRUE(Click(*Popup(), "btn_CloseBefore"));
        }
        DataManagerPool::Instance().SaveData();
        DataManagerBase::SetSaveHook({});
        ASSERT_EQ(ZF().points, before + paid);

        Boot();
        EXPECT_EQ(ZF().points, before + paid);
        EXPECT_EQ(Popup(), nullptr);
        EXPECT_FALSE(OfflineUIForm::HasStoredOwed());
        DataManagerPool::Instance().SaveData();
    }
}

TEST_F(OfflineTest, AnOfferTakenWhileItsVideoPlaysIsNotPaidAgain) {
    AwayFor(3600);
    ASSERT_NE(Popup(), nullptr);
    const BigDouble offer = Popup()->offlineGen;
    const BigDouble before = ZF().points;
    ASSERT_TRUE(Click(*Popup(), "btn_DoubleMoney"));
    ASSERT_TRUE(Click(*Popup(), "btn_CloseBefore"));
    ASSERT_TRUE(AdService::Complete());
    Engine::Frame(0.02);
    EXPECT_EQ(ZF().points, before + offer);
    EXPECT_EQ(UIFormManager::Instance().GetUIForm(UIFormId::GetUI), nullptr);
}

TEST(OfflineSpanTest, CapsAtFifteenDaysAndNeverRunsBackwards) {
    const DateTime left(2026, 1, 1, 12, 0, 0);
    struct Case {
        DateTime now;
        DateTime end;
    };
    const Case cases[] = {
        {left.AddSeconds(120), left.AddSeconds(120)},
        {left.AddDays(15).AddHours(23), left.AddDays(15).AddHours(23)},
        {left.AddDays(16), left.AddDays(15)},
        {left.AddDays(400), left.AddDays(15)},
        {left.AddSeconds(-1), left},
        {left, left},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now.ToIso());
        DateTime start;
        DateTime end;
        OfflineUIForm::OfflineSpan(left, c.now, start, end);
        EXPECT_EQ(start, left);
        EXPECT_EQ(end, c.end);
    }
}

}  // namespace
}  // namespace idletree
