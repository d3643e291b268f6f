// The reward popup: the icon of the pair's first value, the amount in display text, icons hidden
// again on closing, and several popups open at once.
#include <gtest/gtest.h>

#include <string>

#include "core/BigDouble.h"
#include "core/NumberText.h"
#include "core/ProcessState.h"
#include "platform/DataRows.h"
#include "platform/UIFormManager.h"
#include "platform/Widgets.h"
#include "screens/GetUIForm.h"

namespace idletree {
namespace {

// Checks the reward popup against a form manager that knows only this one form. Each test starts
// from a reset process with a one-row form table, opens popups through Open with a reward packed
// as user data, and reads the result back from the widgets by name. The reset on teardown keeps
// open popups from leaking into the next test.
class GetUIFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProcessState();
        UIFormManager& m = UIFormManager::Instance();
        DRUIForm row;
        row.Id = 205;
        row.AssetName = "GetUIForm";
        row.UIGroupName = "Popup";
        // The first test leaves three popups open together, which needs more than one instance of
        // the form.
        row.AllowMultiInstance = true;
        m.SetFormTable({row});
        m.RegisterForm<GetUIForm>(UIFormId::GetUI, "GetUIForm");
    }
    void TearDown() override { ResetProcessState(); }

    // OpenUIForm hands back only a serial, and CompleteOpens must run before the form is looked
    // up. Searching by serial finds the popup just opened even while earlier ones are still
    // showing.
    GetUIForm& Open(std::any userData) {
        const int serial = UIFormManager::Instance().OpenUIForm(UIFormId::GetUI, std::move(userData));
        UIFormManager::Instance().CompleteOpens();
        auto* form = dynamic_cast<GetUIForm*>(UIFormManager::Instance().GetUIForm(serial));
        EXPECT_NE(form, nullptr);
        return *form;
    }
    static bool Shown(const GetUIForm& f, const char* name) { return f.Widgets().Find(name)->Visible(); }
    static std::string Amount(const GetUIForm& f) { return f.Widgets().Find<Text>("txt_amount")->GetText(); }
};

TEST_F(GetUIFormTest, ShowsTheIconAndAmountOfEachReward) {
    struct Case {
        int icon;
        BigDouble amount;
        bool diamond;
        bool gold;
    };
    const Case cases[] = {
        {GetUIForm::DiamondIcon, BigDouble(300), true, false},
        {GetUIForm::GoldIcon, BigDouble::FromMantissaExponent(1.2345, 40), false, true},
        {7, BigDouble(5), false, false},  // no such icon: the amount alone
    };
    for (const Case& c : cases) {
        GetUIForm& f = Open(GetUIForm::UserData(c.icon, c.amount));
        EXPECT_EQ(Amount(f), NumberText(c.amount));
        EXPECT_EQ(Shown(f, "img_diamond"), c.diamond) << c.icon;
        EXPECT_EQ(Shown(f, "img_gold"), c.gold) << c.icon;
    }
    // Rewards can arrive while one is showing.
    EXPECT_EQ(UIFormManager::Instance().OpenForms().size(), 3u);
}

TEST_F(GetUIFormTest, CloseButtonClosesAndHidesTheIcons) {
    GetUIForm& f = Open(GetUIForm::UserData(GetUIForm::GoldIcon, BigDouble(10000)));
    ASSERT_TRUE(f.Widgets().Find<Button>("btn_Close")->Click());
    EXPECT_FALSE(f.IsOpen());
    // Gold was the icon on show, so this check proves the hiding. The form is read before another
    // frame runs, while it still exists.
    EXPECT_FALSE(Shown(f, "img_gold"));
    EXPECT_FALSE(Shown(f, "img_diamond"));
}

TEST_F(GetUIFormTest, WrongUserDataShowsNoReward) {
    // A std::any matches only the exact type stored, so the text "300" is not converted into an
    // amount.
    GetUIForm& f = Open(std::string("300"));
    EXPECT_EQ(Amount(f), "");
    EXPECT_FALSE(Shown(f, "img_diamond"));
    EXPECT_FALSE(Shown(f, "img_gold"));
}

}  // namespace
}  // namespace idletree
