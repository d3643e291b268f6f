/*
 * Tests the temple layer BD: how it loads, saves and resets, what its seven researches cost and
 * give, and how a running research lowers other gains. Tests set the layer's fields by hand, or
 * fill the record and call StartData, then compare what the methods return. The field building
 * holds the key of the running research, 0 for none, and progress counts towards its cost. Effect
 * returns the research speed and also stores the penalty, so it has to run after the temple count
 * changes. Buy starts or stops a research; Update turns speed into progress and progress into
 * levels.
 */
#include <gtest/gtest.h>

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "GameFixture.h"
#include "core/NumberText.h"
#include "events/Constant.h"
#include "events/Messenger.h"
#include "layers/bd/BDEntity.h"
#include "layers/mg/MGEntity.h"
#include "layers/so/SOEntity.h"
#include "layers/sp/SPEntity.h"
#include "layers/tg/TGEntity.h"
#include "layers/wi/WIEntity.h"

namespace idletree {
namespace {

// typeid on a reference to a polymorphic object gives its dynamic type, so an item reached through
// ItemBase reports its concrete class.
std::string ClassName(const ItemBase& item) {
    int status = 0;
    // __cxa_demangle returns a buffer from malloc, so the smart pointer has to release it with
    // std::free and not with delete.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(item).name(), nullptr, nullptr, &status),
                                                std::free);
    // A status other than 0 means the name could not be demangled; the raw name is still useful in
    // the failure message.
    return status == 0 ? std::string(name.get()) : std::string(typeid(item).name());
}

// The pool has exactly the keys first..last, each holding an instance of prefix+key.
template <class Family>
void ExpectPool(const ItemPool<Family>& pool, const std::string& prefix, int first, int last) {
    SCOPED_TRACE(prefix);
    // With the size fixed, ids that rise by one from first leave no room for a gap or an extra
    // key: first 0 and last 6 need seven entries. A failed ASSERT returns from this helper, not
    // from the calling test, which goes on to the next pool.
    ASSERT_EQ(pool.size(), static_cast<std::size_t>(last - first + 1));
    int key = first;
    for (const auto& [id, item] : pool) {
        EXPECT_EQ(id, key);
        ASSERT_NE(item, nullptr) << id;
        EXPECT_EQ(ClassName(*item), "idletree::" + prefix + std::to_string(key));
        ++key;
    }
}

// The accessors return references into the live layers, so a test that writes through them changes
// the state the game logic reads. Research uses at(), so an unknown key throws and does not add an
// entry.
class BDEntityTest : public GameFixture {
protected:
    BDEntity& BD() { return L<BDEntity>(Layer::BD); }
    BuyablesBase& Research(int k) { return *BD().BuyablesPool.at(k); }
    // One factor of the research speed. The tests read its current value so that their expected
    // speed does not depend on a fixed number.
    BigDouble Wi4() { return L<WIEntity>(Layer::WI).BuyablesPool.at(4)->Effect(); }
    void OwnAllMagicTowerMilestones() { Record().MG_MialStonList() = {0, 1, 2, 3, 4, 5, 6, 7, 8}; }
};

// Compares by relative error, because fractional powers are not exact in floating point. The
// difference is converted to double, so both the gap and the expected value must fit that range.
// An expected value of zero leaves no tolerance.
void ExpectNear(const BigDouble& actual, const BigDouble& expected, double rel = 1e-9) {
    const double diff = std::abs((actual - expected).ToDouble());
    EXPECT_LE(diff, std::abs(expected.ToDouble()) * rel) << actual.ToString("E") << " vs " << expected.ToString("E");
}

TEST_F(BDEntityTest, UpperLayerPoolsHoldExactlyTheLoaderTable) {
    ExpectPool(BD().BuyablesPool, "BDBuyables", 1, 7);
    ExpectPool(L<SPEntity>(Layer::SP).BuyablesPool, "SPBuyables", 1, 14);
    ExpectPool(L<SOEntity>(Layer::SO).BuyablesPool, "SOBuyables", 1, 3);
    ExpectPool(L<WIEntity>(Layer::WI).ItemPool, "WIUpgrades", 1, 40);
    ExpectPool(L<WIEntity>(Layer::WI).BuyablesPool, "WIBuyables", 1, 8);
    ExpectPool(L<TGEntity>(Layer::TG).MillstonPool, "TGMilestonItem", 0, 6);
    ExpectPool(L<TGEntity>(Layer::TG).BuyablesPool, "TGBuyables", 1, 2);
    ExpectPool(L<TGEntity>(Layer::TG).ChallsPool, "Challs", 1, 6);
}

TEST_F(BDEntityTest, NewGameConstants) {
    EXPECT_FALSE(BD().unl);
    EXPECT_EQ(BD().exponent, 1.01f);
    EXPECT_EQ(BD().type, 2);
    EXPECT_EQ(BD().Base(), BigDouble(1.25));
    EXPECT_EQ(BD().Requires(), BigDouble(24));
    EXPECT_EQ(BD().GainMult(), BigDouble::One);
    EXPECT_EQ(BD().GainExp(), BigDouble::One);
    EXPECT_FALSE(BD().CanBuyMax());
    EXPECT_FALSE(BD().ResetsNothing());
    EXPECT_EQ(BD().building, 0);
    EXPECT_EQ(BD().penalty, BigDouble::One);
    EXPECT_EQ(BD().ResourceName(), "神庙");
    EXPECT_EQ(BD().BaseResourceName(), "神官");
    EXPECT_EQ(BD().Microtabs(), "");  // no temple yet
    EXPECT_EQ(BD().MainDisplay(), "");
}

TEST_F(BDEntityTest, StartDataLoadsTheRecord) {
    GlobalMgr& r = Record();
    r.SetBD_currentPoint("3");
    r.SetBD_MaxPoint("5");
    r.SetBD_TotalPoint("7.5E3");
    r.SetBD_Building(4);
    r.SetBD_Progress(12.5);
    r.SetBD_Unl(true);
    // Levels are stored as text under the research key and may use scientific notation: 1.235E5
    // loads as 123500.
    r.BD_Buyable() = {{2, "4"}, {5, "1.235E5"}};
    BD().StartData();

    EXPECT_EQ(BD().points, BigDouble(3));
    EXPECT_EQ(BD().best, BigDouble(5));
    EXPECT_EQ(BD().total, BigDouble(7500));
    EXPECT_EQ(BD().building, 4);
    EXPECT_EQ(BD().progress, BigDouble(12.5));
    EXPECT_TRUE(BD().unl);
    // The saved levels, and 0 for every research the record lacks.
    ASSERT_EQ(BD().BuyablesLevelList.size(), 7u);
    for (int k = 1; k <= 7; ++k) {
        const BigDouble want = k == 2 ? BigDouble(4) : k == 5 ? BigDouble(123500) : BigDouble::Zero;
        EXPECT_EQ(BD().BuyablesLevelList.at(k), want) << k;
    }
}

TEST_F(BDEntityTest, ARunningResearchSurvivesARestart) {
    BD().building = 3;
    BD().progress = BigDouble(12.5);
    // Six significant digits, so a save that went through shortened number text would lose the
    // tail of this level.
    BD().BuyablesLevelList[2] = BigDouble(123456);
    SaveAndReload();
    EXPECT_EQ(BD().building, 3);
    EXPECT_EQ(BD().progress, BigDouble(12.5));
    EXPECT_EQ(BD().BuyablesLevelList.at(2), BigDouble(123456));  // a level comes back exactly
    EXPECT_EQ(BD().BuyablesLevelList.size(), 7u);
}

// Seeds the state through the record and StartData, so the reset has loaded values to clear. The
// level map must keep its seven keys at zero and not become empty, since later lookups use at().
TEST_F(BDEntityTest, ResetDataClearsProgressAndEveryResearch) {
    Record().BD_Buyable() = {{1, "3"}, {7, "2"}};
    Record().SetBD_Building(1);
    Record().SetBD_Progress(40);
    Record().SetBD_currentPoint("6");
    BD().StartData();
    BD().ResetData();

    EXPECT_EQ(BD().points, BigDouble::Zero);
    EXPECT_EQ(BD().best, BigDouble::Zero);
    EXPECT_EQ(BD().total, BigDouble::Zero);
    EXPECT_EQ(BD().building, 0);
    EXPECT_EQ(BD().progress, BigDouble::Zero);
    ASSERT_EQ(BD().BuyablesLevelList.size(), 7u);
    for (const auto& [k, level] : BD().BuyablesLevelList) EXPECT_EQ(level, BigDouble::Zero) << k;
}

TEST_F(BDEntityTest, ShownByMagicTowerMilestoneOneAndPaidInPriests) {
    EXPECT_FALSE(BD().LayerShown());
    // Milestone 1 is the entry that counts here; the list holds the numbers of the milestones
    // owned, not a count.
    Record().MG_MialStonList() = {0, 1};
    EXPECT_TRUE(BD().LayerShown());

    Player().Get(Layer::JX).points = BigDouble(30);
    EXPECT_EQ(BD().BaseAmount(), BigDouble(30));
}

TEST_F(BDEntityTest, StartDataDropsADamagedResearchState) {
    // A research key outside the seven would block every research and keep the penalty on.
    for (int bad : {8, -1, 12}) {
        Record().SetBD_Building(bad);
        BD().StartData();
        EXPECT_EQ(BD().building, 0) << bad;
    }
    // Neither value can be compared sensibly with a cost, so the progress falls back to zero. The
    // research key 2 is valid and stays, which means the research goes on from the start.
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        Record().SetBD_Building(2);
        Record().SetBD_Progress(bad);
        BD().StartData();
        EXPECT_EQ(BD().building, 2);
        EXPECT_EQ(BD().progress, BigDouble::Zero) << bad;
    }
}

