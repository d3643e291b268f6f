// Hirelings: the cost and damage curve of the controller, and the list on the main screen — the
// single offer, the strict "more than the cost" rule, hiring, and starting over on "ZS".
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/BigDouble.h"
#include "core/GameApp.h"
#include "core/GlobalCtr.h"
#include "core/ProcessState.h"
#include "events/Constant.h"
#include "events/Messenger.h"
#include "persistence/GlobalMgr.h"
#include "platform/Clock.h"
#include "platform/DateTime.h"
#include "platform/Engine.h"
#include "platform/Widgets.h"
#include "screens/GameUIForm.h"
#include "screens/GuYongComponent.h"
#include "screens/GuYongItem.h"
#include "support/MainScreen.h"
#include "support/TestFiles.h"

namespace idletree {
namespace {

class GuYongTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::StartAtMainScreen(dir_.path));
        form_ = GameApp::MainScreen();
        ASSERT_NE(form_, nullptr);
        // Only the test spends energy points.
        if (GlobalCtr::I().globalMgr->IsAutoAttack()) form_->Widgets().Find<Button>("btn_OpenAutoAttack")->Click();
        panel_ = form_->GetPanel<GuYongComponent>(GuYongComponent::PanelName);
        if (panel_ == nullptr) panel_ = &form_->AddPanel(GuYongComponent::PanelName, std::make_unique<GuYongComponent>());
        ASSERT_TRUE(panel_->Started());
    }
    void TearDown() override {
        ResetProcessState();
        Clock::UseReal();
    }

    static GlobalCtr& Ctr() { return GlobalCtr::I(); }
    ListContainer& List() { return panel_->List(); }
    std::vector<int> Keys() {
        std::vector<int> keys;
        for (ListItem* item : List().Items()) {
            if (item->Visible()) keys.push_back(item->Key());
        }
        return keys;
    }
    WidgetSet& Entry(int key) { return List().FindItem(key)->Widgets(); }
    std::string EntryText(int key, const char* name) { return Entry(key).Find<Text>(name)->GetText(); }
    Button& Unlock(int key) { return *Entry(key).Find<Button>("btn_Unlock"); }

    test::TempDir dir_{"guyong"};
    GameUIForm* form_ = nullptr;
    GuYongComponent* panel_ = nullptr;
    int moneyChanges_ = 0;
};

TEST_F(GuYongTest, CostAndDamageCurve) {
    GlobalCtr& c = Ctr();
    EXPECT_EQ(c.HaveGuyongItemNum(), 0);
    EXPECT_EQ(c.GuyongItemMax(), 1);
    EXPECT_EQ(c.GetAllGuyongDps(), BigDouble(1));
    EXPECT_FLOAT_EQ(c.GetGuyongDpsCycle(1.0f), 0.5f);
    EXPECT_DOUBLE_EQ(c.GetGyCost(0), 100.0);
    // Not hired yet: its own damage is its cost / 20.
    EXPECT_EQ(c.GetGuyongItemDps(0), BigDouble(5));

    c.CreatNewGy();
    EXPECT_EQ(c.GuyongStartArrItemsDps(), std::vector<double>{5.0});
    EXPECT_DOUBLE_EQ(c.GetGyCost(1), 150.0);
    EXPECT_DOUBLE_EQ(c.GetGYStartDpsByCount(1), 7.5);
    EXPECT_EQ(c.GetGuyongItemDps(1), BigDouble(7.5));

    c.CreatNewGy();
    EXPECT_EQ(c.GuyongStartArrItemsDps(), (std::vector<double>{5.0, 12.5}));
    EXPECT_EQ(c.GetGuyongItemDps(0), BigDouble(5));
    EXPECT_EQ(c.GetGuyongItemDps(1), BigDouble(7.5));
    EXPECT_DOUBLE_EQ(c.GetGyCost(2), 60.0 * 12.5);

    // Past the next hireling there is nothing to price: never payable, never a crash.
    EXPECT_TRUE(std::isnan(c.GetGyCost(3)));
    EXPECT_TRUE(std::isnan(c.GetGyCost(-1)));
    EXPECT_FALSE(c.Number() > BigDouble(c.GetGyCost(3)));
}

