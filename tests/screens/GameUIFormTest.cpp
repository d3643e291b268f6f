// The tap combat of the main screen on the real game, booted headless: attacks, the death step,
// the monster ladder of a level, the boss clock, the toggles, the kill gold and the reset.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/BigDouble.h"
#include "core/GameApp.h"
#include "core/GlobalCtr.h"
#include "core/NumberText.h"
#include "core/ProcessState.h"
#include "core/RandomHelper.h"
#include "core/ResourceLoad.h"
#include "events/Constant.h"
#include "events/Messenger.h"
#include "layers/bk/BankEntity.h"
#include "layers/zf/ZFEntity.h"
#include "persistence/DataManagerPool.h"
#include "persistence/GlobalMgr.h"
#include "persistence/PermanentCtr.h"
#include "persistence/PermanentMgr.h"
#include "platform/Clock.h"
#include "platform/DelayedCall.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Widgets.h"
#include "screens/GameUIForm.h"
#include "support/TestFiles.h"
#include "time/TimeHelper.h"

namespace idletree {
namespace {

// Plays the main screen's tap combat frame by frame and checks the saved record, the gold and the
// widgets against worked numbers. An attack spends the energy pool on the monster's health; a kill
// sets isAttack and leaves the rest to a death step 0.1 s later, which pays the gold and brings
// the next monster. Tests therefore run a frame of 0.11 s after a kill before they look. Most
// first switch auto-attack off, so that no hit comes from the timer. One test saves and boots
// again from the same directory, and another handles a second form by hand.
class GameUIFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        Clock::UseFake(DateTime(2026, 12, 22, 9, 0, 0));
        Boot();
    }
    void TearDown() override {
        // The hooks set by tests capture local variables by reference. Those are gone once the
        // test body has ended, so the hook goes first, before the reset can broadcast anything.
        MessengerInternal::SetBroadcastHook({});
        ResetProcessState();
        Clock::UseReal();
    }
    // Separate from SetUp so that a test can boot a second time from the same directory and find
    // its own save. The form pointer is fetched anew, as the earlier screen belonged to the state
    // that was reset.
    void Boot() {
        ResetProcessState();
        GameApp::Start(dir_.path);
        ASSERT_TRUE(GameApp::RunUntilMainScreen(1000, 0.02));
        form_ = GameApp::MainScreen();
        ASSERT_NE(form_, nullptr);
    }

    GameUIForm& Form() { return *form_; }
    GlobalMgr& Record() { return *GlobalCtr::I().globalMgr; }
    BigDouble Gold() { return GlobalCtr::I().Player->Get<ZFEntity>(Layer::ZF).points; }

    // Reads a label or a button's caption. An unknown name is reported as a failure and gives an
    // empty text, so the test goes on to its other checks.
    std::string TextOf(const char* name) {
        if (auto* t = Form().Widgets().Find<Text>(name)) return t->GetText();
        if (auto* b = Form().Widgets().Find<Button>(name)) return b->GetText();
        ADD_FAILURE() << "no text widget " << name;
        return {};
    }
    bool Visible(const char* name) { return Form().Widgets().Find(name)->Visible(); }
    Image& ImageOf(const char* name) { return *Form().Widgets().Find<Image>(name); }
    // The press has to be accepted by the button. A failed ASSERT leaves this helper only, not the
    // test that called it.
    void Click(const char* name) { ASSERT_TRUE(Form().Widgets().Find<Button>(name)->Click()) << name; }

    // Auto-attack off, so that only the test attacks.
    void Manual() {
        if (Record().IsAutoAttack()) Click("btn_OpenAutoAttack");
    }
    // One tap with enough energy points to kill anything, then the death step.
    void Kill() {
        GlobalCtr::I().SetNumber(BigDouble::FromMantissaExponent(1.0, 1000));
        Click("btn_Attack");
        // The kill is already decided here, but the gold and the next monster come with the death
        // step. The frame of 0.11 s is just longer than its delay of 0.1 s.
        ASSERT_TRUE(Form().isAttack);
        Engine::Frame(0.11);
        ASSERT_FALSE(Form().isAttack);
    }

