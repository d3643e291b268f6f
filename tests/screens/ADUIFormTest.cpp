// The boosts form and the ad box on the real game booted headless: the video offers and their
// daily limits, the diamond offers and their prices, the extension of a running boost, the
// offers shown by the layers, instant gold, the ad box's eight hours, saving after a reward, and
// each automation boost really running its layer's automation.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/BigDouble.h"
#include "core/GameApp.h"
#include "core/GlobalCtr.h"
#include "core/NumberText.h"
#include "core/ProcessState.h"
#include "events/Constant.h"
#include "events/Messenger.h"
#include "layers/bd/BDEntity.h"
#include "layers/em/EMEntity.h"
#include "layers/jx/JXEntity.h"
#include "layers/sp/SPEntity.h"
#include "layers/zf/ZFEntity.h"
#include "persistence/DataManagerPool.h"
#include "persistence/GlobalMgr.h"
#include "persistence/PermanentCtr.h"
#include "persistence/PermanentMgr.h"
#include "platform/AdService.h"
#include "platform/Clock.h"
#include "platform/Engine.h"
#include "platform/UIFormManager.h"
#include "platform/Widgets.h"
#include "screens/ADUIForm.h"
#include "screens/AdBoxUIForm.h"
#include "screens/GameUIForm.h"
#include "screens/GetUIForm.h"
#include "support/TestFiles.h"
#include "time/TimeModule.h"

namespace idletree {
namespace {

constexpr std::int64_t kHour = 3'600'000;

class ADUIFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        Clock::UseFake(DateTime(2026, 12, 22, 9, 0, 0));
        Boot();
    }
    void TearDown() override {
        MessengerInternal::SetBroadcastHook({});
        ResetProcessState();
        Clock::UseReal();
    }
    // A start from the files, as a new process would; nothing is saved first.
    void Boot() {
        ResetProcessState();
        GameApp::Start(dir_.path);
        UIFormManager::Instance().RegisterForm<ADUIForm>(UIFormId::ADUI, "ADUIForm");
        UIFormManager::Instance().RegisterForm<AdBoxUIForm>(UIFormId::AdBoxUI, "AdBoxUIForm");
        ASSERT_TRUE(GameApp::RunUntilMainScreen(1000, 0.02));
        main_ = GameApp::MainScreen();
        ASSERT_NE(main_, nullptr);
        if (Record().IsAutoAttack()) main_->OpenAutoAttack();
        Engine::Frame(1.1);  // a new game's first daily refresh
        MessengerInternal::SetBroadcastHook([this](std::string_view name, const std::string& arg) {
            events_.push_back(std::string(name) + "(" + arg + ")");
        });
    }

    template <class T = ADUIForm>
    T& Open(UIFormId id = UIFormId::ADUI) {
        UIFormManager& forms = UIFormManager::Instance();
        if (UIFormLogic* old = forms.GetUIForm(id)) forms.CloseUIForm(*old);
        forms.OpenUIForm(id);
        Engine::Frame(0.02);
        T* form = forms.GetUIForm<T>(id);
        EXPECT_NE(form, nullptr);
        return *form;
    }
    static Button& Btn(UIFormLogic& form, const char* name) {
        Button* b = form.Widgets().Find<Button>(name);
        EXPECT_NE(b, nullptr) << name;
        return *b;
    }
    static std::string TextOf(UIFormLogic& form, const char* name) {
        Text* t = form.Widgets().Find<Text>(name);
        EXPECT_NE(t, nullptr) << name;
        return t ? t->GetText() : std::string();
    }
    // A video the viewer watches to the end.
    void Watch(UIFormLogic& form, const char* button) {
        ASSERT_TRUE(Btn(form, button).Click()) << button;
        ASSERT_TRUE(AdService::Pending());
        ASSERT_TRUE(AdService::Complete());
    }
    // The reward popup that opened last, after its opening frame.
    GetUIForm* Popup() {
        Engine::Frame(0.02);
        return UIFormManager::Instance().GetUIForm<GetUIForm>(UIFormId::GetUI);
    }
    int Count(const std::string& event) const {
        int n = 0;
        for (const std::string& e : events_) n += e == event;
        return n;
    }
    void Ticks(int n = 1) {
        for (int i = 0; i < 5 * n; ++i) Engine::Frame(0.02);
    }
    void SetDiamonds(double d) { PermanentCtr::I().SetDiamond(BigDouble(d)); }

