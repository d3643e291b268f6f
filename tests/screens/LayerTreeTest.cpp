// The layer selector and the layer tree on the real game, booted headless: the groups' per-frame
// visibility, the tree's buttons per group, opening a panel and closing both together.
#include <gtest/gtest.h>

#include <string>

#include "core/BigDouble.h"
#include "core/GameApp.h"
#include "core/GlobalCtr.h"
#include "core/NumberText.h"
#include "core/ProcessState.h"
#include "layers/bd/BDEntity.h"
#include "platform/ChangeCount.h"
#include "platform/Clock.h"
#include "platform/Engine.h"
#include "platform/UIFormManager.h"
#include "platform/Widgets.h"
#include "screens/NodeLayerUIForm.h"
#include "screens/NodeUIForm.h"
#include "screens/ADUIForm.h"
#include "screens/SelectUIForm.h"
#include "support/MainScreen.h"
#include "support/TestFiles.h"

namespace idletree {
namespace {

class LayerTreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::StartAtMainScreen(dir_.path));
        Frames(3);  // the selector opens a frame after the main screen
    }
    void TearDown() override {
        ResetProcessState();
        Clock::UseReal();
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Frame(0.02);
    }
    static UIFormManager& Forms() { return UIFormManager::Instance(); }
    PlayerEntity& Player() { return *GlobalCtr::I().Player; }

    SelectUIForm& Selector() {
        auto* s = Forms().GetUIForm<SelectUIForm>(UIFormId::SelectUI);
        EXPECT_NE(s, nullptr);
        return *s;
    }
    static Button& B(UIFormLogic& f, const std::string& name) {
        auto* b = f.Widgets().Find<Button>(name);
        EXPECT_NE(b, nullptr) << name;
        return *b;
    }
    // Presses a group button and lets the tree open.
    NodeUIForm& OpenGroup(int group) {
        EXPECT_TRUE(B(Selector(), "btn_OpenLayerNode" + std::to_string(group)).Click());
        Frames(2);
        auto* tree = Forms().GetUIForm<NodeUIForm>(UIFormId::NodeUI);
        EXPECT_NE(tree, nullptr);
        return *tree;
    }
    static std::vector<std::string> ShownLayerButtons(NodeUIForm& tree) {
        std::vector<std::string> shown;
        for (std::string_view l : LayerNames) {
            if (B(tree, "btn_OpenNodeLayer" + std::string(l)).Visible()) shown.emplace_back(l);
        }
        return shown;
    }

    test::TempDir dir_{"tree"};
};

TEST_F(LayerTreeTest, SelectorOpensWithTheMainScreenAndDescribesTheInstantGain) {
    SelectUIForm& s = Selector();
    EXPECT_EQ(B(s, "btn_OpenLayerNode1").GetText(), "境界1");
    const std::string desc = s.Widgets().Find<Text>("txt_adShouyiDesc")->GetText();
    // The amount the diamond offer pays, so that the promise and the payout agree.
    EXPECT_EQ(desc, "用钻石立即获得" + NumberText(ADUIForm::InstantGold()) + "的收益");
    EXPECT_TRUE(B(s, "btn_OpenAdLayer").Visible());
}

// Group 3 (JX) and the others appear only once one of their layers is shown: on the next frame
// when the change is told (as presses, events and console commands tell it), else by the next
// tick, which comes every fifth frame.
TEST_F(LayerTreeTest, GroupButtonsFollowTheirLayers) {
    SelectUIForm& s = Selector();
    EXPECT_TRUE(B(s, "btn_OpenLayerNode1").Visible());
    for (int g : {2, 3, 4}) EXPECT_FALSE(B(s, "btn_OpenLayerNode" + std::to_string(g)).Visible()) << g;

    Player().Get(Layer::JX).unl = true;
    ChangeCount::Note();
    Frames(1);
    EXPECT_TRUE(B(s, "btn_OpenLayerNode3").Visible());
    EXPECT_FALSE(B(s, "btn_OpenLayerNode2").Visible());

    Player().Get(Layer::BK).unl = true;
    ChangeCount::Note();
    Frames(1);
    EXPECT_TRUE(B(s, "btn_OpenLayerNode2").Visible());

    // SO alone is enough for group 4: its tree has an SO button. Untold this time.
    Player().Get(Layer::SO).unl = true;
    Frames(5);
    EXPECT_TRUE(B(s, "btn_OpenLayerNode4").Visible());
}

TEST_F(LayerTreeTest, TreeShowsTheGroupsShownLayers) {
    Player().Get(Layer::EM).unl = true;
    Player().Get(Layer::BK).unl = true;
    Player().Get(Layer::SO).unl = true;
    Frames(1);
    struct Case {
        int group;
        const char* title;
        std::vector<std::string> shown;
    };
    for (const Case& c : {Case{1, "境界1", {"ZF"}}, Case{2, "境界2", {"EM", "BK"}}, Case{4, "境界4", {"SO"}}}) {
        NodeUIForm& tree = OpenGroup(c.group);
        EXPECT_EQ(tree.Widgets().Find<Text>("txt_title")->GetText(), c.title);
        EXPECT_EQ(ShownLayerButtons(tree), c.shown) << c.group;
        ASSERT_TRUE(B(tree, "btn_Close").Click());
        EXPECT_FALSE(Forms().HasUIForm(UIFormId::NodeUI));
    }
    NodeUIForm& tree = OpenGroup(2);
    EXPECT_EQ(B(tree, "btn_OpenNodeLayerBK").GetText(), "银行");
}

TEST_F(LayerTreeTest, LayerButtonOpensItsPanelAndClosingThePanelClosesTheTree) {
    NodeUIForm& tree = OpenGroup(1);
    ASSERT_TRUE(B(tree, "btn_OpenNodeLayerZF").Click());
    Frames(2);
    auto* panel = Forms().GetUIForm<NodeLayerUIForm>(UIFormId::NodeLayerUI);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->layer, Layer::ZF);
    ASSERT_TRUE(B(*panel, "btn_CloseSelf").Click());
    EXPECT_FALSE(Forms().HasUIForm(UIFormId::NodeLayerUI));
    EXPECT_FALSE(Forms().HasUIForm(UIFormId::NodeUI));
    // The tree stopped listening when it closed: a second tree closes on its own panel only.
    NodeUIForm& again = OpenGroup(1);
    EXPECT_EQ(ShownLayerButtons(again), std::vector<std::string>{"ZF"});
}

TEST_F(LayerTreeTest, TreeWithAGroupNumberOfNoGroupShowsNoButton) {
    const int serial = Forms().OpenUIForm(UIFormId::NodeUI, 9);
    Frames(2);
    auto* tree = dynamic_cast<NodeUIForm*>(Forms().GetUIForm(serial));
    ASSERT_NE(tree, nullptr);
    EXPECT_TRUE(ShownLayerButtons(*tree).empty());
    // A name that is no layer opens nothing.
    tree->OpenNodeLayer("XX");
    Frames(2);
    EXPECT_FALSE(Forms().HasUIForm(UIFormId::NodeLayerUI));
}

}  // namespace
}  // namespace idletree