    test::TempDir dir_{"combat"};
    GameUIForm* form_ = nullptr;
};

TEST_F(GameUIFormTest, NewGameMonsterHasNoHealthAndDiesToAnEmptyPool) {
    Manual();
    EXPECT_EQ(TextOf("txt_level"), "第1层");
    EXPECT_EQ(TextOf("txt_bestLevel"), "最高到1层");
    EXPECT_EQ(TextOf("txt_health"), "0/0");
    // Health 0 of 0 has to give an empty bar and not the result of dividing by zero.
    EXPECT_EQ(ImageOf("img_health").FillAmount(), 0.0f);
    EXPECT_EQ(ImageOf("img_monster").Sprite(), "monster/1");
    EXPECT_EQ(TextOf("btn_OpenBoss"), "开");
    EXPECT_EQ(TextOf("btn_OpenAutoAttack"), "关");
    EXPECT_FALSE(Visible("txt_bossTime"));

    int moneyChanges = 0;
    MessengerInternal::SetBroadcastHook([&](std::string_view name, const std::string&) {
        if (name == Constant::MoneyChange) ++moneyChanges;
    });
    GlobalCtr::I().SetNumber(BigDouble::Zero);
    // Set back after the pool was written, so that the count covers the press alone.
    moneyChanges = 0;
    const BigDouble goldBefore = Gold();
    Click("btn_Attack");
    EXPECT_EQ(moneyChanges, 1);
    EXPECT_TRUE(Form().isAttack);
    EXPECT_EQ(Record().SmallMonster(), 0);  // the death step waits its 0.1 s
    Engine::Frame(0.11);
    EXPECT_EQ(Gold(), goldBefore);  // the gold of health 0
    EXPECT_EQ(Record().SmallMonster(), 1);
    EXPECT_EQ(Record().MonsterMaxHealth(), BigDouble(2));
    EXPECT_EQ(TextOf("txt_health"), "2/2");
    EXPECT_EQ(ImageOf("img_health").FillAmount(), 1.0f);
    EXPECT_EQ(ImageOf("img_monster").Sprite(), "monster/2");
}

TEST_F(GameUIFormTest, AttackSpendsThePoolTimesTheMultiplierAndLeavesALiveMonsterStanding) {
    Manual();
    Kill();  // to the first real monster, health 2
    GlobalCtr::I().SetNumber(BigDouble(0.25));
    // The pool of 0.25 times 2 takes 0.5 from a health of 2. That leaves 1.5, and 1.5 / 2 fills
    // the bar to 0.75.
    Form().Attack(2.0f);
    EXPECT_EQ(GlobalCtr::I().Number(), BigDouble::Zero);
    EXPECT_EQ(Record().MonsterRealHealth(), BigDouble(1.5));
    EXPECT_EQ(TextOf("txt_health"), "1.5/2");
    EXPECT_FLOAT_EQ(ImageOf("img_health").FillAmount(), 0.75f);
    EXPECT_FALSE(Form().isAttack);

    // An empty pool changes nothing but still tells the labels.
    int moneyChanges = 0;
    MessengerInternal::SetBroadcastHook([&](std::string_view name, const std::string&) {
        if (name == Constant::MoneyChange) ++moneyChanges;
    });
    Form().Attack(1.0f);
    EXPECT_EQ(Record().MonsterRealHealth(), BigDouble(1.5));
    EXPECT_EQ(moneyChanges, 1);
}

