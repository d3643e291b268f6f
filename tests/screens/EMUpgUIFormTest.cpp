// The EM skill list: it grows as the skills are bought one after another, and an EM reset
// ("ResetEM") starts it again.
#include <gtest/gtest.h>

#include "core/BigDouble.h"
#include "core/GameApp.h"
#include "core/GlobalCtr.h"
#include "core/ProcessState.h"
#include "events/Constant.h"
#include "events/Messenger.h"
#include "layers/em/EMEntity.h"
#include "platform/Clock.h"
#include "platform/Engine.h"
#include "platform/UIFormManager.h"
#include "platform/Widgets.h"
#include "screens/BtnUpgItem.h"
#include "screens/EMUpgUIForm.h"
#include "support/MainScreen.h"
#include "support/TestFiles.h"

namespace idletree {
namespace {

// Follows the skill list through one purchase and one reset of its layer. The fixture boots the
// game, unlocks the layer and opens the form. The list holds all its slots from the start and
// merely shows more of them as skills are bought, so the test looks at visibility, not at the item
// count. A purchase is given a frame to show, whereas the reset reaches the form through its
// message and is checked at once.
class EMUpgUIFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::StartAtMainScreen(dir_.path));
        em_ = &GlobalCtr::I().Player->Get<EMEntity>(Layer::EM);
        em_->unl = true;
    }
    void TearDown() override {
        ResetProcessState();
        Clock::UseReal();
    }
    EMUpgUIForm& Open() {
        // Waits at most ten frames for the form, and finds it by the serial of this opening.
        UIFormManager& forms = UIFormManager::Instance();
        const int serial = forms.OpenUIForm(UIFormId::EMUpgUI);
        for (int i = 0; i < 10 && !forms.HasUIForm(serial); ++i) Engine::Frame(0.02);
        auto* f = dynamic_cast<EMUpgUIForm*>(forms.GetUIForm(serial));
        EXPECT_NE(f, nullptr);
        return *f;
    }
    // The slot is there whether shown or hidden, so the key has to be one of the ten in the list.
    static bool Shown(EMUpgUIForm& f, int key) { return f.ItemList().FindItem(key)->Visible(); }
    static BtnUpgItem& Item(EMUpgUIForm& f, int key) { return *BtnUpgItem::Of(*f.ItemList().FindItem(key)); }

    test::TempDir dir_{"emupg"};
    EMEntity* em_ = nullptr;
};

TEST_F(EMUpgUIFormTest, ListGrowsAsSkillsAreBoughtAndStartsAgainOnResetEM) {
    EMUpgUIForm& f = Open();
    ASSERT_EQ(f.ItemList().ItemCount(), 10u);
    EXPECT_TRUE(Shown(f, 1));
    EXPECT_FALSE(Shown(f, 2));

    em_->points = BigDouble(100);
    Engine::Frame(0.02);
    ASSERT_TRUE(Item(f, 1).btn_ClickB->Click());
    EXPECT_TRUE(em_->HaveUpg(1));
    // The next skill appears and the bought one is disabled after this frame has run.
    Engine::Frame(0.02);
    EXPECT_TRUE(Shown(f, 2));
    EXPECT_FALSE(Item(f, 1).btn_ClickB->Interactable());  // owned

    em_->ResetData();  // raises "ResetEM"
    // No frame runs after the reset: the list has already started again when ResetData returns.
    EXPECT_FALSE(Shown(f, 2));
    EXPECT_FALSE(Item(f, 1).btn_ClickB->Interactable());  // too dear again, at 0 clerics
    EXPECT_EQ(f.ItemList().BuiltCount(), 10u);            // rebuilt from the pool

    ASSERT_TRUE(f.Widgets().Find<Button>("btn_Close")->Click());
    // Closed, it no longer listens.
    EXPECT_NO_THROW(Messenger<>::Broadcast(Constant::ResetEM));
}

}  // namespace
}  // namespace idletree