// The cost is base^x × scale, where x starts as the level. When x reaches the first step it
// becomes x² / step, and the result is then tested against the second step in the same way. At a
// step itself the formula changes nothing, as 15² / 15 = 15, so the cost does not jump there.
TEST_F(BDEntityTest, ResearchCostsSquareTheLevelPastEachStep) {
    struct Case {
        int k;
        double level;
        double x;  // the exponent after both steps
        double base;
        double scale;
    };
    // Research 1 has steps 25 and 15. Level 14 gives 2^14 × 1000 = 16384000. Level 25 stays 25
    // after the first step and becomes 625 / 15, about 41.67, after the second. Research 2 at
    // level 30 goes to 900 / 25 = 36 and then to 1296 / 15 = 86.4.
    const Case cases[] = {
        {1, 0, 0, 2, 1000},
        {1, 14, 14, 2, 1000},
        {1, 15, 225.0 / 15, 2, 1000},              // only the second step
        {1, 25, 625.0 / 15, 2, 1000},              // 25²/25 = 25, then 25²/15
        {2, 30, (900.0 / 25) * (900.0 / 25) / 15, 1.5, 800},
        {3, 4, 4, 3.5, 8000},
        {3, 8, 64.0 / 5, 3.5, 8000},               // 8²/8 = 8 still passes the second step
        {4, 6, 36.0 / 5, 3.5, 60000},
        {5, 3, 3, 1.6, 120000},
        {6, 0, 0, 2, 250000000},
        {7, 1, 1, 2, 1000000000},
    };
    for (const Case& c : cases) {
        BD().BuyablesLevelList[c.k] = BigDouble(c.level);
        ExpectNear(Research(c.k).Cost(), BigDouble(c.base).Pow(c.x) * BigDouble(c.scale));
    }
    // Effects grow by their own factor per level.
    const double mult[] = {1.2, 1.2, 1.25, 1.25, 1.2, 1.2, 1.2};
    for (int k = 1; k <= 7; ++k) {
        BD().BuyablesLevelList[k] = BigDouble(3);
        ExpectNear(Research(k).Effect(), BigDouble(mult[k - 1]).Pow(3));
    }
}

