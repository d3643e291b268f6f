// The side panels on the real main screen: entries for what was bought before they started, the
// get buttons, the automation events, starting over, and labels that follow the game.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/BigDouble.h"
#include "core/GameApp.h"
#include "core/GlobalCtr.h"
#include "core/NumberText.h"
#include "core/PlayerEntity.h"
#include "core/ProcessState.h"
#include "events/Constant.h"
#include "events/Messenger.h"
#include "layers/jx/JXEntity.h"
#include "layers/zf/ZFEntity.h"
#include "persistence/GlobalMgr.h"
#include "platform/ChangeCount.h"
#include "platform/Clock.h"
#include "platform/DateTime.h"
#include "platform/Engine.h"
#include "platform/Widgets.h"
#include "screens/CWUIForm.h"
#include "screens/DuBoUIForm.h"
#include "screens/GadUI.h"
#include "screens/GameUIForm.h"
#include "support/MainScreen.h"
#include "support/TestFiles.h"

namespace idletree {
namespace {

class SidePanelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::StartAtMainScreen(dir_.path));
        form_ = GameApp::MainScreen();
        ASSERT_NE(form_, nullptr);
        // Only the test spends energy points and gold.
        if (GlobalCtr::I().globalMgr->IsAutoAttack()) form_->Widgets().Find<Button>("btn_OpenAutoAttack")->Click();
    }
    void TearDown() override {
        ResetProcessState();
        Clock::UseReal();
    }

    // With total gold 0 the next tick would pay the starting gold over it.
    // Written directly, as the console does: the screens are told, as the console tells them.
    void SetGold(double gold) {
        ZF().points = BigDouble(gold);
        ZF().total = BigDouble(gold);
        ChangeCount::Note();
    }
    ZFEntity& ZF() { return GlobalCtr::I().Player->Get<ZFEntity>(Layer::ZF); }
    JXEntity& JX() { return GlobalCtr::I().Player->Get<JXEntity>(Layer::JX); }
    template <class P>
    P& Panel(const char* name) {
        auto* p = form_->GetPanel<P>(name);
        EXPECT_NE(p, nullptr) << name;
        return *p;
    }
    static std::string Text(UIPanel& p, const char* name) { return p.Widgets().Find<idletree::Text>(name)->GetText(); }
    static Button& Btn(UIPanel& p, const char* name) { return *p.Widgets().Find<Button>(name); }
    static ListContainer& List(UIPanel& p) { return *p.Widgets().Find<ListContainer>(GadListPanel::ListName); }
    static std::vector<int> Keys(UIPanel& p) {
        std::vector<int> keys;
        for (ListItem* item : List(p).Items()) keys.push_back(item->Key());
        return keys;
    }
    static std::string EntryText(UIPanel& p, int key, const char* name) {
        return List(p).FindItem(key)->Widgets().Find<idletree::Text>(name)->GetText();
    }

    test::TempDir dir_{"panels"};
    GameUIForm* form_ = nullptr;
};

TEST_F(SidePanelsTest, HostedOnTheMainScreenAndEmptyInANewGame) {
    for (const char* name : {GadUI::PanelName, CWUIForm::PanelName, DuBoUIForm::PanelName}) {
        UIPanel* p = form_->GetPanel(name);
        ASSERT_NE(p, nullptr) << name;
        EXPECT_TRUE(p->Started()) << name;
        EXPECT_EQ(List(*p).ItemCount(), 0u) << name;
    }
    EXPECT_EQ(Panel<GadUI>(GadUI::PanelName).nextZFNum, 1);
    EXPECT_EQ(Panel<DuBoUIForm>(DuBoUIForm::PanelName).meilstonIndex, 0);
    EXPECT_EQ(Text(Panel<GadUI>(GadUI::PanelName), "txt_cost"), "5");
}