TEST_F(GameUIFormTest, ALevelIsFourMonstersAndABossThenTheLevelRises) {
    Manual();
    Kill();  // the new game's empty monster
    struct Step {
        int small;
        double health;
        const char* sprite;
        bool boss;
    };
    // Level 1: ordinary 2, boss 5; pictures level + place, the boss level + 4.
    for (const Step& s : {Step{1, 2, "monster/2", false}, Step{2, 2, "monster/3", false},
                          Step{3, 2, "monster/4", false}}) {
        EXPECT_EQ(Record().SmallMonster(), s.small);
        EXPECT_EQ(Record().MonsterMaxHealth(), BigDouble(s.health)) << s.small;
        EXPECT_EQ(ImageOf("img_monster").Sprite(), s.sprite);
        EXPECT_EQ(Visible("txt_boss"), s.boss);
        // Worked out before the kill, because both the gold and the monster are different
        // afterwards.
        const BigDouble expected = Gold() + GlobalCtr::I().GetMonsterGold(BigDouble(s.health));
        Kill();
        EXPECT_EQ(Gold(), expected);
        EXPECT_EQ(TextOf("txt_gold"), NumberText(Gold()));
    }
    EXPECT_EQ(Record().SmallMonster(), 4);
    EXPECT_EQ(Record().MonsterMaxHealth(), BigDouble(5));
    EXPECT_EQ(ImageOf("img_monster").Sprite(), "monster/5");
    EXPECT_TRUE(Visible("txt_boss"));
    EXPECT_TRUE(Visible("txt_bossTime"));
    // The kill that brought the boss took a frame of 0.11 s, yet the clock starts full.
    EXPECT_EQ(TextOf("txt_bossTime"), "10");

    Kill();
    // The first monster after the boss keeps the old level's health, with picture old level + 5.
    EXPECT_EQ(Record().Level(), 2);
    EXPECT_EQ(Record().BestLevel(), 2);
    EXPECT_EQ(Record().SmallMonster(), 0);
    EXPECT_EQ(Record().MonsterMaxHealth(), BigDouble(2));
    EXPECT_EQ(ImageOf("img_monster").Sprite(), "monster/6");
    EXPECT_EQ(TextOf("txt_level"), "第2层");
    EXPECT_EQ(TextOf("txt_bestLevel"), "最高到2层");
    EXPECT_FALSE(Visible("txt_boss"));
    EXPECT_EQ(Form().bossTime, 10.0f);

    Kill();
    // From here level 2 counts: an ordinary monster has 2.5 health, and the picture is level 2 +
    // place 1 = 3.
    EXPECT_EQ(Record().MonsterMaxHealth(), BigDouble(2.5));
    EXPECT_EQ(ImageOf("img_monster").Sprite(), "monster/3");
}

TEST_F(GameUIFormTest, TheBossLeavesAfterTenSecondsOfRealTimeAndTheLevelStays) {
    Manual();
    Record().SetLevel(3);
    // One kill from place 3 leads straight to the boss at place 4. Its health at level 3 is 5 x 5
    // x 5 = 125.
    Record().SetSmallMonster(3);
    Kill();
    ASSERT_EQ(Record().SmallMonster(), 4);
    ASSERT_EQ(Record().MonsterMaxHealth(), BigDouble(125));

    Engine::SetPaused(true);  // the clock counts real time, paused or not
    Engine::Frame(0.5);
    // The label rounds up: 9.5 s left still reads 10, 9.0 s reads 9. Steps of 0.5 are exact in
    // binary, so no rounding error builds up.
    EXPECT_EQ(TextOf("txt_bossTime"), "10");
    Engine::Frame(0.5);
    EXPECT_EQ(TextOf("txt_bossTime"), "9");
    // 17 x 0.5 = 8.5 s on top of the first second makes 9.5 s, and the 0.5 s left reads 1.
    for (int i = 0; i < 17; ++i) Engine::Frame(0.5);
    EXPECT_EQ(TextOf("txt_bossTime"), "1");
    EXPECT_EQ(Record().SmallMonster(), 4);
    // The last half second completes the ten. The boss gives way to the first place of the same
    // level, and the clock is full again for the next fight.
    Engine::Frame(0.5);
    EXPECT_EQ(Record().SmallMonster(), 0);
    EXPECT_EQ(Record().Level(), 3);
    EXPECT_EQ(Form().bossTime, 10.0f);
    EXPECT_EQ(Record().MonsterMaxHealth(), BigDouble(12.5));
    EXPECT_FALSE(Visible("txt_bossTime"));
}