    GlobalMgr& Record() { return *GlobalCtr::I().globalMgr; }
    PermanentMgr& Permanent() { return *PermanentCtr::I().m_permanentMgr; }
    PlayerEntity& Player() { return *GlobalCtr::I().Player; }
    template <class T>
    T& L(Layer layer) { return Player().Get<T>(layer); }
    std::int64_t Now() { return TimeModule::GetNowTimeLong(); }

    // What every automation offer needs to be on the form.
    void ShowEMJXSP() {
        L<EMEntity>(Layer::EM).unl = true;
        L<JXEntity>(Layer::JX).unl = true;
        L<BDEntity>(Layer::BD).BuyablesLevelList[3] = BigDouble(1);
    }

    test::TempDir dir_{"adui"};
    GameUIForm* main_ = nullptr;
    std::vector<std::string> events_;
};

TEST_F(ADUIFormTest, DoubleGainVideosExtendFromTheOldEndUpToSixADay) {
    ADUIForm& form = Open();
    EXPECT_EQ(Btn(form, "btn_AdSpeed").GetText(), "0/6");

    const std::int64_t before = Now();
    Watch(form, "btn_AdSpeed");
    const std::int64_t firstEnd = Record().AdDoubleEndTime();
    EXPECT_EQ(firstEnd, before + 4 * kHour);  // from now: none was running
    EXPECT_EQ(Count("AdDoubleRefresh(14400)"), 1);
    EXPECT_EQ(Btn(form, "btn_AdSpeed").GetText(), "1/6");

    // Three hours later, one hour is left; the next video adds four more to the old end.
    Engine::Frame(3 * 3600.0);
    EXPECT_EQ(TextOf(*main_, "txt_adDoubleTime"), "1:00:00");
    Watch(form, "btn_AdSpeed");
    EXPECT_EQ(Record().AdDoubleEndTime(), firstEnd + 4 * kHour);
    EXPECT_EQ(TextOf(*main_, "txt_adDoubleTime"), "5:00:00");
    Engine::Frame(0.02);
    EXPECT_TRUE(GlobalCtr::I().AdDouble);

    // A closed video pays nothing.
    ASSERT_TRUE(Btn(form, "btn_AdSpeed").Click());
    ASSERT_TRUE(AdService::Close());
    EXPECT_EQ(PermanentCtr::I().Ad_addSpeedCount(), 2);

    for (int i = 3; i <= 6; ++i) Watch(form, "btn_AdSpeed");
    EXPECT_EQ(Btn(form, "btn_AdSpeed").GetText(), "6/6");
    EXPECT_FALSE(Btn(form, "btn_AdSpeed").Interactable());
    ADUIForm& reopened = Open();
    EXPECT_FALSE(Btn(reopened, "btn_AdSpeed").Interactable());
    reopened.AdSpeed();  // even called directly: no seventh video
    EXPECT_FALSE(AdService::Pending());

    main_->QiandaoRefresh(Now());
    ADUIForm& next = Open();
    EXPECT_TRUE(Btn(next, "btn_AdSpeed").Interactable());
    EXPECT_EQ(Btn(next, "btn_AdSpeed").GetText(), "0/6");
}

TEST_F(ADUIFormTest, ZFAutomationVideoOnceADayIsSavedAtOnce) {
    ADUIForm& form = Open();
    EXPECT_EQ(Btn(form, "btn_AD_AutoMateZF").GetText(), "0/1");
    const std::int64_t before = Now();
    Watch(form, "btn_AD_AutoMateZF");
    EXPECT_EQ(Permanent().Ad_AutomateZFEndTime(), before + 24 * kHour);
    EXPECT_EQ(Count("AdAutoMateZFRefresh(86400)"), 1);
    EXPECT_EQ(Btn(form, "btn_AD_AutoMateZF").GetText(), "1/1");
    EXPECT_FALSE(Btn(form, "btn_AD_AutoMateZF").Interactable());

    // A reward arriving after the form has closed is still paid.
    main_->QiandaoRefresh(Now());
    ADUIForm& again = Open();
    ASSERT_TRUE(Btn(again, "btn_AD_AutoMateZF").Click());
    again.Close();
    Engine::Frame(0.02);
    ASSERT_TRUE(AdService::Complete());
    EXPECT_EQ(Permanent().Ad_AutomateZFEndTime(), before + 48 * kHour);

    // Both rewards were saved with no autosave in between.
    Boot();
    EXPECT_EQ(Permanent().Ad_AutomateZFEndTime(), before + 48 * kHour);
    EXPECT_EQ(Permanent().Ad_AutomateZFCount(), 1);
    EXPECT_TRUE(main_->Widgets().Find("img_adAutoZF")->Visible());
}

