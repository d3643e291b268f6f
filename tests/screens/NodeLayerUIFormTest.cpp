// The layer panel on the real game, booted headless: what each layer's panel shows, the reset
// button's strict rule, the entries' texts and looks, the milestone reveal, pooled tabs, the
// challenge cards and the close rule.
#include <gtest/gtest.h>

#include <string>

#include "core/BigDouble.h"
#include "core/GameApp.h"
#include "core/GlobalCtr.h"
#include "core/ProcessState.h"
#include "events/Constant.h"
#include "events/Messenger.h"
#include "core/NumberText.h"
#include "layers/bd/BDEntity.h"
#include "layers/em/EMEntity.h"
#include "layers/jx/JXEntity.h"
#include "layers/tg/TGEntity.h"
#include "layers/zf/ZFEntity.h"
#include "platform/Clock.h"
#include "persistence/GlobalMgr.h"
#include "platform/Engine.h"
#include "platform/SettingsStore.h"
#include "platform/UIFormManager.h"
#include "platform/Widgets.h"
#include "screens/BankUI.h"
#include "screens/BtnUpgItem.h"
#include "screens/DialogUIForm.h"
#include "screens/NodeLayerUIForm.h"
#include "support/MainScreen.h"
#include "support/TestFiles.h"

namespace idletree {
namespace {

// Boots the game in its own temporary directory for each test, opens one layer's panel through the
// form manager and reads its widgets by name. Most tests write straight to the player's entities,
// run a frame so that the panel refreshes, and then compare texts, colours and visibility. Clicks
// go through the real buttons, so a press that the panel disables has no effect here either. The
// player, forms, settings and message hook are shared by the whole process, which is why each test
// ends by resetting them.
class NodeLayerUIFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::StartAtMainScreen(dir_.path));
    }
    void TearDown() override {
        // Goes first because the hook may hold references to locals of a test body that has
        // already returned; a broadcast during the reset would otherwise reach them.
        MessengerInternal::SetBroadcastHook({});
        ResetProcessState();
        Clock::UseReal();
    }

    PlayerEntity& Player() { return *GlobalCtr::I().Player; }
    template <class T = EntityBase>
    T& L(Layer l) { return Player().Get<T>(l); }

    // The form need not exist as soon as it is requested, so up to ten frames of 0.02 s run until
    // the manager knows this serial. The serial, unlike the form id, names this one opening.
    NodeLayerUIForm& Open(Layer l) {
        UIFormManager& forms = UIFormManager::Instance();
        const int serial = forms.OpenUIForm(UIFormId::NodeLayerUI, l);
        for (int i = 0; i < 10 && !forms.HasUIForm(serial); ++i) Engine::Frame(0.02);
        auto* form = dynamic_cast<NodeLayerUIForm*>(forms.GetUIForm(serial));
        EXPECT_NE(form, nullptr);
        return *form;
    }

    // These three lookups dereference what they find, so the name must exist in the panel and, for
    // B and T, belong to a widget of that type.
    static Widget& W(NodeLayerUIForm& f, const char* name) { return *f.Widgets().Find(name); }
    static Button& B(NodeLayerUIForm& f, const char* name) { return *f.Widgets().Find<Button>(name); }
    static std::string T(NodeLayerUIForm& f, const char* name) { return f.Widgets().Find<Text>(name)->GetText(); }
    // The key is that of the skill, milestone, research or challenge, not a position in the list.
    // Entries are pooled, so fetch the item again after a tab change instead of keeping the
    // reference.
    static BtnUpgItem& Item(NodeLayerUIForm& f, int key) {
        ListItem* entry = f.ItemList().FindItem(key);
        EXPECT_NE(entry, nullptr) << key;
        return *BtnUpgItem::Of(*entry);
    }
    // Keys in list order, with hidden entries included: a locked item still counts here.
    static std::vector<int> Keys(NodeLayerUIForm& f) {
        std::vector<int> keys;
        for (ListItem* e : f.ItemList().Items()) keys.push_back(e->Key());
        return keys;
    }
    enum class Look { CanAfford, CannotAfford, Owned };
    // Checks all three properties together because no look is told by the button alone:
    // CannotAfford and Owned are both unpressable, and CanAfford and Owned both have white text.
    // The background tint differs in each. A running challenge has a yellow tint outside these
    // three looks and is checked in its own test.
    static void ExpectLook(BtnUpgItem& item, Look look) {
        switch (look) {
            case Look::CanAfford:
                EXPECT_TRUE(item.btn_ClickB->Interactable());
                EXPECT_EQ(item.txt_desc->Color(), Rgba::White());
                EXPECT_EQ(item.img_bg->Tint(), Rgba::Green());
                break;
            case Look::CannotAfford:
                EXPECT_FALSE(item.btn_ClickB->Interactable());
                EXPECT_EQ(item.txt_desc->Color(), Rgba::Red());
                EXPECT_EQ(item.img_bg->Tint(), Rgba::Black());
                break;
            case Look::Owned:
                EXPECT_FALSE(item.btn_ClickB->Interactable());
                EXPECT_EQ(item.txt_desc->Color(), Rgba::White());
                EXPECT_EQ(item.img_bg->Tint(), Rgba::White());
                break;
        }
    }

    test::TempDir dir_{"panel"};
};