TEST_F(GameUIFormTest, ABossKilledJustBeforeTheClockRunsOutStillCounts) {
    Manual();
    Record().SetSmallMonster(3);
    Kill();
    ASSERT_EQ(Record().SmallMonster(), 4);
    // The boss has 0.05 s left when it is struck down by 100 energy points against 5 health.
    Form().bossTime = 0.05f;
    GlobalCtr::I().SetNumber(BigDouble(100));
    Click("btn_Attack");
    Engine::Frame(0.06);  // the clock passes 0 while the death step is still pending
    EXPECT_EQ(Record().SmallMonster(), 4);
    // The two frames add up to 0.12 s, past the 0.1 s of the death step. Had the clock won, the
    // level would still be 1.
    Engine::Frame(0.06);
    EXPECT_EQ(Record().Level(), 2);
    EXPECT_EQ(Form().bossTime, 10.0f);
}

TEST_F(GameUIFormTest, WithTheBossOffTheLevelNeverRises) {
    Manual();
    Click("btn_OpenBoss");
    EXPECT_FALSE(Record().IsOpenBoss());
    EXPECT_EQ(TextOf("btn_OpenBoss"), "关");
    Kill();
    // The places run 0, 1, 2, 3 and back to 0, so with the kill above four kills end where they
    // began, and the picture is level 1 + place 0 = 1.
    for (int i = 0; i < 3; ++i) Kill();
    EXPECT_EQ(Record().SmallMonster(), 0);
    EXPECT_EQ(Record().Level(), 1);
    EXPECT_EQ(ImageOf("img_monster").Sprite(), "monster/1");

    Click("btn_OpenBoss");
    EXPECT_EQ(TextOf("btn_OpenBoss"), "开");
    // With the boss on again, the fourth kill goes from place 3 to place 4 and not back to 0.
    for (int i = 0; i < 4; ++i) Kill();
    EXPECT_EQ(Record().SmallMonster(), 4);

    // Switching it off during the fight does not end the fight.
    Click("btn_OpenBoss");
    Kill();
    // The switch counts when the step after place 3 is chosen; a boss already standing still
    // raises the level when killed.
    EXPECT_EQ(Record().Level(), 2);
}

TEST_F(GameUIFormTest, AttacksDuringTheDeathDelayAreIgnoredAndTheDeathStepRunsOnce) {
    Manual();
    Kill();
    GlobalCtr::I().SetNumber(BigDouble(10));
    // 10 energy points kill the monster of health 2 and start the delay. The 7 put in afterwards
    // have to survive two more presses and a direct call.
    Click("btn_Attack");
    GlobalCtr::I().SetNumber(BigDouble(7));
    Click("btn_Attack");
    Form().Attack(1.0f);
    EXPECT_EQ(GlobalCtr::I().Number(), BigDouble(7));
    Engine::Frame(0.05);
    Click("btn_Attack");
    EXPECT_EQ(GlobalCtr::I().Number(), BigDouble(7));
    // 0.05 + 0.06 = 0.11 s since the kill. The place goes from 1 to 2 and not to 3, and no delayed
    // call is left waiting.
    Engine::Frame(0.06);
    EXPECT_EQ(Record().SmallMonster(), 2);
    EXPECT_EQ(DelayedCalls::Count(), 0u);
}