TEST_F(BDEntityTest, ResearchesUnlockWithTemplesAndMagicTowerMilestonesAndSixNever) {
    // Element k - 1 of the result belongs to research k. Each call evaluates Unl afresh, so the
    // same lambda serves after every change of temples or milestones.
    auto unlocked = [this] {
        std::vector<bool> v;
        for (int k = 1; k <= 7; ++k) v.push_back(Research(k).Unl());
        return v;
    };
    OwnAllMagicTowerMilestones();
    EXPECT_EQ(unlocked(), std::vector<bool>(7, false));  // no temple yet
    BD().points = BigDouble(1);
    EXPECT_EQ(unlocked(), (std::vector<bool>{true, true, true, true, true, false, true}));
    // Milestones up to 2 leave researches 1 to 3, which need just a temple. Having 3 to 6 as well
    // opens 4 and 5, and 7 appears once 7 and 8 are added.
    Record().MG_MialStonList() = {0, 1, 2};
    EXPECT_EQ(unlocked(), (std::vector<bool>{true, true, true, false, false, false, false}));
    Record().MG_MialStonList() = {0, 1, 2, 3, 4, 5, 6};
    EXPECT_EQ(unlocked(), (std::vector<bool>{true, true, true, true, true, false, false}));
}

TEST_F(BDEntityTest, ResearchSpeedAndPenaltyFollowTheTemples) {
    // No temple: no speed, and the penalty stays neutral.
    BD().penalty = BigDouble(7);
    EXPECT_EQ(BD().Effect(), BigDouble::Zero);
    EXPECT_EQ(BD().penalty, BigDouble::One);

    BD().points = BigDouble(1);
    BD().Effect();
    EXPECT_EQ(BD().penalty, BigDouble::One);

    // Four temples give a penalty of 1/4. The speed is 4 × 1.2³ = 6.912 times the WI factor, and
    // it may not drop below the temple count, hence the Max with 4.
    BD().points = BigDouble(4);
    BD().BuyablesLevelList[5] = BigDouble(3);
    // The call must come before the penalty is read, because the field is refreshed as a side
    // effect of computing the speed.
    const BigDouble speed = BD().Effect();
    EXPECT_EQ(BD().penalty, BigDouble(0.25));
    ExpectNear(speed, BigDouble::Max(BigDouble(4) * BigDouble(1.2).Pow(3) * Wi4(), BigDouble(4)));

    // The first tomb challenge, once completed, multiplies the speed.
    auto& tg = L<TGEntity>(Layer::TG);
    tg.ChallsList->push_back(1);
    const BigDouble chall1 = tg.ChallsPool.at(1)->Effect();
    ExpectNear(BD().Effect(), BigDouble::Max(BigDouble(4) * chall1 * BigDouble(1.2).Pow(3) * Wi4(), BigDouble(4)));

    EXPECT_EQ(BD().Microtabs(), "您拥有4神庙，获得了" + NumberText(BD().Effect()) +
                                    "研究速度，使怪物掉落金币和能量点产量变为原来的^" + NumberText(BigDouble(0.25)) +
                                    ",直到停止研究为止");
}