TEST_F(NodeLayerUIFormTest, ZFPanelHasNoResetAndOnlyTheSkillsTab) {
    NodeLayerUIForm& f = Open(Layer::ZF);
    EXPECT_FALSE(W(f, "btn_BuyLayerBase").Visible());
    EXPECT_FALSE(W(f, "txt_warning").Visible());
    EXPECT_TRUE(W(f, "btn_ShowUpgrade").Visible());
    for (const char* tab : {"btn_ShowBuyAbles", "btn_ShowMielston", "btn_ShowChalles"}) EXPECT_FALSE(W(f, tab).Visible()) << tab;
    EXPECT_EQ(T(f, "txt_pageTitle"), "当前页：【技能】");
    EXPECT_EQ(T(f, "txt_tips"), "此页可解锁【技能】");
    EXPECT_EQ(T(f, "txt_count"), "【技能】拥有23项");
    ASSERT_EQ(f.ItemList().ItemCount(), 23u);
    EXPECT_EQ(Keys(f).front(), 1);
    EXPECT_EQ(Keys(f).back(), 23);
    // Clicking the (hidden) research tab's handler has no collection to show: the list stays.
    f.ShowBuyAbles();
    // The title follows the requested tab even when the list does not, so here it names the
    // researches above 23 skills.
    EXPECT_EQ(T(f, "txt_pageTitle"), "当前页：【研究】");
    EXPECT_EQ(f.ItemList().ItemCount(), 23u);
    EXPECT_EQ(f.GetPanel("BankUI"), nullptr);
}

TEST_F(NodeLayerUIFormTest, PanelTextsFollowTheLayerEveryFrame) {
    NodeLayerUIForm& f = Open(Layer::JX);
    EXPECT_EQ(T(f, "txt_warning"), "购买神官会重置所有低于该层领域的进度，并且会重新开始爬塔");
    EXPECT_TRUE(W(f, "txt_warning").Visible());
    EXPECT_EQ(T(f, "txt_tips"), "此页可解锁【强化】和【技能】");
    EXPECT_EQ(T(f, "txt_count"), "【强化】拥有11项，【技能】拥有10项");
    EXPECT_EQ(T(f, "txt_pageTitle"), "当前页：【强化】");
    EXPECT_EQ(T(f, "txt_amount"), "拥有量，当前:0,最高:0,总共:0");
    // One call raises the current, highest and total amounts together, so all three numbers in the
    // text go from 0 to 3.
    Player().AddPoints(Layer::JX, BigDouble(3));
    Engine::Frame(0.02);
    EXPECT_EQ(T(f, "txt_amount"), "拥有量，当前:3,最高:3,总共:3");
    EXPECT_EQ(T(f, "txt_microtabs"), L(Layer::JX).Microtabs());
    const std::string label = B(f, "btn_BuyLayerBase").GetText();
    // The expected label is built from the same getters the game offers, so this pins the wording
    // and the order of gain and price, not the amounts.
    EXPECT_EQ(label, FormatText("+{0}神官\n需要{1}金币", Player().GetResetGain(Layer::JX), Player().GetNextAt(Layer::JX, false)));
}