TEST_F(ADUIFormTest, AutomationOffersShowWithTheirLayers) {
    ADUIForm& hidden = Open();
    for (const char* name : {"btn_AD_AutoMateEM", "txt_autoMateEMDesc", "btn_AD_AutoMateEMUpg", "txt_autoMateEMUpgDesc",
                             "btn_AD_AutoMateJX", "txt_autoMateJXDesc", "btn_AD_AutoMateSP", "txt_autoMateSPDesc"}) {
        EXPECT_FALSE(hidden.Widgets().Find(name)->Visible()) << name;
    }
    EXPECT_TRUE(Btn(hidden, "btn_AdSpeed").Visible());
    EXPECT_TRUE(Btn(hidden, "btn_Lijishouyi").Visible());

    L<JXEntity>(Layer::JX).unl = true;
    ADUIForm& jx = Open();
    EXPECT_TRUE(Btn(jx, "btn_AD_AutoMateJX").Visible());
    EXPECT_FALSE(Btn(jx, "btn_AD_AutoMateEM").Visible());
    EXPECT_FALSE(Btn(jx, "btn_AD_AutoMateSP").Visible());

    ShowEMJXSP();
    ADUIForm& all = Open();
    for (const char* name : {"btn_AD_AutoMateEM", "btn_AD_AutoMateEMUpg", "btn_AD_AutoMateJX", "btn_AD_AutoMateSP"}) {
        EXPECT_TRUE(all.Widgets().Find(name)->Visible()) << name;
    }
}

TEST_F(ADUIFormTest, DiamondOffersCostTheirPriceAndExtendFromTheOldEnd) {
    ShowEMJXSP();
    struct Case {
        const char* button;
        std::string event;
        std::function<std::int64_t()> end;
    };
    const Case cases[] = {
        {"btn_AD_AutoMateEM", "AdAutoMate_EMRefresh(7200)", [this] { return Permanent().Ad_AutomateEMEndTime(); }},
        {"btn_AD_AutoMateEMUpg", "AdAutoMate_EMUpgRefresh(7200)",
         [this] { return Permanent().Ad_AutomateEMUpgEndTime(); }},
        {"btn_AD_AutoMateJX", "AdAutoMate_JXRefresh(7200)", [this] { return Permanent().Ad_AutomateJXEndTime(); }},
        {"btn_AD_AutoMateSP", "AdAutoMate_SPRefresh(7200)", [this] { return Permanent().Ad_AutomateSPEndTime(); }},
    };

    SetDiamonds(199);
    ADUIForm& poor = Open();
    for (const Case& c : cases) EXPECT_FALSE(Btn(poor, c.button).Interactable()) << c.button;
    EXPECT_TRUE(Btn(poor, "btn_LijiShouyiTime").Interactable());
    EXPECT_FALSE(Btn(poor, "btn_Lijishouyi").Interactable());
    poor.AD_AutoMateEM();  // called directly, still refused
    EXPECT_EQ(PermanentCtr::I().Diamond(), BigDouble(199));
    EXPECT_EQ(Permanent().Ad_AutomateEMEndTime(), 0);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        SetDiamonds(400);
        ADUIForm& form = Open();
        const std::int64_t now = Now();
        ASSERT_TRUE(Btn(form, c.button).Click());
        EXPECT_EQ(c.end(), now + 2 * kHour);
        EXPECT_TRUE(Btn(form, c.button).Interactable());
        ASSERT_TRUE(Btn(form, c.button).Click());  // while it runs: from its end
        EXPECT_EQ(c.end(), now + 4 * kHour);
        EXPECT_EQ(PermanentCtr::I().Diamond(), BigDouble::Zero);
        EXPECT_EQ(Count(c.event), 2);
        // Refreshed after the purchase: nothing left to pay with.
        for (const Case& other : cases) EXPECT_FALSE(Btn(form, other.button).Interactable()) << other.button;
        EXPECT_FALSE(Btn(form, "btn_LijiShouyiTime").Interactable());
    }
    EXPECT_EQ(TextOf(*main_, "txt_adAutoSPTime"), "4:00:00");
}

