// The floating numbers over the monster, on the real game booted headless: a "+1" for each tap at
// the pointer that rises and fades, the pool under fast tapping, reuse at full opacity, and the
// hirelings' hits inside the component's area.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/BigDouble.h"
#include "core/GameApp.h"
#include "core/GlobalCtr.h"
#include "core/NumberText.h"
#include "core/ProcessState.h"
#include "events/Constant.h"
#include "events/Messenger.h"
#include "persistence/GlobalMgr.h"
#include "platform/Clock.h"
#include "platform/Engine.h"
#include "platform/Widgets.h"
#include "screens/GameUIForm.h"
#include "screens/PopNumberComponent.h"
#include "support/MainScreen.h"
#include "support/TestFiles.h"

namespace idletree {
namespace {

// Drives the floating labels through both of their sources: taps on the attack button and the
// broadcast of a hireling's damage. Time passes only through Engine::Frame, so a label's height,
// opacity and return to the pool can be checked at chosen moments. The pool's counts and the
// visible widgets are compared side by side, since a returned label is hidden but its widget
// remains.
class PopNumberTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::StartAtMainScreen(dir_.path));
        form_ = GameApp::MainScreen();
        ASSERT_NE(form_, nullptr);
        if (GlobalCtr::I().globalMgr->IsAutoAttack()) form_->OpenAutoAttack();
        pop_ = form_->PopNumbers();
        ASSERT_NE(pop_, nullptr);
        ASSERT_TRUE(pop_->Started());
    }
    void TearDown() override {
        ResetProcessState();
        Clock::UseReal();
    }

    // The pointer position is static state of the component and must be set before the click,
    // which places the label there.
    void Tap(UIVec2 at) {
        PopNumberComponent::SetPointerPosition(at);
        ASSERT_TRUE(form_->Widgets().Find<Button>("btn_Attack")->Click());
    }
    // The label's centre.
    static UIVec2 Centre(const Text& t) {
        // Position() is a corner, while labels are placed by their middle, hence half the size is
        // added.
        return {t.Position().x + t.Size().x / 2.0f, t.Position().y + t.Size().y / 2.0f};
    }
    // Visibility picks out the labels in flight, as hidden ones waiting for reuse are also among
    // the widgets.
    std::vector<Text*> ShownLabels() const {
        std::vector<Text*> out;
        for (Widget* w : pop_->Widgets().All()) {
            if (w->Visible()) out.push_back(dynamic_cast<Text*>(w));
        }
        return out;
    }

    test::TempDir dir_{"popnumber"};
    GameUIForm* form_ = nullptr;
    PopNumberComponent* pop_ = nullptr;
};

TEST_F(PopNumberTest, TapShowsPlusOneAtThePointerThatRisesFadesAndReturns) {
    Tap({500.0f, 900.0f});
    std::vector<Text*> labels = ShownLabels();
    ASSERT_EQ(labels.size(), 1u);
    Text* label = labels[0];
    EXPECT_EQ(label->GetText(), "+1");
    EXPECT_EQ(Centre(*label), (UIVec2{500.0f, 900.0f}));
    EXPECT_EQ(label->Color().a, 255);

    // Halfway through its one second: y falls from 900 to 800, which is upwards on screen, and
    // opacity from 255 to about 128.
    Engine::Frame(0.5);
    EXPECT_NEAR(Centre(*label).y, 800.0f, 0.5f);
    EXPECT_FLOAT_EQ(Centre(*label).x, 500.0f);
    EXPECT_NEAR(label->Color().a, 128, 2);
    EXPECT_EQ(pop_->Pool()->SpawnedCount(), 1u);

    // 0.5 + 0.51 = 1.01 s, just past the end of the label's life.
    Engine::Frame(0.51);
    EXPECT_TRUE(ShownLabels().empty());
    EXPECT_EQ(pop_->Pool()->SpawnedCount(), 0u);
    EXPECT_EQ(pop_->Pool()->FreeCount(), 1u);
    // Reused at full opacity, from the pointer again.
    Tap({100.0f, 200.0f});
    ASSERT_EQ(ShownLabels().size(), 1u);
    EXPECT_EQ(ShownLabels()[0], label);
    EXPECT_EQ(label->Color().a, 255);
    EXPECT_EQ(Centre(*label), (UIVec2{100.0f, 200.0f}));
}

TEST_F(PopNumberTest, TwentyTapsInASecondGrowThePoolAndEveryLabelComesBack) {
    for (int i = 0; i < 20; ++i) {
        Tap({540.0f, 960.0f});
        Engine::Frame(0.04);
    }
    // Twenty taps 0.04 s apart take 0.8 s, so even the first label has not expired and all twenty
    // are out at once.
    EXPECT_EQ(pop_->Pool()->SpawnedCount(), 20u);
    EXPECT_EQ(ShownLabels().size(), 20u);
    Engine::Frame(1.0);
    EXPECT_EQ(pop_->Pool()->SpawnedCount(), 0u);
    EXPECT_LE(pop_->Pool()->Count(), 16u);  // beyond the capacity they are let go
    EXPECT_TRUE(ShownLabels().empty());

    // Warm now: more taps make no new widgets.
    const std::size_t widgets = pop_->Widgets().Count();
    // Twenty labels are wanted while the pool keeps at most sixteen, so an unchanged count shows
    // that widgets of the released ones are reused too.
    for (int i = 0; i < 20; ++i) Tap({540.0f, 960.0f});
    EXPECT_EQ(pop_->Widgets().Count(), widgets);
}

TEST_F(PopNumberTest, HirelingHitsPopTheirDamageInsideTheArea) {
    pop_->SetRect({100.0f, 200.0f}, {300.0f, 400.0f});
    const BigDouble dps = BigDouble::FromMantissaExponent(2.5, 12);
    // No frame runs after the broadcasts, so the labels are still where they appeared and have not
    // risen out of the area.
    for (int i = 0; i < 10; ++i) Messenger<BigDouble>::Broadcast(Constant::PopGuyongItemDps, dps);
    const std::vector<Text*> labels = ShownLabels();
    ASSERT_EQ(labels.size(), 10u);
    for (const Text* t : labels) {
        EXPECT_EQ(t->GetText(), "+" + NumberText(dps));
        EXPECT_GE(Centre(*t).x, 100.0f);
        // The rectangle is given as corner and size: x spans 100 to 100 + 300 = 400 and y 200 to
        // 200 + 400 = 600, with the far edges excluded.
        EXPECT_LT(Centre(*t).x, 400.0f);
        EXPECT_GE(Centre(*t).y, 200.0f);
        EXPECT_LT(Centre(*t).y, 600.0f);
    }
}

}  // namespace
}  // namespace idletree
