// The daily sign-in on the real game booted headless: the ladder and its marks, the claim, the
// climb over consecutive days, the restart after a missed day or after day 14, one claim a day,
// and the main screen's button.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/BigDouble.h"
#include "core/GameApp.h"
#include "core/GlobalCtr.h"
#include "core/ProcessState.h"
#include "persistence/GlobalMgr.h"
#include "persistence/PermanentCtr.h"
#include "persistence/PermanentMgr.h"
#include "platform/Clock.h"
#include "platform/Engine.h"
#include "platform/UIFormManager.h"
#include "platform/Widgets.h"
#include "screens/GameUIForm.h"
#include "screens/QianDaoUIForm.h"
#include "support/TestFiles.h"
#include "time/TimeHelper.h"

namespace idletree {
namespace {

// Each test boots a new game with a fake clock at 9:00 on 22 December 2026 and claims through the
// form's own button. Time moves only through that clock and through frames, and a change of day
// takes effect in the long frame that follows it. Open puts up a newly opened form, Marks reads
// the ladder from it, and Claim opens it once more and returns the change in diamonds. The
// PermanentCtr singleton holds the balance, the day index and the last claim date, so tests can
// check or alter them behind the form.
class QianDaoTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes before the start, so the boot and its first daily refresh already see the fake
        // date and not the machine's.
        Clock::UseFake(DateTime(2026, 12, 22, 9, 0, 0));
        ResetProcessState();
        GameApp::Start(dir_.path);
        UIFormManager::Instance().RegisterForm<QianDaoUIForm>(UIFormId::QianDaoUI, "QianDaoUIForm");
        ASSERT_TRUE(GameApp::RunUntilMainScreen(1000, 0.02));
        main_ = GameApp::MainScreen();
        ASSERT_NE(main_, nullptr);
        if (GlobalCtr::I().globalMgr->IsAutoAttack()) main_->OpenAutoAttack();
        Engine::Frame(1.1);  // a new game's first daily refresh
    }
    void TearDown() override {
        ResetProcessState();
        Clock::UseReal();
    }

    Button& MainButton() { return *main_->Widgets().Find<Button>("btn_OpenQiandaoUi"); }
    // Opens the sign-in as the main screen's button does, or directly when it is hidden.
    QianDaoUIForm& Open() {
        UIFormManager& forms = UIFormManager::Instance();
        // A form left from an earlier call is closed first, so what the tests read was set up for
        // the current day and day index.
        if (UIFormLogic* old = forms.GetUIForm(UIFormId::QianDaoUI)) forms.CloseUIForm(*old);
        // Click returns false on the hidden button, as after a claim; the fallback lets tests
        // inspect the form on such days too.
        if (!MainButton().Click()) forms.OpenUIForm(UIFormId::QianDaoUI);
        Engine::Frame(0.02);
        auto* form = forms.GetUIForm<QianDaoUIForm>(UIFormId::QianDaoUI);
        // The fatal ASSERT_NE needs a void function, so this one can only record the failure.
        EXPECT_NE(form, nullptr);
        return *form;
    }
    static Button& Get(QianDaoUIForm& f) { return *f.Widgets().Find<Button>("btn_OnClickGet"); }
    static Widget* Slot(QianDaoUIForm& f, const char* name, int day) { return f.Widgets().FindInList(name, day); }
    static int Marks(QianDaoUIForm& f) {
        int n = 0;
        // Visible() adds 0 or 1 per slot; slots run from 0 to 13, so day one is slot 0.
        for (int i = 0; i < 14; ++i) n += Slot(f, "img_itemMask", i)->Visible();
        return n;
    }
    // Claims today's reward; what it paid.
    double Claim() {
        // Reopens the form, so a form the test was holding is closed by this call. A refused click
        // fails the test and shows as 0 paid.
        QianDaoUIForm& f = Open();
        const BigDouble before = PermanentCtr::I().Diamond();
        EXPECT_TRUE(Get(f).Click());
        return (PermanentCtr::I().Diamond() - before).ToDouble();
    }
    void NextDays(int days) {
        // Jumps in one step: NextDays(2) gives the game no frame on the day in between.
        Clock::CurrentFake()->Add(days * 86400.0);
        Engine::Frame(1.1);  // the daily refresh
    }

    test::TempDir dir_{"qiandao"};
    GameUIForm* main_ = nullptr;
};

TEST_F(QianDaoTest, FirstClaimPaysFifteenMarksDayOneAndHidesTheMainButton) {
    ASSERT_TRUE(MainButton().Visible());
    QianDaoUIForm& f = Open();
    ASSERT_EQ(f.Widgets().Find<ListContainer>(QianDaoUIForm::ListName)->Count(), 14u);
    const char* ladder[14] = {"15", "25", "35", "45", "55", "70", "90", "110", "130", "150", "170", "180", "200", "300"};
    for (int i = 0; i < 14; ++i) EXPECT_EQ(static_cast<Text*>(Slot(f, "txt_number", i))->GetText(), ladder[i]) << i;
    EXPECT_EQ(Marks(f), 0);
    // Taken before the claim, as the later check compares the greyed label with it.
    const Rgba normal = Get(f).Label().Color();
    EXPECT_TRUE(Get(f).Interactable());

    ASSERT_TRUE(Get(f).Click());
    EXPECT_EQ(PermanentCtr::I().Diamond(), BigDouble(15));
    EXPECT_EQ(PermanentCtr::I().QiandaoDayIndex(), 1);
    EXPECT_TRUE(Slot(f, "img_itemMask", 0)->Visible());
    EXPECT_EQ(Marks(f), 1);
    EXPECT_FALSE(Get(f).Interactable());
    EXPECT_NE(Get(f).Label().Color(), normal);
    // The stored time is the date alone, without the 9:00 of the claim.
    EXPECT_EQ(PermanentCtr::I().LastQiandaoTime(), TimeHelper::ToTimestampLong(DateTime(2026, 12, 22)));
    EXPECT_FALSE(MainButton().Visible());
    EXPECT_FALSE(PermanentCtr::I().IsShowQiandaoBtn());
}