TEST_F(SidePanelsTest, StartedAfterFivePurchasesListsThemAndOffersTheSixth) {
    SetGold(1e6);
    for (int id = 1; id <= 5; ++id) ZF().BuyUpg(id);
    ASSERT_EQ(ZF().ZFItemList->size(), 5u);

    // A panel added to the open main screen starts at once.
    GadUI& late = form_->AddPanel("LateGad", std::make_unique<GadUI>());
    EXPECT_EQ(Keys(late), (std::vector<int>{5, 4, 3, 2, 1}));  // newest first
    EXPECT_EQ(late.nextZFNum, 6);
    EXPECT_EQ(Text(late, "txt_cost"), NumberText(ZF().ZFItemPool.at(6)->Cost()));
    EXPECT_EQ(EntryText(late, 1, "txt_num"), "1");
    EXPECT_EQ(EntryText(late, 1, "txt_desc"), ZF().ZFItemPool.at(1)->Desc());
    EXPECT_EQ(EntryText(late, 1, "txt_mul"), ZF().ZFItemPool.at(1)->EffectDisplay());
}

TEST_F(SidePanelsTest, GetButtonFollowsTheGoldAndBuysAtExactlyTheCost) {
    GadUI& gad = Panel<GadUI>(GadUI::PanelName);
    Button& get = Btn(gad, "btn_GetNewZF");
    EXPECT_FALSE(get.Interactable());

    // The refresh runs every frame, so the button wakes up once the gold is there.
    SetGold(5);
    Engine::Frame(0.02);
    ASSERT_TRUE(get.Interactable());
    EXPECT_EQ(Text(gad, "txt_points"), "5");

    ASSERT_TRUE(get.Click());
    EXPECT_EQ(*ZF().ZFItemList, std::vector<int>{1});
    EXPECT_EQ(ZF().points, BigDouble(0));
    EXPECT_EQ(Keys(gad), std::vector<int>{1});
    EXPECT_EQ(gad.nextZFNum, 2);
    Engine::Frame(0.02);
    EXPECT_FALSE(get.Interactable());
    EXPECT_EQ(Text(gad, "txt_cost"), "10");
}

TEST_F(SidePanelsTest, TipsShowWhileTheNextSkillIsPricedWithinReachButLocked) {
    GadUI& gad = Panel<GadUI>(GadUI::PanelName);
    SetGold(100);
    Engine::Frame(0.02);
    ASSERT_TRUE(Btn(gad, "btn_GetNewZF").Click());
    Engine::Frame(0.02);
    EXPECT_FALSE(gad.Widgets().Find("txt_tips")->Visible());

    // The bank's mode 2 locks skill 2 although 95 gold covers its price.
    GlobalCtr::I().globalMgr->SetBK_banking(2);
    ChangeCount::Note();
    Engine::Frame(0.02);
    EXPECT_TRUE(gad.Widgets().Find("txt_tips")->Visible());
    EXPECT_FALSE(Btn(gad, "btn_GetNewZF").Interactable());
}

TEST_F(SidePanelsTest, ZFAutomationPurchasesAreListedAndAResetClearsThem) {
    GadUI& gad = Panel<GadUI>(GadUI::PanelName);
    // Exactly the price of skill 1: after the automation's purchase nothing is left, and the
    // panel must still list the skill.
    SetGold(5);
    GlobalCtr::I().AdAutoZF = true;
    ZF().AutoMate();
    GlobalCtr::I().AdAutoZF = false;
    ASSERT_EQ(*ZF().ZFItemList, std::vector<int>{1});
    EXPECT_EQ(Keys(gad), std::vector<int>{1});
    EXPECT_EQ(gad.nextZFNum, 2);

    ZF().ResetData();  // raises "ResetGad"
    EXPECT_EQ(List(gad).ItemCount(), 0u);
    EXPECT_EQ(gad.nextZFNum, 1);
}

