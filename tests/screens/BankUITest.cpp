// The bank panel and the bank re-upgrades on the real game: labels and the build button follow
// the game every frame, the build sequence, a press that arrives too late, and the business slots.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/BigDouble.h"
#include "core/GameApp.h"
#include "core/GlobalCtr.h"
#include "core/NumberText.h"
#include "core/PlayerEntity.h"
#include "core/ProcessState.h"
#include "events/Constant.h"
#include "events/Messenger.h"
#include "layers/bk/BankEntity.h"
#include "layers/jx/JXEntity.h"
#include "layers/zf/ZFEntity.h"
#include "persistence/GlobalMgr.h"
#include "platform/ChangeCount.h"
#include "platform/Clock.h"
#include "platform/DateTime.h"
#include "platform/Engine.h"
#include "platform/SettingsStore.h"
#include "platform/UIFormManager.h"
#include "platform/Widgets.h"
#include "screens/BKReUpgUIForm.h"
#include "screens/BankUI.h"
#include "screens/CWInfoUIForm.h"
#include "screens/DialogUIForm.h"
#include "screens/GadUIForm.h"
#include "screens/GameUIForm.h"
#include "support/TestFiles.h"

namespace idletree {
namespace {

// Drives the bank panel and the business re-upgrade form of a booted game through their widgets,
// and compares what they show and change with the game's own entities. The fixture boots to the
// main screen and hangs the panel on it. Tests then write gold, banks or the running business
// straight into the entities, note the change where they need to, run a frame so that the screens
// catch up, and press. Effects of a press are checked before another frame runs, while forms and
// dialogs get one frame to open.
class BankUITest : public ::testing::Test {
protected:
    // The clock is faked and the process state emptied before the game starts, so that each boot
    // begins from the same moment with nothing left from an earlier test. The forms are registered
    // before a test opens them by id.
    void SetUp() override {
        Clock::UseFake(DateTime(2026, 12, 22, 9, 0, 0));
        ResetProcessState();
        GameApp::Start(dir_.path);
        UIFormManager& forms = UIFormManager::Instance();
        forms.RegisterForm<CWInfoUIForm>(UIFormId::CWInfoUI, "CWInfoUIForm");
        forms.RegisterForm<GadUIForm>(UIFormId::GadInfoUI, "GadUIForm");
        forms.RegisterForm<BKReUpgUIForm>(UIFormId::BKREUpgUI, "BKReUpgUIForm");
        ASSERT_TRUE(GameApp::RunUntilMainScreen(1000, 0.02));
        form_ = GameApp::MainScreen();
        ASSERT_NE(form_, nullptr);
        // Kills pay gold, so an attacking main screen would alter the exact amounts the tests set.
        // The button is a toggle, hence the check first: pressing it with auto-attack off would
        // turn it on.
        if (GlobalCtr::I().globalMgr->IsAutoAttack()) form_->Widgets().Find<Button>("btn_OpenAutoAttack")->Click();
        // The main screen stands in for the BK layer panel as the host.
        bank_ = &form_->AddPanel(BankUI::PanelName, std::make_unique<BankUI>());
    }
    // The game is torn down while the clock is still faked, and the real clock returns last.
    void TearDown() override {
        ResetProcessState();
        Clock::UseReal();
    }

    BankEntity& BK() { return GlobalCtr::I().Player->Get<BankEntity>(Layer::BK); }
    ZFEntity& ZF() { return GlobalCtr::I().Player->Get<ZFEntity>(Layer::ZF); }
    // Written directly, as the console does: the screens are told, as the console tells them.
    void SetGold(const char* gold) {
        ZF().points = BigDouble::Parse(gold);
        ZF().total = ZF().points;  // so the starting-gold rule leaves it alone
        ChangeCount::Note();
    }
    // Inside the fixture this name hides the widget type, which is why the tests have to write
    // idletree::Text when they look a label up themselves. The name must belong to a text widget
    // of the panel.
    std::string Text(const char* name) { return bank_->Widgets().Find<idletree::Text>(name)->GetText(); }
    Button& Build() { return *bank_->Widgets().Find<Button>("btn_BuildBank"); }
    // Opens a form by id and runs one frame before looking it up. The result is null when the form
    // is not open or is of another type, so callers assert on it before use.
    template <class F>
    F* Open(UIFormId id) {
        UIFormManager::Instance().OpenUIForm(id);
        Engine::Frame(0.02);
        return dynamic_cast<F*>(UIFormManager::Instance().GetUIForm(id));
    }