// The reset button is pressable only above the requirement, not at it.
TEST_F(NodeLayerUIFormTest, BuyButtonNeedsMoreThanTheRequirement) {
    NodeLayerUIForm& f = Open(Layer::JX);
    struct Case {
        double gold;
        bool pressable;
    };
    // The half coin in 15000.5 shows that the comparison is strict and is made on the unrounded
    // amount: 15000 is refused, and the smallest excess tried is accepted.
    for (const Case c : {Case{14999, false}, Case{15000, false}, Case{15000.5, true}}) {
        L(Layer::ZF).points = BigDouble(c.gold);
        Engine::Frame(0.02);
        EXPECT_EQ(B(f, "btn_BuyLayerBase").Interactable(), c.pressable) << c.gold;
    }
    const BigDouble before = L(Layer::JX).points;
    // Relies on the 15000.5 gold left by the loop's last case; reordering the cases would leave
    // the button disabled here.
    ASSERT_TRUE(B(f, "btn_BuyLayerBase").Click());
    EXPECT_GT(L(Layer::JX).points, before);
    EXPECT_EQ(L(Layer::ZF).points, BigDouble::Zero);  // the reset cleared the gold
}

TEST_F(NodeLayerUIFormTest, SkillEntryGoesFromTooDearToAffordableToOwned) {
    NodeLayerUIForm& f = Open(Layer::ZF);
    auto& zf = L<ZFEntity>(Layer::ZF);
    // Set by hand so that the first look does not depend on what a new game starts with.
    zf.points = BigDouble::Zero;
    Engine::Frame(0.02);
    BtnUpgItem& item = Item(f, 1);
    ZFItemInterface& skill = *zf.ZFItemPool.at(1);
    EXPECT_TRUE(f.ItemList().FindItem(1)->Visible());
    EXPECT_EQ(item.txt_desc->GetText(), FormatText("1号\n{0}\n需要:{1}金币", skill.Desc(), skill.Cost()));
    ExpectLook(item, Look::CannotAfford);
    // Click reports whether the press was accepted, so a disabled button is proved to refuse it
    // and not just to look disabled.
    EXPECT_FALSE(item.btn_ClickB->Click());

    // Gold is set to the cost itself with nothing on top, and the entry turns affordable; the
    // reset button, by contrast, stays shut at its exact requirement.
    zf.points = skill.Cost();
    Engine::Frame(0.02);
    ExpectLook(item, Look::CanAfford);
    ASSERT_TRUE(item.btn_ClickB->Click());
    EXPECT_TRUE(zf.HaveUpg(1));
    Engine::Frame(0.02);
    EXPECT_EQ(item.txt_desc->GetText(), FormatText("1号\n{0}\n目前{1}\n已拥有", skill.Desc(), skill.EffectDisplay()));
    ExpectLook(item, Look::Owned);
    // A locked skill's entry stays in the list, hidden.
    for (auto& [key, upgrade] : zf.ZFItemPool) EXPECT_EQ(f.ItemList().FindItem(key)->Visible(), upgrade->Unl()) << key;
}

TEST_F(NodeLayerUIFormTest, EnhancementsShowOneMoreAfterEachOwnedMilestone) {
    NodeLayerUIForm& f = Open(Layer::JX);
    auto& jx = L<JXEntity>(Layer::JX);
    ASSERT_EQ(Keys(f).front(), 0);
    // Keys 0 to 10 make the eleven enhancements that the panel's count text gives for this layer.
    // All have entries from the start; only visibility changes below.
    ASSERT_EQ(Keys(f).back(), 10);
    EXPECT_TRUE(f.ItemList().FindItem(0)->Visible());
    EXPECT_FALSE(f.ItemList().FindItem(1)->Visible());
    MillstonItemBase& m0 = *jx.MillstonPool.at(0);
    EXPECT_EQ(Item(f, 0).txt_desc->GetText(), FormatText("{0}\n需要:{1}神官", m0.EffectDesc(), m0.RequirementDesc()));
    // The expected look is taken from Done(), so the test holds whether or not a new game already
    // meets the first requirement.
    ExpectLook(Item(f, 0), m0.Done() ? Look::CanAfford : Look::CannotAfford);

    // Writes the ownership record directly, without a click. With 0 owned, 1 appears; 2 stays
    // hidden because 1 is not owned yet.
    jx.MillstonItemList->push_back(0);
    Engine::Frame(0.02);
    EXPECT_EQ(Item(f, 0).txt_desc->GetText(), FormatText("{0}\n已拥有", m0.EffectDesc()));
    ExpectLook(Item(f, 0), Look::Owned);
    EXPECT_TRUE(f.ItemList().FindItem(1)->Visible());
    EXPECT_FALSE(f.ItemList().FindItem(2)->Visible());
}