TEST_F(ADUIFormTest, InstantGoldGoesStraightIntoTheGoldAndSurvivesTheTick) {
    ZFEntity& zf = L<ZFEntity>(Layer::ZF);
    ASSERT_EQ(zf.total, BigDouble::Zero);
    // A new game's hour of output is worth far less than the floor.
    ASSERT_LT(GlobalCtr::I().GetMonsterGold(GlobalCtr::I().GenMoney(3600)), BigDouble(10000));

    SetDiamonds(400);
    ADUIForm& form = Open();
    EXPECT_EQ(TextOf(form, "txt_lijishouyiDesc"), "立即获得" + NumberText(BigDouble(10000)) + "金币");
    ASSERT_TRUE(Btn(form, "btn_Lijishouyi").Click());
    EXPECT_EQ(PermanentCtr::I().Diamond(), BigDouble(100));
    EXPECT_EQ(zf.points, BigDouble(10000));
    EXPECT_EQ(zf.total, BigDouble::Zero);  // a gift, not earnings
    GetUIForm* popup = Popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->Widgets().Find("img_gold")->Visible());
    EXPECT_EQ(TextOf(*popup, "txt_amount"), NumberText(BigDouble(10000)));

    // Only the 100-diamond offer is left to pay for.
    EXPECT_FALSE(Btn(form, "btn_Lijishouyi").Interactable());
    ASSERT_TRUE(Btn(form, "btn_LijiShouyiTime").Click());
    EXPECT_EQ(zf.points, BigDouble(20000));
    EXPECT_EQ(PermanentCtr::I().Diamond(), BigDouble::Zero);

    Ticks(2);
    EXPECT_EQ(zf.points, BigDouble(20000));
    Boot();  // saved with the purchase
    EXPECT_EQ(L<ZFEntity>(Layer::ZF).points, BigDouble(20000));
    EXPECT_EQ(PermanentCtr::I().Diamond(), BigDouble::Zero);
}

TEST_F(ADUIFormTest, InstantGoldIsTheGoldWorthOfAnHourOfOutputAboveTheFloor) {
    // The first gold skills and a large gold total: an hour of output is worth more than 10000.
    // (Later skills read the last output, so each read would move the amount.)
    ZFEntity& zf = L<ZFEntity>(Layer::ZF);
    for (int id = 1; id <= 8; ++id) zf.ZFItemList->push_back(id);
    zf.total = BigDouble::Parse("1E300");
    zf.best = zf.total;
    GlobalCtr& ctr = GlobalCtr::I();
    const BigDouble expected = ctr.GetMonsterGold(ctr.GenMoney(3600));
    ASSERT_GT(expected, BigDouble(10000));
    EXPECT_EQ(ADUIForm::InstantGold(), expected);
    ADUIForm& form = Open();
    EXPECT_EQ(TextOf(form, "txt_lijishouyiDesc"), "立即获得" + NumberText(expected) + "金币");

    // The amount grows while the form is open, and its text follows within a second.
    zf.total = BigDouble::Parse("1E900");
    for (int i = 0; i < 2; ++i) Engine::Frame(0.5);
    const BigDouble grown = ADUIForm::InstantGold();
    ASSERT_GT(grown, expected);
    EXPECT_EQ(TextOf(form, "txt_lijishouyiDesc"), "立即获得" + NumberText(grown) + "金币");
}