TEST_F(QianDaoTest, ConsecutiveDaysClimbTheWholeLadderThenStartAgain) {
    const double ladder[14] = {15, 25, 35, 45, 55, 70, 90, 110, 130, 150, 170, 180, 200, 300};
    double total = 0;
    for (int day = 0; day < 14; ++day) {
        SCOPED_TRACE(day);
        // Day 0 needs no step, because SetUp has already run the first refresh.
        if (day > 0) NextDays(1);
        ASSERT_TRUE(MainButton().Visible());  // the midnight refresh made a claim due
        // The marks equal the days already claimed: on day 3 three slots are marked and the claim
        // pays ladder[3], 45.
        EXPECT_EQ(Marks(Open()), day);
        const double paid = Claim();
        EXPECT_EQ(paid, ladder[day]);
        total += paid;
    }
    EXPECT_EQ(total, 1575);
    // The index stays at 14 after the last claim; the restart shows only on the next day.
    EXPECT_EQ(PermanentCtr::I().QiandaoDayIndex(), 14);

    NextDays(1);
    EXPECT_EQ(Marks(Open()), 0);
    EXPECT_EQ(Claim(), 15);
}

TEST_F(QianDaoTest, AMissedDayStartsTheLadderAgain) {
    EXPECT_EQ(Claim(), 15);
    NextDays(1);
    EXPECT_EQ(Claim(), 25);
    // Claims fell on the 22nd and 23rd and the clock now reads the 25th, so the last one is two
    // days old.
    NextDays(2);  // a whole day without a claim
    QianDaoUIForm& f = Open();
    EXPECT_EQ(Marks(f), 0);
    // The index is back to 0 once the form is open, before anything is claimed.
    EXPECT_EQ(PermanentCtr::I().QiandaoDayIndex(), 0);
    EXPECT_EQ(Claim(), 15);
}

TEST_F(QianDaoTest, ADayIndexBelowTheLadderStartsItAgain) {
    EXPECT_EQ(Claim(), 15);
    NextDays(1);
    // No day is missed here, so the index alone causes the restart: 15 is paid instead of 25, and
    // the count goes on from 0 to 1, not from -5 to -4.
    PermanentCtr::I().SetQiandaoDayIndex(-5);  // as only a damaged save holds it
    EXPECT_EQ(Claim(), 15);
    EXPECT_EQ(PermanentCtr::I().QiandaoDayIndex(), 1);
}

TEST_F(QianDaoTest, AtMostOneClaimPerCalendarDay) {
    EXPECT_EQ(Claim(), 15);
    // Opened again the same day, late in the evening, or with the clock moved back a day.
    for (double shift : {0.0, 14 * 3600.0, -86400.0}) {
        SCOPED_TRACE(shift);
        // Set from a fixed base, so the shifts do not add up: 9:00 and 23:00 on the 22nd, then
        // 9:00 on the 21st.
        Clock::CurrentFake()->Set(DateTime(2026, 12, 22, 9, 0, 0).AddSeconds(shift));
        QianDaoUIForm& f = Open();
        EXPECT_FALSE(Get(f).Interactable());
        EXPECT_FALSE(Get(f).Click());
        f.OnClickGet();  // not even a direct call pays
        EXPECT_EQ(PermanentCtr::I().Diamond(), BigDouble(15));
        EXPECT_EQ(PermanentCtr::I().QiandaoDayIndex(), 1);
    }
}

TEST_F(QianDaoTest, QiandaoGetPaysLadderEntriesOnly) {
    PermanentCtr& p = PermanentCtr::I();
    // The argument is a slot counted from 0, so 13 is the last entry; the call pays without a form
    // or a date check.
    p.QiandaoGet(13);
    EXPECT_EQ(p.Diamond(), BigDouble(300));
    for (int outside : {-1, 14, 1000}) p.QiandaoGet(outside);
    EXPECT_EQ(p.Diamond(), BigDouble(300));
}

TEST_F(QianDaoTest, TheMidnightRefreshShowsTheButtonAndResetsTheDailyCounters) {
    Claim();
    PermanentCtr::I().SetAd_diamondCount(20);
    PermanentCtr::I().SetAd_addSpeedCount(3);
    PermanentCtr::I().m_permanentMgr->SetAd_AutomateZFCount(2);
    // The 1.1 second frame ends at about 23:59:58, still short of midnight, so the button must
    // stay hidden.
    Clock::CurrentFake()->Set(DateTime(2026, 12, 22, 23, 59, 57));  // frames move the clock on
    Engine::Frame(1.1);
    EXPECT_FALSE(MainButton().Visible());
    Clock::CurrentFake()->Set(DateTime(2026, 12, 23, 0, 0, 1));
    Engine::Frame(1.1);
    EXPECT_TRUE(MainButton().Visible());
    EXPECT_EQ(PermanentCtr::I().Ad_diamondCount(), 0);
    EXPECT_EQ(PermanentCtr::I().Ad_addSpeedCount(), 0);
    EXPECT_EQ(PermanentCtr::I().m_permanentMgr->Ad_AutomateZFCount(), 0);
    // The refresh resets the daily counters but keeps the ladder, so the second day pays its own
    // step.
    EXPECT_EQ(Claim(), 25);
}

}  // namespace
}  // namespace idletree