TEST_F(SidePanelsTest, OneJXAutomationEventBuysInBothJXPanels) {
    CWUIForm& cw = Panel<CWUIForm>(CWUIForm::PanelName);
    DuBoUIForm& dubo = Panel<DuBoUIForm>(DuBoUIForm::PanelName);

    // Nothing affordable: nothing happens.
    Messenger<>::Broadcast(Constant::AutoMateBuyJXUpg);
    EXPECT_TRUE(JX().JXItemList->empty());
    EXPECT_TRUE(JX().MillstonItemList->empty());

    // Skill 1 costs 3 priests, milestone 0 one.
    JX().points = BigDouble(10);
    Messenger<>::Broadcast(Constant::AutoMateBuyJXUpg);
    EXPECT_EQ(*JX().JXItemList, std::vector<int>{1});
    EXPECT_EQ(*JX().MillstonItemList, std::vector<int>{0});
    EXPECT_EQ(JX().points, BigDouble(6));
    EXPECT_EQ(Keys(cw), std::vector<int>{1});
    EXPECT_EQ(Keys(dubo), std::vector<int>{0});
    EXPECT_EQ(EntryText(dubo, 0, "txt_num"), "1");
    EXPECT_EQ(EntryText(dubo, 0, "txt_desc"), JX().MillstonPool.at(0)->EffectDesc());
    EXPECT_EQ(EntryText(dubo, 0, "txt_mul"), "");
    Engine::Frame(0.02);
    EXPECT_EQ(Text(cw, "txt_jiMul"), NumberText(JX().Effect()));

    // A higher layer's reset empties both and offers skill 1 and milestone 0 again.
    Messenger<>::Broadcast(Constant::ClearJXUI);
    EXPECT_EQ(List(cw).ItemCount(), 0u);
    EXPECT_EQ(List(dubo).ItemCount(), 0u);
    EXPECT_EQ(cw.nextZFNum, 1);
    EXPECT_EQ(dubo.meilstonIndex, 0);
    JX().ResetData();
    Engine::Frame(0.02);
    EXPECT_EQ(Text(cw, "txt_cost"), NumberText(JX().JXItemPool.at(1)->Cost()));
    EXPECT_EQ(Text(dubo, "txt_cost"), "1");
}

TEST_F(SidePanelsTest, ItemsBoughtElsewhereAreListedWithoutPayingAgain) {
    DuBoUIForm& dubo = Panel<DuBoUIForm>(DuBoUIForm::PanelName);
    JX().points = BigDouble(1);
    JX().BuyMeilston();  // the layer panel's purchase: no event
    ASSERT_EQ(*JX().MillstonItemList, std::vector<int>{0});
    Engine::Frame(0.02);
    Button& get = Btn(dubo, "btn_GetNewMeilston");
    ASSERT_TRUE(get.Interactable());
    ASSERT_TRUE(get.Click());
    EXPECT_EQ(*JX().MillstonItemList, std::vector<int>{0});
    EXPECT_EQ(Keys(dubo), std::vector<int>{0});
    EXPECT_EQ(dubo.meilstonIndex, 1);
}

TEST_F(SidePanelsTest, GetButtonHidesOnceEveryItemIsListed) {
    DuBoUIForm& dubo = Panel<DuBoUIForm>(DuBoUIForm::PanelName);
    JX().points = BigDouble(1e6);
    Engine::Frame(0.02);
    const int count = static_cast<int>(JX().MillstonPool.size());
    for (int i = 0; i < count; ++i) ASSERT_TRUE(Btn(dubo, "btn_GetNewMeilston").Click()) << i;
    EXPECT_EQ(static_cast<int>(JX().MillstonItemList->size()), count);
    Engine::Frame(0.02);
    EXPECT_FALSE(Btn(dubo, "btn_GetNewMeilston").Visible());
    dubo.BuyNext();  // the automation's event past the end
    EXPECT_EQ(static_cast<int>(List(dubo).ItemCount()), count);
}

// Nothing to show them to (the simulator): the panels are left as they are, whatever happens,
// and show the game again from the first frame they are watched.
TEST_F(SidePanelsTest, UnwatchedPanelsAreLeftAndShowTheGameOnceWatchedAgain) {
    GadUI& gad = Panel<GadUI>(GadUI::PanelName);
    const std::string before = Text(gad, "txt_points");
    Engine::SetWatched(false);
    SetGold(100);
    for (int i = 0; i < 10; ++i) Engine::Frame(0.02);
    EXPECT_EQ(Text(gad, "txt_points"), before);
    Engine::SetWatched(true);
    Engine::Frame(0.02);
    EXPECT_EQ(Text(gad, "txt_points"), NumberText(ZF().points));
    EXPECT_NE(Text(gad, "txt_points"), before);
}

}  // namespace
}  // namespace idletree