TEST_F(GameUIFormTest, AutoAttackHitsOncePerSecondOfRealTime) {
    ASSERT_TRUE(Record().IsAutoAttack());
    Kill();
    // Paused, ticks add no energy points (the first one may still hold the kill's frame time);
    // real time still runs.
    Engine::SetPaused(true);
    for (int i = 0; i < 5; ++i) Engine::Frame(0.0);
    GlobalCtr::I().SetNumber(BigDouble(0.5));
    // A full second is set so that the two frames can be followed: the first 0.6 s leaves 0.4, the
    // second goes 0.2 past zero and triggers one attack.
    Form().attactTime = 1.0f;
    Engine::Frame(0.6);
    EXPECT_EQ(GlobalCtr::I().Number(), BigDouble(0.5));
    Engine::Frame(0.6);
    EXPECT_EQ(GlobalCtr::I().Number(), BigDouble::Zero);
    // The attack took the pool of 0.5 from a health of 2.
    EXPECT_EQ(Record().MonsterRealHealth(), BigDouble(1.5));
    EXPECT_EQ(Form().attactTime, 1.0f);  // the overshoot is dropped

    Click("btn_OpenAutoAttack");
    EXPECT_EQ(TextOf("btn_OpenAutoAttack"), "关");
    GlobalCtr::I().SetNumber(BigDouble(0.5));
    // Three seconds pass without an attack while the switch is off.
    for (int i = 0; i < 5; ++i) Engine::Frame(0.6);
    EXPECT_EQ(GlobalCtr::I().Number(), BigDouble(0.5));
    Form().attactTime = 0.2f;
    Click("btn_OpenAutoAttack");
    EXPECT_EQ(TextOf("btn_OpenAutoAttack"), "开");
    // Switching on starts a full second and does not resume the 0.2 s that were left.
    EXPECT_EQ(Form().attactTime, 1.0f);
}

TEST_F(GameUIFormTest, KillGoldUnderTheZFAutomationBoost) {
    Manual();
    Kill();
    struct Case {
        std::int64_t endOffsetMs;
        bool milestone4;
        double factor;
    };
    // Taken from the faked clock that the game also reads. An end 60000 ms later is therefore
    // still ahead, and one 1000 ms earlier has already passed.
    const std::int64_t now = TimeHelper::ToTimestampLong(Clock::Current().Now());
    PermanentMgr& permanent = *PermanentCtr::I().m_permanentMgr;
    // A reference into the record: clearing and filling it changes what the game sees.
    std::vector<int>& milestones = Record().JX_MialStonList();
    // Kill gold is cut to 0.9 while the boost runs, except when milestone 4 is held. A boost that
    // has ended cuts nothing, even without the milestone.
    for (const Case& c : {Case{60000, false, 0.9}, Case{60000, true, 1.0}, Case{-1000, false, 1.0}}) {
        permanent.SetAd_AutomateZFEndTime(now + c.endOffsetMs);
        milestones.clear();
        if (c.milestone4) milestones = {0, 1, 2, 3, 4};
        // Called without a health, the rule takes the current monster's, so it has to be asked
        // before the kill replaces that monster.
        const BigDouble expected = Gold() + GlobalCtr::I().GetMonsterGold() * BigDouble(c.factor);
        Kill();
        EXPECT_EQ(Gold(), expected) << c.endOffsetMs << " " << c.milestone4;
    }
}

TEST_F(GameUIFormTest, GoldRuleDividesRootsMultipliesThenRaises) {
    GlobalCtr& ctr = GlobalCtr::I();
    EXPECT_EQ(ctr.GetMonsterGold(BigDouble::Zero), BigDouble::Zero);
    // 20 / 5 = 4, whose root is 2. In the same way the 80 below gives 16 and then 4.
    EXPECT_EQ(ctr.GetMonsterGold(BigDouble(20)), BigDouble(2));
    Record().SetMonsterMaxHealth(BigDouble(80));
    EXPECT_EQ(ctr.GetMonsterGold(), BigDouble(4));
    EXPECT_EQ(ctr.ClickAddNumber(), BigDouble::One);

    // The monster-gold business flattens the exponent: the root and the factor come first.
    ctr.Player->Get<BankEntity>(Layer::BK).Setbanking(4);
    EntityBase& zf = ctr.Player->Get(Layer::ZF);
    const BigDouble h = BigDouble::FromMantissaExponent(5.0, 40);
    // 5E40 / 5 is 1E40, with the root 1E20. The multiplier is applied to that, and the exponent to
    // the product.
    const BigDouble expected = (BigDouble::FromMantissaExponent(1.0, 20) * zf.GainMult()).Pow(zf.GainExp());
    // With an exponent of 1 raising would change nothing, and the test could not tell whether it
    // came last.
    ASSERT_NE(zf.GainExp(), BigDouble::One);
    // Numbers of this size are compared by their logarithm, which allows for small rounding
    // differences in the powers.
    EXPECT_NEAR(ctr.GetMonsterGold(h).Log10(), expected.Log10(), 1e-9);
}