TEST_F(NodeLayerUIFormTest, TabChangesReuseThePooledEntries) {
    L(Layer::EM).unl = true;
    NodeLayerUIForm& f = Open(Layer::EM);
    EXPECT_EQ(T(f, "txt_pageTitle"), "当前页：【研究】");
    EXPECT_EQ(T(f, "txt_count"), "【研究】拥有6项，【技能】拥有10项");
    ASSERT_TRUE(W(f, "btn_ShowUpgrade").Visible());
    ASSERT_TRUE(W(f, "btn_ShowBuyAbles").Visible());
    EXPECT_EQ(f.ItemList().ItemCount(), 6u);
    // No frame runs between the click and the checks: the list must be refilled within the click
    // itself.
    ASSERT_TRUE(B(f, "btn_ShowUpgrade").Click());
    EXPECT_EQ(f.ItemList().ItemCount(), 10u);
    // Going from 6 to 10 entries builds only the 4 that are lacking, so 10 have been built in all,
    // not 16. Going back to 6 puts 4 in the pool and builds none.
    EXPECT_EQ(f.ItemList().BuiltCount(), 10u);
    ASSERT_TRUE(B(f, "btn_ShowBuyAbles").Click());
    EXPECT_EQ(f.ItemList().ItemCount(), 6u);
    EXPECT_EQ(f.ItemList().PoolSize(), 4u);
    EXPECT_EQ(f.ItemList().BuiltCount(), 10u);
    // A reused entry carries the new tab's callbacks: research 1's text, not a skill's.
    BuyablesBase& r1 = *L<EMEntity>(Layer::EM).BuyablesPool.at(1);
    EXPECT_EQ(Item(f, 1).txt_desc->GetText(), FormatText("{0}\n{1}", r1.Title(), r1.Display()));
}

TEST_F(NodeLayerUIFormTest, ChallengeCardsEnterSwitchAndLeave) {
    auto& tg = L<TGEntity>(Layer::TG);
    tg.best = BigDouble::One;  // challenge 1
    L<BDEntity>(Layer::BD).BuyablesLevelList[4] = BigDouble(2);  // challenge 2
    NodeLayerUIForm& f = Open(Layer::TG);
    EXPECT_EQ(T(f, "txt_pageTitle"), "当前页：【挑战】");
    EXPECT_EQ(T(f, "txt_tips"), "此页可解锁【挑战】");
    EXPECT_EQ(T(f, "txt_count"), "【挑战】拥有6项");
    EXPECT_TRUE(W(f, "btn_ShowChalles").Visible());
    for (const char* tab : {"btn_ShowBuyAbles", "btn_ShowMielston", "btn_ShowUpgrade"}) EXPECT_FALSE(W(f, tab).Visible()) << tab;
    // Only the conditions of challenges 1 and 2 were met above, so card 3 is present but hidden.
    EXPECT_TRUE(f.ItemList().FindItem(2)->Visible());
    EXPECT_FALSE(f.ItemList().FindItem(3)->Visible());

    ChallsBase& c1 = *tg.ChallsPool.at(1);
    ExpectLook(Item(f, 1), Look::CanAfford);
    EXPECT_EQ(Item(f, 1).txt_desc->GetText(), FormatText("{0}\n{1}\n{2}", c1.Title(), c1.Desc(), c1.Reward()));

    // A marker amount: it must survive entering and switching, and drop to zero only when the
    // reset on leaving runs.
    tg.points = BigDouble(5);
    ASSERT_TRUE(Item(f, 1).btn_ClickB->Click());
    EXPECT_EQ(tg.nowChall, 1);
    Engine::Frame(0.02);
    EXPECT_EQ(Item(f, 1).img_bg->Tint(), Rgba::Yellow());
    // The running card must stay pressable, since pressing it is how the challenge is left.
    EXPECT_TRUE(Item(f, 1).btn_ClickB->Interactable());
    // Searches for the fixed opening words only, because the goal's own text follows them.
    EXPECT_NE(Item(f, 1).txt_desc->GetText().find("正在陵墓【挑战】中\n挑战目标："), std::string::npos);
    EXPECT_EQ(Item(f, 2).txt_desc->GetText(), "一次只能开启一个陵墓【挑战】");
    // Red text does not mean a dead button here: the same card is pressed below and takes over the
    // challenge.
    EXPECT_EQ(Item(f, 2).txt_desc->Color(), Rgba::Red());

    // Another card switches the running challenge, with no reset.
    ASSERT_TRUE(Item(f, 2).btn_ClickB->Click());
    EXPECT_EQ(tg.nowChall, 2);
    EXPECT_EQ(tg.points, BigDouble(5));
    // The running one's card leaves it, with the TG reset.
    Engine::Frame(0.02);
    ASSERT_TRUE(Item(f, 2).btn_ClickB->Click());
    EXPECT_EQ(tg.nowChall, 0);
    EXPECT_EQ(tg.points, BigDouble::Zero);
}

