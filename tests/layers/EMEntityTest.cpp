/*
 * Plays the cleric layer inside a complete game and checks its loading, ticking work, purchases
 * and resets. The skill and research lists live in the persistent record and the entity uses them
 * by pointer, so an edit through Record() is seen at once. Points and work counts are the entity's
 * own and are read from saved text by StartData, so a test that changes that text must call
 * StartData afterwards. In a tick, Update turns standing devils into WorkDone, then adds newly
 * brought devils to WorkUnDone, and derives both effects from the new counts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "core/NeutralItems.h"
#include "events/Constant.h"
#include "events/Messenger.h"
#include "layers/em/EMEntity.h"
#include "layers/jx/JXEntity.h"
#include "core/GlobalCtr.h"
#include "persistence/PermanentMgr.h"
#include "layers/tg/TGEntity.h"
#include "layers/PricedItems.h"

namespace idletree {
namespace {

using test::PricedUpgrade;

class EMEntityTest : public GameFixture {
protected:
    EMEntity& EM() { return L<EMEntity>(Layer::EM); }
    // The pools own these objects. A reference from here or from Skill dangles once its pool entry
    // is replaced or the game is reloaded, so fetch it again afterwards. An unknown id makes at()
    // throw instead of adding an empty entry.
    BuyablesBase& Buyable(int id) { return *EM().BuyablesPool.at(id); }
    ZFItemInterface& Skill(int id) { return *EM().ItemPool.at(id); }
};

// The tolerance is relative to the expected value, so an expected 0 allows no deviation at all.
void ExpectNear(const BigDouble& actual, double expected, double rel = 1e-9) {
    EXPECT_NEAR(actual.ToDouble(), expected, std::abs(expected) * rel) << actual.ToString("E");
}

TEST_F(EMEntityTest, PoolsHoldTheLoaderKeys) {
    ASSERT_EQ(EM().ItemPool.size(), 10u);
    int key = 1;
    for (const auto& [id, skill] : EM().ItemPool) {
        // Passes only if the keys come in ascending order from 1 without a gap.
        EXPECT_EQ(id, key++);
        EXPECT_NE(skill, nullptr) << id;
    }
    ASSERT_EQ(EM().BuyablesPool.size(), 6u);
    key = 1;
    for (const auto& [id, buyable] : EM().BuyablesPool) {
        EXPECT_EQ(id, key++);
        EXPECT_NE(buyable, nullptr) << id;
    }
}

TEST_F(EMEntityTest, NewGameState) {
    EXPECT_FALSE(EM().unl);
    EXPECT_EQ(EM().exponent, 0.6f);
    EXPECT_EQ(EM().type, 2);
    EXPECT_EQ(EM().Base(), BigDouble(5000));
    EXPECT_EQ(EM().Requires(), BigDouble::Parse("1E20"));
    EXPECT_EQ(EM().WorkDone, BigDouble::Zero);
    EXPECT_EQ(EM().WorkUnDone, BigDouble::Zero);
    EXPECT_EQ(EM().WorkDoneEffect, BigDouble::One);
    EXPECT_EQ(EM().WorkUndoneEffect, BigDouble::One);
    EXPECT_EQ(EM().wueLog, BigDouble::Parse("1E10"));
    // The empty saved list gets one level per buyable plus the unused index 0.
    EXPECT_EQ(Record().EM_Buyable(), (std::vector<int>(7, 0)));
    // Compares addresses, not contents: entity and record must share one vector, or levels bought
    // through one would be missing from the other.
    EXPECT_EQ(EM().BuyablesLevelList, &Record().EM_Buyable());
    EXPECT_EQ(EM().ItemList, &Record().EM_upgList());
    EXPECT_EQ(EM().ResourceName(), "教士");
    EXPECT_EQ(EM().BaseResourceName(), "金币");
}

TEST_F(EMEntityTest, StartDataLoadsTheRecord) {
    Record().SetEM_Unl(true);
    Record().SetEM_currentPoint("3");
    Record().SetEM_MaxPoint("4");
    Record().SetEM_TotalPoint("5");
    Record().SetWorkDone("1.5E30");
    Record().SetWorkUnDone("250");
    Record().EM_upgList() = {1, 2};
    Record().EM_Buyable() = {0, 3, 0, 0, 0, 0, 2};
    EM().StartData();

    EXPECT_TRUE(EM().unl);
    EXPECT_EQ(EM().points, BigDouble(3));
    EXPECT_EQ(EM().best, BigDouble(4));
    EXPECT_EQ(EM().total, BigDouble(5));
    EXPECT_EQ(EM().WorkDone, BigDouble::Parse("1.5E30"));
    EXPECT_EQ(EM().WorkUnDone, BigDouble(250));
    EXPECT_TRUE(EM().HaveUpg(2));
    EXPECT_FALSE(EM().HaveUpg(3));
    EXPECT_EQ(Record().EM_Buyable(), (std::vector<int>{0, 3, 0, 0, 0, 0, 2}));
    EXPECT_TRUE(EM().HaveBuyables(1));
    EXPECT_FALSE(EM().HaveBuyables(2));
    EXPECT_TRUE(EM().HaveBuyables(6));
    // The list has seven entries, so 7 is one past the last index and has to be answered with
    // false, not read.
    EXPECT_FALSE(EM().HaveBuyables(7));
}

TEST_F(EMEntityTest, UnreadableDevilAndExorcismCountsLoadAsOne) {
    for (const char* text : {"", "abc", "NaN", "1.5Exyz"}) {
        Record().SetWorkDone(text);
        Record().SetWorkUnDone(text);
        EM().StartData();
        // Unreadable text falls back to one, whereas a new game starts both counts at zero.
        EXPECT_EQ(EM().WorkDone, BigDouble::One) << text;
        EXPECT_EQ(EM().WorkUnDone, BigDouble::One) << text;
    }
}

TEST_F(EMEntityTest, AShortSavedLevelListIsPaddedAndKeepsItsLevels) {
    Record().EM_Buyable() = {0, 5};
    EM().StartData();
    // Padding appends zeros up to index 6 and leaves the saved level 5 at index 1 in place.
    EXPECT_EQ(Record().EM_Buyable(), (std::vector<int>{0, 5, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(EM().HaveBuyables(1));
    EXPECT_FALSE(EM().HaveBuyables(6));
}

TEST_F(EMEntityTest, ShownByReachOutsideAnyChallengeButTheFirst) {
    auto& tg = L<TGEntity>(Layer::TG);
    EXPECT_FALSE(EM().LayerShown());
    struct Case {
        int challenge;
        bool shown;
    };
    // Three conditions can each reveal the layer: JX milestone 3, its own unl flag, or MG being
    // unlocked. Each is set alone and undone before the next, so a pass cannot come from a
    // leftover. Challenges 2 and 6 hide the layer whichever condition holds.
    const Case cases[] = {{0, true}, {1, true}, {2, false}, {6, false}};
    for (const Case& c : cases) {
        tg.nowChall = c.challenge;
        Record().JX_MialStonList() = {0, 1, 2, 3};
        EXPECT_EQ(EM().LayerShown(), c.shown) << "JX milestone 3, challenge " << c.challenge;
        Record().JX_MialStonList().clear();
        EM().unl = true;
        EXPECT_EQ(EM().LayerShown(), c.shown) << "unlocked, challenge " << c.challenge;
        EM().unl = false;
        L<EntityBase>(Layer::MG).unl = true;
        EXPECT_EQ(EM().LayerShown(), c.shown) << "MG unlocked, challenge " << c.challenge;
        L<EntityBase>(Layer::MG).unl = false;
    }
}

TEST_F(EMEntityTest, BuyMaxAndResetsNothingFollowOwnership) {
    EXPECT_FALSE(EM().CanBuyMax());
    Record().JX_upgList() = {8};
    EXPECT_TRUE(EM().CanBuyMax());
    // Clearing the skill list leaves MG milestone 0 as the sole reason for buying in bulk, so
    // either source is enough. ResetsNothing differs: it needs MG milestone 0 and JX milestone 6
    // together.
    Record().JX_upgList().clear();
    Record().MG_MialStonList() = {0};
    EXPECT_TRUE(EM().CanBuyMax());

    EXPECT_FALSE(EM().ResetsNothing());  // needs JX milestone 6 as well
    Record().JX_MialStonList() = {0, 1, 2, 3, 4, 5, 6};
    EXPECT_TRUE(EM().ResetsNothing());
    Record().MG_MialStonList().clear();
    EXPECT_FALSE(EM().ResetsNothing());
}

TEST_F(EMEntityTest, BuyingSkillTenUnlocksTheMagicTowers) {
    // Replaces two pool entries with upgrades of a set price, so the sums below do not depend on
    // the real skills. 400 - 252 leaves 148, which is short of 300.
    EM().ItemPool[9] = std::make_unique<PricedUpgrade>(BigDouble(252));
    EM().ItemPool[10] = std::make_unique<PricedUpgrade>(BigDouble(300));
    EM().points = BigDouble(400);
    EM().BuyUpg(9);
    EXPECT_FALSE(Record().MG_Unl());
    EM().BuyUpg(10);  // 148 left: too dear
    EXPECT_FALSE(EM().HaveUpg(10));
    // Exactly the price: having as many points as the cost is enough, and the purchase leaves
    // zero.
    EM().points = BigDouble(300);
    EXPECT_TRUE(EM().CanAfforUpg(10));
    EM().BuyUpg(10);
    EXPECT_EQ(EM().points, BigDouble::Zero);
    EXPECT_EQ(Record().EM_upgList(), (std::vector<int>{9, 10}));
    EXPECT_TRUE(Record().MG_Unl());
    EXPECT_FALSE(EM().CanAfforUpg(10));  // owned
}

TEST_F(EMEntityTest, ResetDataClearsTheSimulation) {
    int resetEM = 0;
    // Counts broadcasts instead of setting a flag, so a reset that announced itself twice would
    // fail too.
    Messenger<>::AddListener(Constant::ResetEM, Callback<>([&] { ++resetEM; }));
    EM().points = BigDouble(10);
    EM().best = BigDouble(11);
    EM().total = BigDouble(12);
    EM().WorkDone = BigDouble(1e40);
    EM().WorkUnDone = BigDouble(1e20);
    EM().WorkDoneEffect = BigDouble(50);
    EM().WorkUndoneEffect = BigDouble(0.5);
    EM().WorkDonePerSec = BigDouble(7);
    EM().WorkUndonePerSec = BigDouble(8);
    Record().EM_upgList() = {1, 2, 3};
    // Even the unused index 0 is filled, to show that a reset zeroes all seven entries and keeps
    // the list's length.
    Record().EM_Buyable() = {1, 2, 3, 4, 5, 6, 7};

    EM().ResetData();

    EXPECT_EQ(EM().points, BigDouble::Zero);
    EXPECT_EQ(EM().best, BigDouble::Zero);
    EXPECT_EQ(EM().total, BigDouble::Zero);
    EXPECT_EQ(EM().WorkDone, BigDouble::Zero);
    EXPECT_EQ(EM().WorkUnDone, BigDouble::Zero);
    // The effects return to one, their neutral value, while counts and rates return to zero.
    EXPECT_EQ(EM().WorkDoneEffect, BigDouble::One);
    EXPECT_EQ(EM().WorkUndoneEffect, BigDouble::One);
    EXPECT_EQ(EM().WorkDonePerSec, BigDouble::Zero);
    EXPECT_EQ(EM().WorkUndonePerSec, BigDouble::Zero);
    EXPECT_TRUE(Record().EM_upgList().empty());
    EXPECT_EQ(Record().EM_Buyable(), (std::vector<int>(7, 0)));
    EXPECT_EQ(resetEM, 1);
}

TEST_F(EMEntityTest, MainDisplayOfANewGame) {
    EXPECT_EQ(EM().Microtabs(),
              "您已驱除 <color=##f2eadd>0</color> 魔鬼,可提升金币【技能】1,2,3,4,5,7的效果至 <color=#f6c2c2>1</color> 倍。"
              "您有: <color=#57BE85>0</color> 魔鬼,使驱魔效果变为原来的 <color=#f6c2c2>^1</color> 。"
              "教士每秒带来 <color=#f9fbba>0</color> 魔鬼,神官每秒驱除 <color=#f6c2c2>0</color> 魔鬼。"
              "【每秒实际上带来 <color=#d4edf4>0</color> 魔鬼,驱除 <color=#f6c2c2>0</color> 魔鬼。】");
}

TEST_F(EMEntityTest, MainDisplayShowsTheSoftCapFromAHundredClerics) {
    EM().points = BigDouble(10000);
    EM().best = BigDouble(10000);
    // Set by hand because no Update runs here to derive it. The percentage is log10(1000) /
    // log10(10000) = 3 / 4, shown as 75%.
    EM().awf = BigDouble(1000);  // log 3 of log 4
    EM().WorkUndonePerSec = BigDouble(5);
    EM().WorkDonePerSec = BigDouble(7);
    const std::string text = EM().MainDisplay();
    // rfind with start position 0 can match only at the beginning, so this tests a prefix.
    EXPECT_EQ(text.rfind("超过<color=#d4edf4>100</color>以后，教士的效果将开始下降,目前效果：75%。您已驱除 ", 0), 0u)
        << text;
    // The net rate is devils brought minus devils exorcised, 5 - 7 = -2, and it is shown negative,
    // not cut off at zero.
    EXPECT_NE(text.find("【每秒实际上带来 <color=#d4edf4>-2</color> 魔鬼"), std::string::npos) << text;
}

TEST_F(EMEntityTest, SharedListsSurviveAReload) {
    Record().EM_upgList() = {1};
    Record().EM_Buyable()[3] = 4;
    // These counts are set on the entity and not in the record, so the test also proves that
    // saving carries them over to the file.
    EM().WorkDone = BigDouble(2.5e21);
    EM().WorkUnDone = BigDouble(42);
    SaveAndReload();
    EXPECT_TRUE(EM().HaveUpg(1));
    EXPECT_EQ(Record().EM_Buyable(), (std::vector<int>{0, 0, 0, 4, 0, 0, 0}));
    EXPECT_EQ(EM().WorkDone, BigDouble(2.5e21));
    EXPECT_EQ(EM().WorkUnDone, BigDouble(42));
}

TEST_F(EMEntityTest, EffectiveClericsPassThreeSoftCaps) {
    // The expected values fit a geometric mean with the cap at each stage. 40000 gives sqrt(40000
    // * 100) = 2000. 16000000 gives 40000, then sqrt(40000 * 2000) = 8944.27. 1e8 gives 100000,
    // then 14142.1, then sqrt(14142.1 * 8944.27) = 11246.8.
    const std::pair<double, double> cases[] = {
        {0, 0}, {99, 99}, {100, 100}, {40000, 2000}, {16000000, 8944.2719099991586}, {1e8, 11246.826503806982}};
    for (const auto& [clerics, effective] : cases) {
        EM().points = BigDouble(clerics);
        // A zero time step recomputes awf without letting any work build up between the cases.
        EM().Update(0.0f, 0.0f);
        ExpectNear(EM().awf, effective, 1e-12);
    }
}

TEST_F(EMEntityTest, PriestsExorciseOnlyStandingDevils) {
    L<JXEntity>(Layer::JX).points = BigDouble(5);
    EM().WorkUnDone = BigDouble(3);
    EM().Update(1.0f, 1.0f);
    // No clerics: no new devils; exorcism runs at least at the priests' count, capped by the devils.
    EXPECT_EQ(EM().WorkUndonePerSec, BigDouble::Zero);
    // The rate is 5^1.25, about 7.48 and so above the floor of 5. It is reported uncapped; just
    // the amount moved is limited to the 3 standing devils.
    ExpectNear(EM().WorkDonePerSec, std::pow(5.0, 1.25));
    EXPECT_EQ(EM().WorkDone, BigDouble(3));
    EXPECT_EQ(EM().WorkUnDone, BigDouble::Zero);
    // Based on the count after this tick: (3 + 1)^0.8, about 3.03.
    ExpectNear(EM().WorkDoneEffect, std::pow(4.0, 0.8));
    EXPECT_EQ(EM().WorkUndoneEffect, BigDouble::One);

    // Devils brought this tick wait for the next one.
    EM().points = BigDouble(16);
    EM().Update(2.0f, 2.0f);
    // 16^1.25 = 32 devils a second, so the two-second tick below adds 64. They arrive after the
    // exorcism step, which is why WorkDone stays at 3.
    ExpectNear(EM().WorkUndonePerSec, std::pow(16.0, 1.25));
    EXPECT_EQ(EM().WorkDone, BigDouble(3));
    ExpectNear(EM().WorkUnDone, 2 * 32.0);
    ExpectNear(EM().WorkUndoneEffect, 1 / std::cbrt(std::log10(65.0) / 10 + 1));
    // WorkDoneEffect is multiplied by the WorkUndoneEffect of the same tick, so that one has to be
    // computed first. Here 3.03 * 0.946 is about 2.87.
    ExpectNear(EM().WorkDoneEffect, std::pow(4.0, 0.8) * EM().WorkUndoneEffect.ToDouble());
}

TEST_F(EMEntityTest, BuyableTwoWithoutBuyableOneZeroesTheExorcismFactor) {
    L<JXEntity>(Layer::JX).points = BigDouble(50);
    EM().unl = true;
    // Exactly the level 0 price of research 2, so buying it uses up the whole count.
    EM().WorkDone = BigDouble(2000);
    EM().WorkUnDone = BigDouble(1e9);
    ASSERT_TRUE(Buyable(2).CanAfford());
    Buyable(2).Buy();
    EXPECT_EQ(EM().WorkDone, BigDouble::Zero);
    EXPECT_EQ(Record().EM_Buyable()[2], 1);
    EXPECT_EQ(Buyable(1).Effect(), BigDouble::Zero);
    EM().Update(1.0f, 1.0f);
    EXPECT_EQ(EM().WorkDonePerSec, BigDouble(50));  // falls to the priests' floor

    Record().EM_Buyable()[1] = 2;
    Record().EM_Buyable()[3] = 1;
    // 0.01 + 1.35 = 1.36 per level, times level 2, times 1.01 gives 2.7472. The display rounds
    // this to 2.75 and shows the 1.36 as the gain per level.
    ExpectNear(Buyable(1).Effect(), 2 * (0.01 + 1.35) * 1.01);
    EXPECT_EQ(Buyable(1).Display(), "等级2,花费:1E5驱魔量\n每级使驱魔速度增加1.36倍. 目前：x2.75.");
}

TEST_F(EMEntityTest, ChallengeTwoFreezesTheEffectsButNotTheWork) {
    auto& tg = L<TGEntity>(Layer::TG);
    L<JXEntity>(Layer::JX).points = BigDouble(10);
    EM().points = BigDouble(50);
    EM().WorkUnDone = BigDouble(1e6);
    // Marker values for both effects: finding them unchanged after Update means they were not
    // recomputed. The second Update, outside the challenge, proves that they normally would be.
    EM().WorkDoneEffect = BigDouble(7);
    EM().WorkUndoneEffect = BigDouble(0.5);
    tg.nowChall = 2;
    EM().Update(1.0f, 1.0f);
    EXPECT_GT(EM().WorkDone, BigDouble::Zero);
    EXPECT_GT(EM().WorkUndonePerSec, BigDouble::Zero);
    EXPECT_EQ(EM().WorkDoneEffect, BigDouble(7));
    EXPECT_EQ(EM().WorkUndoneEffect, BigDouble(0.5));
    tg.nowChall = 0;
    EM().Update(1.0f, 1.0f);
    EXPECT_NE(EM().WorkDoneEffect, BigDouble(7));
    EXPECT_NE(EM().WorkUndoneEffect, BigDouble(0.5));
}

TEST_F(EMEntityTest, ResearchCostsFollowTheirLevels) {
    struct Case {
        int id;
        int level;
        const char* cost;
    };
    const Case cases[] = {{1, 0, "1E4"},  {2, 0, "2000"},    {3, 0, "500"},    {4, 0, "3"},      {5, 0, "1E19"},
                          {6, 0, "1E40"}, {1, 3, "1E6"},     {2, 10, "2E13"},  {4, 10, "172"},   {5, 1, "1E24"},
                          {6, 2, "1E60"}, {3, 1, "1E4"}};
    for (const Case& c : cases) {
        Record().EM_Buyable()[static_cast<std::size_t>(c.id)] = c.level;
        EXPECT_EQ(Buyable(c.id).Cost(), BigDouble::Parse(c.cost)) << c.id << " at " << c.level;
        // Back to level 0, so that each case is priced with no other research raised.
        Record().EM_Buyable()[static_cast<std::size_t>(c.id)] = 0;
    }
    // From level 10 on the exponent grows as l^(l/10).
    Record().EM_Buyable()[2] = 15;
    // Compared as a logarithm, about 58.09 + 3.30 = 61.40. At level 10 the same rule gives 10^1 =
    // 10, hence 2000 * 1E10 = 2E13 in the table.
    EXPECT_NEAR(Buyable(2).Cost().Log10(), std::pow(15.0, 1.5) + std::log10(2000.0), 1e-9);
}

TEST_F(EMEntityTest, ResearchesPayInTheirOwnCurrency) {
    EM().unl = true;
    EM().WorkDone = BigDouble(600);
    EM().points = BigDouble(3);
    L<EntityBase>(Layer::ZF).points = BigDouble::Parse("1.5E19");
    // Research 3 takes 500 of the 600 exorcised devils, research 4 takes the 3 clerics, and
    // research 5 takes 1E19 of the 1.5E19 gold.
    Buyable(3).Buy();
    Buyable(4).Buy();
    Buyable(5).Buy();
    EXPECT_EQ(EM().WorkDone, BigDouble(100));
    EXPECT_EQ(EM().points, BigDouble::Zero);
    EXPECT_EQ(L<EntityBase>(Layer::ZF).points, BigDouble::Parse("5E18"));
    EXPECT_EQ(Record().EM_Buyable(), (std::vector<int>{0, 0, 0, 1, 1, 1, 0}));
    ExpectNear(Buyable(4).Effect(), std::cbrt(10.0));
    Record().JX_MialStonList() = {0, 1, 2, 3};
    // JX milestone 3 multiplies the effect by 5, from about 2.15 to 10.77, with the level
    // unchanged.
    ExpectNear(Buyable(4).Effect(), 5 * std::cbrt(10.0));
    Record().EM_Buyable()[6] = 5;
    // The expected value is worked out in float on purpose: the comparison is exact, and the same
    // formula in double would differ in its last digits.
    EXPECT_EQ(Buyable(6).Effect(), BigDouble(1.0f / (5.0f * 0.02f + 1.0f)));
    EXPECT_EQ(Buyable(2).Display(), "等级0,花费:2000驱魔量\n每级使教士【研究】1的效果增加契约1的等级*0.01.  目前：+0.");
}

TEST_F(EMEntityTest, SkillsUnlockInAChainAndShowTheirEffects) {
    EXPECT_FALSE(Skill(1).Unl());
    EM().unl = true;
    EXPECT_TRUE(Skill(1).Unl());
    // Indexed by skill id, giving the one skill that must be owned first; entries 0 and 1 are
    // unused because skill 1 depends on the layer's unl flag. Skills 8 and 9 both follow 7, so 9
    // can be had without 8.
    const int before[] = {0, 0, 1, 2, 3, 4, 5, 6, 7, 7, 9};
    for (int id = 2; id <= 10; ++id) {
        Record().EM_upgList().clear();
        EXPECT_FALSE(Skill(id).Unl()) << id;
        Record().EM_upgList() = {before[id]};
        EXPECT_TRUE(Skill(id).Unl()) << id;
    }
    const int costs[] = {0, 5, 17, 22, 26, 29, 80, 234, 242, 252, 300};
    for (int id = 1; id <= 10; ++id) EXPECT_EQ(Skill(id).Cost(), BigDouble(costs[id])) << id;

    // The counts 9999, 99 and 999 are one short of a power of ten, and 31 is one short of a power
    // of two, which keeps the expected effects short.
    EM().WorkUnDone = BigDouble(9999);
    EM().WorkDone = BigDouble(99);
    EM().WorkDoneEffect = BigDouble(999);
    EM().WorkUndoneEffect = BigDouble(0.5);
    EM().points = BigDouble(31);
    ExpectNear(Skill(2).Effect(), 3);
    ExpectNear(Skill(3).Effect(), 4);
    ExpectNear(Skill(4).Effect(), std::cbrt(2.0));
    ExpectNear(Skill(5).Effect(), 2);
    ExpectNear(Skill(6).Effect(), 1.125);
    ExpectNear(Skill(7).Effect(), 0.8);
    EXPECT_EQ(Skill(1).EffectDisplay(), "");
    EXPECT_EQ(Skill(7).EffectDisplay(), "^0.8");
    EXPECT_EQ(Skill(8).EffectDisplay(), "x10");
    EXPECT_EQ(Skill(10).EffectDisplay(), "x0");
    EXPECT_EQ(Skill(10).Desc(), "解锁魔塔");
    Record().MG_MialStonList() = {0};
    EXPECT_EQ(Skill(10).Desc(), "驱魔的速度变为原来的3倍");
}

TEST_F(EMEntityTest, AutomationBuysResearchesAndSkillsButNeverSkillTen) {
    EM().unl = true;
    L<JXEntity>(Layer::JX).points = BigDouble(1);
    // 12499 - 10000 - 2000 leaves 499, one short of the 500 that research 3 costs.
    EM().WorkDone = BigDouble(12499);  // researches 1 and 2, not 3 after them
    GlobalCtr::I().AdAutoEM = true;
    EM().AutoMate();
    EXPECT_EQ(Record().EM_Buyable(), (std::vector<int>{0, 1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(EM().WorkDone, BigDouble(499));
    // AutoMate itself leaves devils behind, about 14126 of them, although no Update has run.
    ExpectNear(EM().WorkUnDone, 2 * std::pow(1200.0, 1.25));
    // Switched off so that the next AutoMate call exercises the skill purchases alone.
    GlobalCtr::I().AdAutoEM = false;

    Permanent().SetAutoFinderUpgrade(true);
    // Skills 1 to 9 cost 907 together and skill 10 another 300, so it is not for lack of points
    // that skill 10 stays unbought. One call gets through the whole chain, so each purchase has to
    // unlock the next within it.
    EM().points = BigDouble(10000);
    EM().AutoMate();
    EXPECT_EQ(Record().EM_upgList(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_FALSE(Record().MG_Unl());
}

TEST_F(EMEntityTest, AClericPurchaseWipesGoldUnlessTheMilestonesKeepIt) {
    auto& zf = L<EntityBase>(Layer::ZF);
    zf.points = BigDouble::Parse("1E21");
    GlobalCtr::I().SetNumber(BigDouble(77));
    Player().DoReset(Layer::EM, false);
    EXPECT_EQ(EM().points, BigDouble::One);
    EXPECT_TRUE(EM().unl);
    EXPECT_LT(zf.points, BigDouble(1e7));  // back to the starting gold
    EXPECT_EQ(GlobalCtr::I().Number(), BigDouble::Zero);

    // The pair of milestones that makes ResetsNothing true. MG milestone 0 also allows bulk
    // buying, which is why more than one cleric is gained this time.
    Record().MG_MialStonList() = {0};
    Record().JX_MialStonList() = {0, 1, 2, 3, 4, 5, 6};
    zf.points = BigDouble::Parse("1E30");
    GlobalCtr::I().SetNumber(BigDouble(77));
    Player().DoReset(Layer::EM, false);
    EXPECT_GT(EM().points, BigDouble::One);
    EXPECT_EQ(GlobalCtr::I().Number(), BigDouble(77));
    EXPECT_EQ(zf.points, BigDouble::Parse("1E30"));  // clerics are not paid out of gold
}

}  // namespace
}  // namespace idletree