TEST_F(GameUIFormTest, PicturesAreDrawnFromLevel33On) {
    Manual();
    Record().SetLevel(32);
    Record().SetSmallMonster(3);
    Kill();
    EXPECT_EQ(ImageOf("img_monster").Sprite(), "monster/36");  // the boss at 32: level + 4
    // The level becomes 33 with this kill, but the picture still follows the fixed rule with the
    // old level: 32 + 5 = 37, the highest picture number.
    Kill();
    EXPECT_EQ(Record().Level(), 33);
    EXPECT_EQ(ImageOf("img_monster").Sprite(), "monster/37");  // after it: old level + 5

    // A fixed seed makes the drawn pictures the same in each run.
    RandomHelper::SetSeed(7);
    std::set<std::int64_t> seen;
    // Five kills make a level, so 60 of them climb twelve levels, from 33 to 45, and cover
    // ordinary monsters and bosses alike.
    for (int i = 0; i < 60; ++i) {
        Kill();
        const std::int64_t img = Record().ImgIndex();
        EXPECT_GE(img, 1);
        EXPECT_LE(img, 37);
        EXPECT_EQ(ImageOf("img_monster").Sprite(), "monster/" + std::to_string(img));
        seen.insert(img);
    }
    // A loose bound that tells drawing from a picture that stays put or moves between a few
    // values.
    EXPECT_GT(seen.size(), 5u);
    EXPECT_EQ(Record().MonsterMaxHealth() > BigDouble::FromMantissaExponent(1.0, 20), true);
}

TEST_F(GameUIFormTest, ResetLevelDuringABossFightKeepsTheBestLevelAndTheClock) {
    Manual();
    Record().SetLevel(4);
    Record().SetBestLevel(6);
    Record().SetSmallMonster(3);
    Kill();
    ASSERT_EQ(Record().SmallMonster(), 4);
    // Leaves roughly 4.5 s of the ten, a value that could not be mistaken for a fresh clock.
    Engine::Frame(5.5);
    const float left = Form().bossTime;
    ASSERT_LT(left, 5.0f);

    Messenger<>::Broadcast(Constant::ResetLevel);
    EXPECT_EQ(Record().Level(), 1);
    EXPECT_EQ(Record().SmallMonster(), 0);
    EXPECT_EQ(Record().BestLevel(), 6);
    EXPECT_EQ(Record().MonsterMaxHealth(), BigDouble(2));
    EXPECT_EQ(ImageOf("img_monster").Sprite(), "monster/1");
    EXPECT_EQ(TextOf("txt_level"), "第1层");
    EXPECT_FALSE(Visible("txt_boss"));
    // Exact equality is right here: no frame has run since the value was read, so a difference
    // could come only from the reset.
    EXPECT_EQ(Form().bossTime, left);
}