// With "UI.ConfirmReset" on, the other presses that reset ask first too: leaving a challenge and
// starting a research. Entering a challenge and stopping a research reset nothing and do not ask.
TEST_F(NodeLayerUIFormTest, WithResetConfirmationOnLeavingAChallengeAndStartingAResearchAskFirst) {
    SettingsStore::Instance().SetBool("UI.ConfirmReset", true);
    // Looks the dialog up afresh on each call, so it gives null whenever none is open and never
    // holds on to a closed one.
    const auto dialog = [] { return UIFormManager::Instance().GetUIForm<DialogUIForm>(UIFormId::DialogForm); };
    // The first frame lets the requested dialog open, the second lets it close and its answer take
    // effect. A failed ASSERT leaves only this lambda, so the caller's checks still run.
    const auto answer = [&](const char* button) {
        Engine::Frame(0.02);
        ASSERT_NE(dialog(), nullptr) << button;
        ASSERT_TRUE(dialog()->Widgets().Find<Button>(button)->Click());
        Engine::Frame(0.02);
    };
    auto& tg = L<TGEntity>(Layer::TG);
    tg.best = BigDouble::One;
    tg.points = BigDouble(5);
    NodeLayerUIForm& f = Open(Layer::TG);
    ASSERT_TRUE(Item(f, 1).btn_ClickB->Click());
    Engine::Frame(0.02);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(tg.nowChall, 1);
    ASSERT_TRUE(Item(f, 1).btn_ClickB->Click());
    answer("btn_Cancel");
    // Cancelling must leave both the challenge and the 5 points untouched, which shows that the
    // reset waits for the answer.
    EXPECT_EQ(tg.nowChall, 1);
    EXPECT_EQ(tg.points, BigDouble(5));
    ASSERT_TRUE(Item(f, 1).btn_ClickB->Click());
    answer("btn_Confirm");
    EXPECT_EQ(tg.nowChall, 0);
    EXPECT_EQ(tg.points, BigDouble::Zero);
    f.CloseSelf();
    Engine::Frame(0.02);

    auto& bd = L<BDEntity>(Layer::BD);
    GlobalCtr::I().globalMgr->TG_ChallsList() = {3};  // the researches
    // Plenty of points, so that a research which does not start can only be held back by the
    // dialog.
    bd.points = BigDouble::Parse("1E100");
    NodeLayerUIForm& b = Open(Layer::BD);
    Engine::Frame(0.02);
    ASSERT_TRUE(Item(b, 1).btn_ClickB->Click());
    answer("btn_Cancel");
    // 0 means that no research is running; otherwise the field holds the key of the running one,
    // as the 1 below.
    EXPECT_EQ(bd.building, 0);
    ASSERT_TRUE(Item(b, 1).btn_ClickB->Click());
    answer("btn_Confirm");
    EXPECT_EQ(bd.building, 1);
    ASSERT_TRUE(Item(b, 1).btn_ClickB->Click());  // stops it
    Engine::Frame(0.02);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(bd.building, 0);
}

TEST_F(NodeLayerUIFormTest, BKPanelHostsTheBankPanel) {
    NodeLayerUIForm& f = Open(Layer::BK);
    // The counterpart of the ZF test, which expects no such panel.
    EXPECT_NE(f.GetPanel<BankUI>("BankUI"), nullptr);
    EXPECT_EQ(T(f, "txt_tips"), "此页可解锁【研究】");
}

TEST_F(NodeLayerUIFormTest, CloseSelfRaisesCloseNodelayerThenCloses) {
    NodeLayerUIForm& f = Open(Layer::JX);
    int raised = 0;
    bool openWhenRaised = false;
    // The hook sees broadcasts of every name, so others are skipped. Recording IsOpen() inside it
    // proves the order: the message goes out while the panel is still open, so listeners can still
    // find it.
    MessengerInternal::SetBroadcastHook([&](std::string_view name, const std::string&) {
        if (name != Constant::CloseNodelayer) return;
        ++raised;
        openWhenRaised = f.IsOpen();
    });
    ASSERT_TRUE(B(f, "btn_CloseSelf").Click());
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(openWhenRaised);
    // Checked without running a frame: the panel is gone from the manager as soon as the click
    // returns.
    EXPECT_FALSE(UIFormManager::Instance().HasUIForm(UIFormId::NodeLayerUI));
}

}  // namespace
}  // namespace idletree