// Measures generation once while idle and again with a research running. The penalty is an
// exponent on generation, while for monster gold it multiplies the existing gain exponent, which
// amounts to the same power: (x^e)^0.25 = x^(e × 0.25).
TEST_F(BDEntityTest, ARunningResearchRaisesGainsToThePenalty) {
    L<MGEntity>(Layer::MG).points = BigDouble(1);  // towers make the generation large enough to tell
    BD().points = BigDouble(4);
    BD().Effect();
    const BigDouble idle = Player().PointGen();
    // A generation of exactly 1 would stay 1 under any exponent, and the comparison below would
    // prove nothing.
    ASSERT_GT(idle, BigDouble(1));
    const BigDouble goldExp = Player().Get(Layer::ZF).GainExp();
    BD().building = 2;
    ExpectNear(Player().PointGen(), idle.Pow(0.25));
    ExpectNear(Player().Get(Layer::ZF).GainExp(), goldExp * BigDouble(0.25));  // monster gold too

    // One temple: the running research costs nothing.
    BD().points = BigDouble(1);
    BD().Effect();
    ExpectNear(Player().PointGen(), idle);
}

TEST_F(BDEntityTest, UpdateGainsOneLevelPerTickAndKeepsTheRemainder) {
    // No temple means no speed, so the progress below is all there is.
    BD().building = 1;
    BD().progress = BigDouble(3500);  // covers the 1000 of level 0 and the 2000 of level 1
    // The level rises by one even though the progress would pay for two: 3500 - 1000 = 2500. The
    // next tick takes 2000 and leaves 500, which is short of the 4000 that level 2 costs, so the
    // third tick changes nothing.
    BD().Update(0.1f, 0.1f);
    EXPECT_EQ(BD().Level(1), BigDouble(1));
    EXPECT_EQ(BD().progress, BigDouble(2500));
    BD().Update(0.1f, 0.1f);
    EXPECT_EQ(BD().Level(1), BigDouble(2));
    EXPECT_EQ(BD().progress, BigDouble(500));
    BD().Update(0.1f, 0.1f);
    EXPECT_EQ(BD().Level(1), BigDouble(2));
    EXPECT_EQ(BD().progress, BigDouble(500));

    // With temples, progress grows by speed × tick time.
    BD().points = BigDouble(4);
    const BigDouble speed = BD().Effect();
    BD().Update(0.5f, 0.5f);
    // 0.5 is exact as a float, so the tick time brings in no rounding of its own.
    ExpectNear(BD().progress, BigDouble(500) + speed * BigDouble(0.5f));

    // Idle: progress is dropped.
    BD().building = 0;
    BD().Update(0.1f, 0.1f);
    EXPECT_EQ(BD().progress, BigDouble::Zero);
}