TEST_F(GameUIFormTest, OpeningShowsTheSavedMonsterWithoutRebuildingIt) {
    Manual();
    GlobalMgr& r = Record();
    // The numbers fit a boss at level 7: its health is 5 to the 7th power = 78125, and its picture
    // 7 + 4 = 11. 31250 of 78125 fills the bar to 0.4, so a monster rebuilt at full health would
    // show.
    r.SetLevel(7);
    r.SetBestLevel(9);
    r.SetSmallMonster(4);
    r.SetMonsterMaxHealth(BigDouble(78125));
    r.SetMonsterRealHealth(BigDouble(31250));
    r.SetImgIndex(11);
    GlobalCtr::I().Player->AddPoints(Layer::ZF, BigDouble(1234));
    DataManagerPool::Instance().SaveData();

    // Same directory, fresh process state: what the screen shows from here on comes from the save.
    Boot();
    EXPECT_EQ(TextOf("txt_level"), "第7层");
    EXPECT_EQ(TextOf("txt_bestLevel"), "最高到9层");
    EXPECT_EQ(TextOf("txt_health"), FormatText(Constant::persentStr, BigDouble(31250), BigDouble(78125)));
    EXPECT_FLOAT_EQ(ImageOf("img_health").FillAmount(), 0.4f);
    EXPECT_EQ(ImageOf("img_monster").Sprite(), "monster/11");
    EXPECT_EQ(TextOf("txt_gold"), NumberText(Gold()));
    // Auto-attack was switched off by Manual before the save, and the choice is kept.
    EXPECT_EQ(TextOf("btn_OpenAutoAttack"), "关");
    EXPECT_EQ(Record().MonsterRealHealth(), BigDouble(31250));
    // A saved boss comes back with a fresh clock.
    EXPECT_TRUE(Visible("txt_bossTime"));
    EXPECT_EQ(TextOf("txt_bossTime"), "10");
    EXPECT_EQ(Form().bossTime, 10.0f);
}

TEST_F(GameUIFormTest, AClosedFormDropsItsListenerAndItsPendingDeathStep) {
    auto extra = std::make_unique<GameUIForm>();
    // The second form is opened by hand, outside the form manager, so the test decides when it
    // closes and when it is destroyed.
    extra->OnOpen({});
    // At health 0 the attack kills whatever the pool holds, which leaves a death step pending.
    Record().SetMonsterRealHealth(BigDouble::Zero);
    extra->Attack(1.0f);
    ASSERT_TRUE(extra->isAttack);
    // The close has to come before the object is destroyed, as this is where the listener and the
    // pending step are given up.
    extra->OnClose(false, {});
    extra.reset();
    // Neither the death step nor "ResetLevel" may reach the destroyed form (the sanitizer
    // would stop here); only the main screen hears the reset.
    Engine::Frame(0.2);
    EXPECT_EQ(DelayedCalls::Count(), 0u);
    Messenger<>::Broadcast(Constant::ResetLevel);
    EXPECT_EQ(Record().SmallMonster(), 0);
}

// Runs without the fixture, as looking up sprites needs no booted game. The process state is reset
// at both ends so that nothing passes between this test and its neighbours.
TEST(ResourceLoadTest, ResolvesKnownSpritesAndReportsMissingOnes) {
    ResetProcessState();
    ResourceLoad& res = ResourceLoad::I();
    EXPECT_EQ(res.GetSprite("monster/1"), "monster/1");
    EXPECT_EQ(res.GetSprite("monster", 37), "monster/37");
    Log::StartCapture();
    // The numbers just outside 1 to 37, a name that is no number, an unknown folder and a folder
    // with no number. Each gives an empty name and one line in the log, hence the five lines
    // below.
    for (const auto& missing : {res.GetSprite("monster", 0), res.GetSprite("monster", 38),
                                res.GetSprite("monster/x"), res.GetSprite("nothing/1"),
                                res.GetSprite("monster")}) {
        EXPECT_EQ(missing, "");
    }
    const auto lines = Log::Captured();
    Log::StopCapture();
    EXPECT_EQ(lines.size(), 5u);
    // The size check above does not stop the test, so an empty capture must not be indexed.
    if (!lines.empty()) {
        EXPECT_EQ(lines[0].level, LogLevel::Warning);
        EXPECT_NE(lines[0].text.find("'0'"), std::string::npos);
    }
    ResetProcessState();
}

}  // namespace
}  // namespace idletree