TEST_F(ADUIFormTest, AdBoxPaysEightHoursOfOutputInEnergyPoints) {
    AdBoxUIForm& box = Open<AdBoxUIForm>(UIFormId::AdBoxUI);
    const BigDouble reward = GlobalCtr::I().GenMoney(28800);
    EXPECT_EQ(box.reward, reward);
    EXPECT_EQ(TextOf(box, "txt_reward"), NumberText(reward));

    // A video closed early pays nothing.
    const BigDouble start = GlobalCtr::I().Number();
    ASSERT_TRUE(Btn(box, "btn_TriggerAd").Click());
    EXPECT_FALSE(UIFormManager::Instance().HasUIForm(UIFormId::AdBoxUI));  // closed at once
    ASSERT_TRUE(AdService::Close());
    EXPECT_EQ(GlobalCtr::I().Number(), start);

    AdBoxUIForm& again = Open<AdBoxUIForm>(UIFormId::AdBoxUI);
    const BigDouble paid = again.reward;
    events_.clear();
    ASSERT_TRUE(Btn(again, "btn_TriggerAd").Click());
    ASSERT_TRUE(AdService::Complete());
    EXPECT_EQ(GlobalCtr::I().Number(), start + paid);
    EXPECT_EQ(Count("MoneyChange(-)"), 1);
    GetUIForm* popup = Popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(TextOf(*popup, "txt_amount"), NumberText(paid));

    Open<AdBoxUIForm>(UIFormId::AdBoxUI);
    ASSERT_TRUE(Btn(*UIFormManager::Instance().GetUIForm(UIFormId::AdBoxUI), "btn_Cancle").Click());
    EXPECT_FALSE(UIFormManager::Instance().HasUIForm(UIFormId::AdBoxUI));
    EXPECT_FALSE(AdService::Pending());
}

// Each boost bought on the form makes its layer's automation buy on the next ticks, and nothing
// is bought before.
TEST_F(ADUIFormTest, EveryAutomationBoostRunsItsLayersAutomation) {
    ShowEMJXSP();
    ZFEntity& zf = L<ZFEntity>(Layer::ZF);
    EMEntity& em = L<EMEntity>(Layer::EM);
    JXEntity& jx = L<JXEntity>(Layer::JX);
    SPEntity& sp = L<SPEntity>(Layer::SP);
    struct Case {
        const char* button;
        bool video;
        std::function<void()> arrange;
        std::function<bool()> bought;
    };
    const Case cases[] = {
        {"btn_AD_AutoMateZF", true, [&] { zf.points = BigDouble(5); },
         [&] { return zf.HaveUpg(1); }},
        {"btn_AD_AutoMateEM", false,
         [&] {
             jx.points = BigDouble(1);
             em.WorkDone = BigDouble(12499);
         },
         [&] { return em.Level(1) > 0; }},
        {"btn_AD_AutoMateEMUpg", false, [&] { em.points = BigDouble(10000); }, [&] { return em.HaveUpg(1); }},
        {"btn_AD_AutoMateJX", false,
         [&] {
             for (int m : {0, 1, 2}) jx.MillstonItemList->push_back(m);
             jx.points = BigDouble(10);
         },
         [&] { return jx.HaveUpg(1); }},
        {"btn_AD_AutoMateSP", false,
         [&] {
             sp.unl = true;
             sp.points = BigDouble(1);
         },
         [&] { return sp.Level(1) > BigDouble::Zero; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        c.arrange();
        Ticks(2);
        ASSERT_FALSE(c.bought()) << "bought with no boost";
        SetDiamonds(200);
        ADUIForm& form = Open();
        if (c.video) {
            Watch(form, c.button);
        } else {
            ASSERT_TRUE(Btn(form, c.button).Click());
        }
        Ticks(2);
        EXPECT_TRUE(c.bought());
    }
}

TEST_F(ADUIFormTest, DoubleGainDoublesTheOutputWhileItLasts) {
    const BigDouble plain = Player().PointGen();
    Watch(Open(), "btn_AdSpeed");
    Engine::Frame(0.02);
    EXPECT_EQ(Player().PointGen(), plain * BigDouble(2));
    Engine::Frame(4 * 3600.0);  // the countdown crosses zero: on for one more frame
    Engine::Frame(0.02);
    EXPECT_FALSE(GlobalCtr::I().AdDouble);
    EXPECT_EQ(Player().PointGen(), plain);
}

}  // namespace
}  // namespace idletree