// Infinite progress would swamp every cost, so an infinite speed counts as 1 per second. The
// expected value uses 0.1f because the float differs slightly from the double 0.1.
TEST_F(BDEntityTest, AnInfiniteSpeedAdvancesByTheTickTime) {
    BD().points = BigDouble::PositiveInfinity;
    BD().building = 1;
    BD().Update(0.1f, 0.1f);
    EXPECT_EQ(BD().progress, BigDouble(0.1f));
    EXPECT_EQ(BD().Level(1), BigDouble::Zero);
}

TEST_F(BDEntityTest, StartingAResearchForcesABDResetEvenWithoutTemples) {
    std::vector<std::string> events;
    Messenger<>::AddListener(Constant::ClearJXUI, Callback<>([&] { events.push_back("ClearJXUI"); }));
    Messenger<>::AddListener(Constant::ResetLevel, Callback<>([&] { events.push_back("ResetLevel"); }));
    // MG gets points as well, to show where the reset stops: the other five layers in this list
    // lose theirs and MG keeps its own.
    for (Layer l : {Layer::ZF, Layer::JX, Layer::EM, Layer::BK, Layer::SP, Layer::MG}) {
        Player().Get(l).points = BigDouble(5);
    }
    BD().BuyablesLevelList[2] = BigDouble(3);
    GlobalCtr::I().SetNumber(BigDouble(100));

    // The temple count is still zero here, so starting a research does not depend on owning one.
    ASSERT_TRUE(Research(1).CanAfford());
    Research(1).Buy();

    EXPECT_EQ(BD().building, 1);
    for (Layer l : {Layer::ZF, Layer::JX, Layer::EM, Layer::BK, Layer::SP}) {
        EXPECT_EQ(Player().Get(l).points, BigDouble::Zero) << static_cast<int>(l);
    }
    EXPECT_EQ(Player().Get(Layer::MG).points, BigDouble(5));
    EXPECT_EQ(GlobalCtr::I().Number(), BigDouble::Zero);
    EXPECT_EQ(events, (std::vector<std::string>{"ClearJXUI", "ResetLevel"}));
    // No temple is paid, nothing of the temples' own is lost, and no progress accrues.
    EXPECT_EQ(BD().points, BigDouble::Zero);
    EXPECT_EQ(BD().Level(2), BigDouble(3));
    // A full second passes with the research running, but without temples the speed is zero and
    // nothing is added.
    Player().OnUpdate(1.0f, 1.0f);
    EXPECT_EQ(BD().progress, BigDouble::Zero);
}

// Buy works as a toggle: on an idle layer it starts the research, on the running one it stops it.
// Progress is cleared at two points, on starting and in the idle Update, and each half of this
// test covers one of them.
TEST_F(BDEntityTest, StoppingLosesTheProgressAndRestartingBeginsAtZero) {
    Research(2).Buy();
    BD().progress = BigDouble(300);
    Research(2).Buy();
    EXPECT_EQ(BD().building, 0);
    // Started again before any tick has dropped the old progress.
    Research(2).Buy();
    EXPECT_EQ(BD().building, 2);
    EXPECT_EQ(BD().progress, BigDouble::Zero);

    BD().progress = BigDouble(300);
    Research(2).Buy();
    BD().Update(0.1f, 0.1f);
    EXPECT_EQ(BD().progress, BigDouble::Zero);
}