    // A fixture member is destroyed after TearDown, so the game's directory still exists while the
    // process state is being reset.
    test::TempDir dir_{"bankui"};
    GameUIForm* form_ = nullptr;
    // Points at the panel that was handed over to the main screen, which owns it.
    BankUI* bank_ = nullptr;
};

TEST_F(BankUITest, LabelsAndBuildButtonFollowTheGame) {
    EXPECT_EQ(Text("txt_points"), "0");
    EXPECT_EQ(Text("txt_cost"), "1E13");
    EXPECT_EQ(Text("txt_mainDisplay"), BK().MainDisplay());
    EXPECT_FALSE(Build().Interactable());

    // One short of the first bank, then exactly its price.
    SetGold("9.999E12");
    Engine::Frame(0.02);
    EXPECT_FALSE(Build().Interactable());
    SetGold("1E13");
    BK().points = BigDouble(0);
    Engine::Frame(0.02);
    // The price itself is enough: 9.999E12 leaves the button off, 1E13 turns it on.
    EXPECT_TRUE(Build().Interactable());

    BK().best = BigDouble(3);
    BK().Setbanking(3);
    // The fields above were written directly, so the change has to be noted for the labels to pick
    // it up in the next frame.
    ChangeCount::Note();
    Engine::Frame(0.02);
    EXPECT_EQ(Text("txt_best"), "3");
    EXPECT_EQ(Text("txt_mainDisplay"), BK().MainDisplay());
}

TEST_F(BankUITest, BuildingBuysABankEndsTheBusinessAndShowsTheNextCost) {
    // NaN equals no number, so the check for 1 below can succeed only if the listener was really
    // called.
    BigDouble announced = BigDouble::NaN;
    Messenger<BigDouble>::AddListener(Constant::BankBefore, Callback<BigDouble>([&](BigDouble g) { announced = g; }));
    // Business 3, a deposit of 500 and a cleared unlock flag are each the opposite of what a build
    // leaves behind, so the checks below prove a change and not a starting value.
    BK().Setbanking(3);
    BK().BuyablesLevelList = {{1, BigDouble(500)}};
    GlobalCtr::I().globalMgr->SetBK_Unl(false);
    SetGold("1E13");
    Engine::Frame(0.02);

    ASSERT_TRUE(Build().Click());
    EXPECT_EQ(BK().points, BigDouble(1));
    EXPECT_EQ(BK().banking(), 0);
    EXPECT_EQ(BK().Deposit(1), BigDouble(0));
    EXPECT_TRUE(GlobalCtr::I().globalMgr->BK_Unl());
    EXPECT_EQ(announced, BigDouble(1));
    // The cost is rewritten at once, not only on the next frame.
    EXPECT_EQ(Text("txt_cost"), NumberText(GlobalCtr::I().Player->GetNextAt(Layer::BK, false, -1)));
    // Rules out that the comparison above held merely because both sides still had the first
    // price.
    EXPECT_NE(Text("txt_cost"), "1E13");
}

TEST_F(BankUITest, APressAfterTheGoldHasGoneKeepsTheBusinessAndDeposits) {
    int announced = 0;
    Messenger<BigDouble>::AddListener(Constant::BankBefore, Callback<BigDouble>([&](BigDouble) { ++announced; }));
    SetGold("1E13");
    Engine::Frame(0.02);
    ASSERT_TRUE(Build().Interactable());
    BK().Setbanking(1);
    BK().BuyablesLevelList = {{1, BigDouble(500)}};
    SetGold("1");  // spent between the frame and the press

    // Called on the panel itself and not through the button, which still has the state of the last
    // frame. The refusal therefore has to come from BuildBank, before it ends business 1, clears
    // the deposit of 500 or announces anything.
    bank_->BuildBank();
    EXPECT_EQ(BK().points, BigDouble(0));
    EXPECT_EQ(BK().banking(), 1);
    EXPECT_EQ(BK().Deposit(1), BigDouble(500));
    EXPECT_EQ(announced, 0);
}

TEST_F(BankUITest, ReUpgradesShowTheUnlockedBusinessesAndBuyThem) {
    ASSERT_TRUE(bank_->Widgets().Find<Button>("btn_OpenReUpg")->Click());
    Engine::Frame(0.02);
    auto* reupg = dynamic_cast<BKReUpgUIForm*>(UIFormManager::Instance().GetUIForm(UIFormId::BKREUpgUI));
    ASSERT_NE(reupg, nullptr);
    auto& list = *reupg->Widgets().Find<ListContainer>(BKReUpgUIForm::ListName);
    // Businesses 4 to 6 wait for JX's last milestone: the slots stop at the first locked one.
    ASSERT_EQ(list.ItemCount(), 3u);
    // The expected texts are taken from the entity behind slot 1, so the test checks the link
    // between slot and business and not the wording.
    BuyablesBase& first = *BK().BuyablesPool.at(1);
    ListItem& slot = *list.FindItem(1);
    EXPECT_EQ(slot.Widgets().Find<idletree::Text>("txt_title")->GetText(), first.Title());
    EXPECT_EQ(slot.Widgets().Find<idletree::Text>("txt_desc")->GetText(), first.Display());

    // Not affordable: the button is off and a press changes nothing.
    Button& trigger = *slot.Widgets().Find<Button>("btn_Trigger");
    EXPECT_FALSE(trigger.Interactable());
    EXPECT_FALSE(trigger.Click());
    EXPECT_EQ(BK().banking(), 0);

    // Raising best to 2 is enough to turn the button on; the banks held are left as they are.
    BK().best = BigDouble(2);
    Engine::Frame(0.02);
    EXPECT_TRUE(trigger.Interactable());
    ASSERT_TRUE(trigger.Click());
    EXPECT_EQ(BK().banking(), 1);
    // Compared without a frame in between: the press itself has to rewrite the description.
    EXPECT_EQ(slot.Widgets().Find<idletree::Text>("txt_desc")->GetText(), first.Display());

    // The descriptions follow the game every frame.
    SetGold("1000");
    Engine::Frame(0.02);
    EXPECT_EQ(slot.Widgets().Find<idletree::Text>("txt_desc")->GetText(), first.Display());
}

// A build is the bank's reset: with "UI.ConfirmReset" on it is asked first, as the reset button is.
TEST_F(BankUITest, WithResetConfirmationOnABuildAsksFirst) {
    SettingsStore::Instance().SetBool("UI.ConfirmReset", true);
    BK().Setbanking(3);
    SetGold("1E13");
    Engine::Frame(0.02);
    // Looks the dialog up afresh at each call, because an answer closes it and the next press
    // opens another.
    const auto dialog = [] { return UIFormManager::Instance().GetUIForm<DialogUIForm>(UIFormId::DialogForm); };
    // Cancel has to come first. It leaves the game as it was, so the second pass starts from the
    // same state; after a Confirm the checks for no bank and business 3 would fail.
    for (const char* answer : {"btn_Cancel", "btn_Confirm"}) {
        ASSERT_TRUE(Build().Click());
        Engine::Frame(0.02);
        ASSERT_NE(dialog(), nullptr) << answer;
        // In the first pass this shows that the press waits for an answer, in the second also that
        // Cancel changed nothing.
        EXPECT_EQ(BK().points, BigDouble::Zero) << answer;
        EXPECT_EQ(BK().banking(), 3) << answer;
        ASSERT_TRUE(dialog()->Widgets().Find<Button>(answer)->Click());
        Engine::Frame(0.02);
    }
    // Two presses and one Confirm give exactly one bank.
    EXPECT_EQ(BK().points, BigDouble(1));
    EXPECT_EQ(BK().banking(), 0);
}

// A business press resets the bank's lower layers: with "UI.ConfirmReset" on it is asked first.
TEST_F(BankUITest, WithResetConfirmationOnABusinessPressAsksFirst) {
    SettingsStore::Instance().SetBool("UI.ConfirmReset", true);
    // Set before the form opens, so that the first slot can be afforded when it is pressed.
    BK().best = BigDouble(2);
    ASSERT_TRUE(bank_->Widgets().Find<Button>("btn_OpenReUpg")->Click());
    Engine::Frame(0.02);
    auto* reupg = dynamic_cast<BKReUpgUIForm*>(UIFormManager::Instance().GetUIForm(UIFormId::BKREUpgUI));
    ASSERT_NE(reupg, nullptr);
    Button& trigger = *reupg->Widgets().Find<ListContainer>(BKReUpgUIForm::ListName)->FindItem(1)->Widgets().Find<Button>(
        "btn_Trigger");
    const auto dialog = [] { return UIFormManager::Instance().GetUIForm<DialogUIForm>(UIFormId::DialogForm); };
    for (const char* answer : {"btn_Cancel", "btn_Confirm"}) {
        ASSERT_TRUE(trigger.Click());
        Engine::Frame(0.02);
        ASSERT_NE(dialog(), nullptr) << answer;
        EXPECT_EQ(BK().banking(), 0) << answer;
        ASSERT_TRUE(dialog()->Widgets().Find<Button>(answer)->Click());
        Engine::Frame(0.02);
    }
    // The business starts on Confirm; the pass with Cancel left it at 0.
    EXPECT_EQ(BK().banking(), 1);
}

TEST_F(BankUITest, ReUpgradesListEveryUnlockedBusinessInOrder) {
    auto& jx = GlobalCtr::I().Player->Get<JXEntity>(Layer::JX);
    // Ids 0 to 10 are added before the form opens, which lifts the lock that otherwise ends the
    // list after three slots.
    for (int id = 0; id <= 10; ++id) jx.MillstonItemList->push_back(id);
    auto* reupg = Open<BKReUpgUIForm>(UIFormId::BKREUpgUI);
    ASSERT_NE(reupg, nullptr);
    auto& list = *reupg->Widgets().Find<ListContainer>(BKReUpgUIForm::ListName);
    ASSERT_EQ(list.ItemCount(), 6u);
    // Slot keys count from 1 while positions count from 0: position 0 holds business 1, position 5
    // business 6.
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(list.Items()[i]->Key(), static_cast<int>(i) + 1);
}

TEST_F(BankUITest, CollectibleFormsOnlyClose) {
    auto* cw = Open<CWInfoUIForm>(UIFormId::CWInfoUI);
    ASSERT_NE(cw, nullptr);
    cw->Widgets().Find<idletree::Text>("txt_desc0")->SetText("· 所有收益提升5%");
    // The pointer is taken before the close, since the form can no longer be looked up by id
    // afterwards.
    auto* desc = cw->Widgets().Find<idletree::Text>("txt_desc0");
    ASSERT_TRUE(cw->Widgets().Find<Button>("btn_Close")->Click());
    EXPECT_EQ(desc->GetText(), "");  // the form object outlives its close until the next frame
    EXPECT_EQ(UIFormManager::Instance().GetUIForm(UIFormId::CWInfoUI), nullptr);

    auto* gad = Open<GadUIForm>(UIFormId::GadInfoUI);
    ASSERT_NE(gad, nullptr);
    // The buy button refuses the press, so closing is the one action left on this form.
    EXPECT_FALSE(gad->Widgets().Find<Button>("btn_Buy")->Click());
    ASSERT_TRUE(gad->Widgets().Find<Button>("btn_Close")->Click());
    EXPECT_EQ(UIFormManager::Instance().GetUIForm(UIFormId::GadInfoUI), nullptr);
}

}  // namespace
}  // namespace idletree