TEST_F(GuYongTest, UnlockDurationFactor) {
    struct Case {
        int index;
        double factor;
    };
    for (const Case& k : {Case{0, 0.0}, Case{1, 30.0}, Case{10, 300.0}, Case{15, 900.0}, Case{20, 600.0},
                          Case{25, 300.0}}) {
        EXPECT_NEAR(GlobalCtr::GyUnlockTime(k.index), k.factor, 1e-9) << k.index;
    }
}

TEST_F(GuYongTest, NewGameShowsOneOfferCosting100) {
    EXPECT_EQ(Keys(), std::vector<int>{0});
    EXPECT_EQ(EntryText(0, "txt_num"), "1");
    EXPECT_EQ(EntryText(0, "txt_name"), "雇员1");
    EXPECT_EQ(EntryText(0, "txt_dps"), "每秒伤害 5");
    EXPECT_EQ(EntryText(0, "txt_cost"), "100");
    EXPECT_TRUE(Unlock(0).Shown());
    EXPECT_TRUE(Entry(0).Find<Text>("txt_cost")->Shown());
}

TEST_F(GuYongTest, ExactlyTheCostIsNotEnough) {
    Ctr().SetNumber(BigDouble(100));
    Unlock(0).Click();
    EXPECT_EQ(Ctr().Number(), BigDouble(100));
    EXPECT_EQ(Ctr().HaveGuyongItemNum(), 0);
    EXPECT_TRUE(Unlock(0).Shown());
}

TEST_F(GuYongTest, HiringSpendsTheCostAndEndsTheOffers) {
    Messenger<>::AddListener(Constant::MoneyChange, Callback<>([this] { ++moneyChanges_; }));
    Ctr().SetNumber(BigDouble(150));
    moneyChanges_ = 0;
    ASSERT_TRUE(Unlock(0).Click());
    EXPECT_EQ(Ctr().Number(), BigDouble(50));
    EXPECT_GE(moneyChanges_, 1);
    EXPECT_EQ(Ctr().globalMgr->GuyongStartArrItemsDps(), std::vector<double>{5.0});
    // At the most hirelings there is no further offer; the hired one has no button.
    EXPECT_EQ(Keys(), std::vector<int>{0});
    EXPECT_FALSE(Unlock(0).Shown());
    EXPECT_FALSE(Entry(0).Find<Text>("txt_cost")->Shown());
    EXPECT_EQ(EntryText(0, "txt_dps"), "每秒伤害 5");

    // A refresh (the main screen opening again) shows the same.
    panel_->RefreshUI();
    EXPECT_EQ(Keys(), std::vector<int>{0});
    EXPECT_FALSE(Unlock(0).Shown());
    EXPECT_EQ(List().BuiltCount(), 1u);
}

TEST_F(GuYongTest, AStaleOfferCannotHireBeyondTheMost) {
    // The record gained its hireling behind the list's back (a loaded or edited record): the old
    // offer is still on screen but must not buy a second one.
    Ctr().SetGuyongStartArrItemsDps({5.0});
    Ctr().SetNumber(BigDouble(1000));
    Unlock(0).Click();
    EXPECT_EQ(Ctr().Number(), BigDouble(1000));
    EXPECT_EQ(Ctr().GuyongStartArrItemsDps(), std::vector<double>{5.0});
}

TEST_F(GuYongTest, ZSStartsOverFromTheFirstHireling) {
    for (const std::vector<double>& before : {std::vector<double>{}, std::vector<double>{5.0, 12.5, 30.0}}) {
        Ctr().SetGuyongStartArrItemsDps(before);
        panel_->RefreshUI();
        Messenger<>::Broadcast(Constant::ZS);
        EXPECT_EQ(Ctr().GuyongStartArrItemsDps(), std::vector<double>{5.0});
        EXPECT_EQ(Keys(), std::vector<int>{0});
        EXPECT_FALSE(Unlock(0).Shown());
    }
}

TEST_F(GuYongTest, LeavesTheBusWhenItsFormCloses) {
    const std::size_t listening = MessengerInternal::ListenerCount(Constant::ZS);
    ASSERT_GE(listening, 1u);
    form_->Close();
    Engine::Frame(0.02);
    EXPECT_LT(MessengerInternal::ListenerCount(Constant::ZS), listening);
    // Nothing left listening that points at the destroyed panel.
    Messenger<>::Broadcast(Constant::ZS);
}

}  // namespace
}  // namespace idletree