TEST_F(BDEntityTest, OnlyTheRunningResearchCanBeTouched) {
    OwnAllMagicTowerMilestones();
    BD().points = BigDouble(1);
    BD().building = 3;
    BD().progress = BigDouble(100);
    for (int k : {1, 2, 4, 5, 6, 7}) {
        EXPECT_FALSE(Research(k).CanAfford()) << k;
        EXPECT_EQ(Research(k).Display(), "您同时只能研究一项科技") << k;
    }
    ASSERT_TRUE(Research(3).CanAfford());
    // The level is 0, so the cost is the bare scale of 8000. Progress of 100 is then shown as
    // 1.25%, and the time left is 7900 divided by the speed.
    const BigDouble cost(8000);
    const BigDouble speed = BD().Effect();
    EXPECT_EQ(Research(3).Display(),
              "您拥有0【咒术专精】,研究完成后解锁咒师。\n进度：" + NumberText(BigDouble(100)) + "/" + NumberText(cost) +
                  "(" + NumberText(BigDouble(100) / cost * BigDouble(100)) + "%).\n预计完成时间：" +
                  NumberText((cost - BigDouble(100)) / speed) + "\n点击此处停止研究，现有进度将消失.\n");

    // With no temple the research never ends.
    BD().points = BigDouble::Zero;
    EXPECT_NE(Research(3).Display().find("预计完成时间：永不\n"), std::string::npos);

    // Idle again: every research shows its start text.
    BD().building = 0;
    BD().BuyablesLevelList[1] = BigDouble(2);
    EXPECT_EQ(Research(1).Display(), "您拥有" + NumberText(BigDouble(2)) + "【神圣教义】,寻找魔鬼和驱魔的速度变为了:" +
                                         NumberText(Research(1).Effect()) + "倍。\n需要进度:" +
                                         NumberText(Research(1).Cost()) + ".\n点击此处开始研究");
}

TEST_F(BDEntityTest, UnlockingResearchesShowWhatTheyOpenByLevel) {
    struct Case {
        int k;
        double level;
        const char* shown;  // what follows the level in the start text
    };
    // The hint depends on the current level and describes what finishing the next one brings.
    // Research 3 therefore changes its wording between levels 6 and 7, and research 4 between 5
    // and 6.
    const Case cases[] = {
        {3, 0, "【咒术专精】,研究完成后解锁咒师。"},
        {3, 6, "【咒术专精】,研究完成后可解锁另一个咒师【研究】。"},
        {3, 7, "【咒术专精】,研究完成后可以使咒术变强。"},
        {4, 0, "【死灵术】,研究完成后可解锁陵墓。。"},
        {4, 5, "【死灵术】,研究完成后可解锁另一个陵墓【挑战】。。"},
        {4, 6, "【死灵术】,研究完成后可以使陵墓【挑战】给予的奖励变得更多。。"},
        {6, 0, "佣兵营地,解锁另外一个功能倍。"},
        {6, 1, "佣兵营地,倍。"},
        {7, 0, "【龙族研究】,研究完成后可解锁巨龙。"},
        {7, 1, "【龙族研究】,。"},
    };
    for (const Case& c : cases) {
        BD().BuyablesLevelList[c.k] = BigDouble(c.level);
        const std::string want = "您拥有" + NumberText(BigDouble(c.level)) + c.shown + "\n需要进度:";
        // rfind with position 0 can match at the start alone, so this is a prefix test; the cost
        // that follows is left unchecked.
        EXPECT_EQ(Research(c.k).Display().rfind(want, 0), 0u) << c.k << " " << c.level << ": " << Research(c.k).Display();
    }
    // The mercenary camp words its hint differently while it runs.
    BD().BuyablesLevelList[6] = BigDouble::Zero;
    BD().building = 6;
    EXPECT_NE(Research(6).Display().find("佣兵营地,研究另外一个功能。\n进度："), std::string::npos);
}

// A normal reset of the layer, unlike the forced one that starts a research, pays priests and
// yields a temple. The 30 priests cover the 24 needed for the first one, and they are then wiped
// while the running research, its progress and the levels stay.
TEST_F(BDEntityTest, TheTemplesOwnResetKeepsTheResearch) {
    BD().building = 2;
    BD().progress = BigDouble(50);
    BD().BuyablesLevelList[2] = BigDouble(4);
    Player().Get(Layer::JX).points = BigDouble(30);
    Player().DoReset(Layer::BD, false);
    EXPECT_EQ(BD().points, BigDouble(1));
    EXPECT_EQ(Player().Get(Layer::JX).points, BigDouble::Zero);
    EXPECT_EQ(BD().building, 2);
    EXPECT_EQ(BD().progress, BigDouble(50));
    EXPECT_EQ(BD().Level(2), BigDouble(4));
}

}  // namespace
}  // namespace idletree
