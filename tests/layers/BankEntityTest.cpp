/*
 * Tests the bank layer BK: its bank count and cost, its nine businesses and the deposits they
 * build up. A business is switched on and off with Buy; the running one is stored as a mode number
 * in the record, and ending it turns what was gathered into a deposit if that beats the old one.
 * Update advances the clock and speed of the running business. Deposits live in BuyablesLevelList,
 * where the presence of a key matters apart from its value, so tests check the keys as well as the
 * amounts. Effects are computed from the deposits and multiply each other.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "core/GlobalCtr.h"
#include "events/Constant.h"
#include "events/Messenger.h"
#include "layers/bk/BankEntity.h"
#include "layers/em/EMEntity.h"
#include "layers/jx/JXEntity.h"
#include "layers/tg/TGEntity.h"
#include "layers/zf/ZFEntity.h"

namespace idletree {
namespace {

// Accessors into the live layers, so writes through them are seen by the game logic. Business
// takes the pool key from 1 to 9, which differs from the mode number for some businesses: 6 runs
// as mode 15, 7 as 16 and 8 as 19.
class BankEntityTest : public GameFixture {
protected:
    BankEntity& BK() { return L<BankEntity>(Layer::BK); }

    BuyablesBase& Business(int id) { return *BK().BuyablesPool.at(id); }
    EntityBase& ZF() { return Player().Get(Layer::ZF); }
    BigDouble Gold() { return ZF().points; }

    // Lists the keys in map order, whatever their amounts, so a missing entry can be told from a
    // deposit of zero.
    std::vector<int> DepositKeys() {
        std::vector<int> keys;
        for (const auto& entry : BK().BuyablesLevelList) keys.push_back(entry.first);
        return keys;
    }
};

// Keys must run from 1 without a gap. The deposit map can also hold a key 0, which has no business
// behind it.
TEST_F(BankEntityTest, PoolHoldsTheNineBusinesses) {
    ASSERT_EQ(BK().BuyablesPool.size(), 9u);
    int key = 1;
    for (const auto& [id, business] : BK().BuyablesPool) {
        EXPECT_EQ(id, key++);
        EXPECT_NE(business, nullptr) << id;
    }
}

TEST_F(BankEntityTest, NewGameState) {
    EXPECT_FALSE(BK().unl);
    EXPECT_EQ(BK().exponent, 1.25f);
    EXPECT_EQ(BK().type, 2);
    EXPECT_EQ(BK().Base(), BigDouble(50000));
    EXPECT_EQ(BK().Requires(), BigDouble::Parse("1E13"));
    EXPECT_EQ(BK().e10, BigDouble::Parse("1E10"));
    EXPECT_TRUE(BK().BuyablesLevelList.empty());
    EXPECT_EQ(BK().banking(), 0);
    EXPECT_FALSE(BK().HaveUpg(1));
    EXPECT_FALSE(BK().HaveMilestone(0));
    EXPECT_FALSE(BK().CanAfforUpg(1));
    EXPECT_FALSE(BK().ResetsNothing());
    EXPECT_EQ(BK().ResourceName(), "银行");
    EXPECT_EQ(BK().BaseResourceName(), "金币");
}

// Loading copies the saved entries and adds none, because a key that appears from nowhere would
// count as an owned deposit. Key 9 is saved with zero and still has to be there afterwards.
TEST_F(BankEntityTest, StartDataKeepsExactlyTheSavedDepositKeys) {
    Record().SetBK_Unl(true);
    Record().SetBK_currentPoint("3");
    Record().SetBK_MaxPoint("12");
    Record().SetBK_TotalPoint("15");
    Record().Data().bk_buyables = {{2, "5"}, {7, "1.235E5"}, {9, "0"}};
    BK().StartData();

    EXPECT_TRUE(BK().unl);
    EXPECT_EQ(BK().points, BigDouble(3));
    EXPECT_EQ(BK().best, BigDouble(12));
    EXPECT_EQ(BK().total, BigDouble(15));
    EXPECT_EQ(DepositKeys(), (std::vector<int>{2, 7, 9}));
    EXPECT_EQ(BK().BuyablesLevelList.at(7), BigDouble(123500));
    EXPECT_TRUE(BK().HaveBuyables(9));  // present, whatever the value
    EXPECT_FALSE(BK().HaveBuyables(1));
}

// The layer keeps no copy of the mode: a write through either side is visible through the other,
// so the two cannot drift apart.
TEST_F(BankEntityTest, BankingModeIsTheRecordsField) {
    BK().Setbanking(16);
    EXPECT_EQ(Record().BK_banking(), 16);
    Record().SetBK_banking(4);
    EXPECT_EQ(BK().banking(), 4);
}

TEST_F(BankEntityTest, ResetDataClearsBanksBusinessAndDeposits) {
    BK().points = BigDouble(20);
    BK().best = BigDouble(21);
    BK().total = BigDouble(22);
    BK().speed = BigDouble(3);
    BK().bankTime = BigDouble(40);
    BK().Setbanking(16);
    BK().BuyablesLevelList = {{1, BigDouble(1e30)}, {4, BigDouble(5)}};
    BK().ResetData();

    EXPECT_EQ(BK().points, BigDouble::Zero);
    EXPECT_EQ(BK().best, BigDouble::Zero);
    EXPECT_EQ(BK().total, BigDouble::Zero);
    EXPECT_EQ(BK().speed, BigDouble::Zero);
    EXPECT_EQ(BK().bankTime, BigDouble::Zero);
    EXPECT_EQ(Record().BK_banking(), 0);
    // A reset writes zeros under keys 0 to 9 and does not empty the map. Afterwards HaveBuyables
    // finds each business, although the map held just keys 1 and 4 before.
    EXPECT_EQ(DepositKeys(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    for (const auto& [id, deposit] : BK().BuyablesLevelList) EXPECT_EQ(deposit, BigDouble::Zero) << id;
}

// Ends the business side alone: mode, clock, speed and deposits go, while the bank count and the
// best count stay. ResetData clears those two as well.
TEST_F(BankEntityTest, ResetYWEndsTheBusinessButKeepsTheBanks) {
    BK().points = BigDouble(20);
    BK().best = BigDouble(21);
    BK().speed = BigDouble(3);
    BK().bankTime = BigDouble(40);
    BK().Setbanking(1);
    BK().BuyablesLevelList = {{3, BigDouble(7)}};
    BK().ResetYW();

    EXPECT_EQ(BK().points, BigDouble(20));
    EXPECT_EQ(BK().best, BigDouble(21));
    EXPECT_EQ(BK().speed, BigDouble::Zero);
    EXPECT_EQ(BK().bankTime, BigDouble::Zero);
    EXPECT_EQ(BK().banking(), 0);
    EXPECT_EQ(DepositKeys(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(BK().BuyablesLevelList.at(3), BigDouble::Zero);
}

// Two conditions must both hold. The layer is within reach through JX milestone 6, its own
// unlocked flag or the unlocked MG layer, and the current challenge is 0, 1 or 2.
TEST_F(BankEntityTest, ShownByReachOutsideChallengesOtherThanOneAndTwo) {
    auto& tg = L<TGEntity>(Layer::TG);
    EXPECT_FALSE(BK().LayerShown());
    struct Case {
        int challenge;
        bool shown;
    };
    const Case cases[] = {{0, true}, {1, true}, {2, true}, {3, false}, {5, false}};
    for (const Case& c : cases) {
        tg.nowChall = c.challenge;
        Record().JX_MialStonList() = {0, 1, 2, 3, 4, 5, 6};
        EXPECT_EQ(BK().LayerShown(), c.shown) << "JX milestone 6, challenge " << c.challenge;
        // Taking milestone 6 away leaves no route open, so the checks below each test a single
        // flag. Both flags are put back to false before the next case.
        Record().JX_MialStonList() = {0, 1, 2, 3, 4, 5};
        EXPECT_FALSE(BK().LayerShown()) << "JX milestone 5 only, challenge " << c.challenge;
        BK().unl = true;
        EXPECT_EQ(BK().LayerShown(), c.shown) << "unlocked, challenge " << c.challenge;
        BK().unl = false;
        Player().Get(Layer::MG).unl = true;
        EXPECT_EQ(BK().LayerShown(), c.shown) << "MG unlocked, challenge " << c.challenge;
        Player().Get(Layer::MG).unl = false;
    }
}

TEST_F(BankEntityTest, BuyMaxWithJXMilestoneTenOrMGMilestoneZero) {
    EXPECT_FALSE(BK().CanBuyMax());
    Record().JX_MialStonList() = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_TRUE(BK().CanBuyMax());
    // Clears the first route so that the second has to grant the right by itself.
    Record().JX_MialStonList().clear();
    Record().MG_MialStonList() = {0};
    EXPECT_TRUE(BK().CanBuyMax());
}

TEST_F(BankEntityTest, MainDisplayByBankingMode) {
    EXPECT_EQ(BK().Microtabs(), "能量点产量的总加成为: <color=#57BE85>1</color>倍。");
    BK().bankTime = BigDouble(12.5);
    // The speed is set for both modes, so its absence from the text of mode 3 comes from the mode
    // and not from a zero value.
    BK().speed = BigDouble(3);
    BK().Setbanking(3);
    EXPECT_EQ(BK().MainDisplay(),
              "您已经进行了: <color=#57BE85>12.5</color> 的业务,\n"
              "能量点产量的总加成为: <color=#57BE85>1</color>倍。");
    BK().Setbanking(16);
    EXPECT_EQ(BK().MainDisplay(),
              "您已经进行了: <color=#57BE85>12.5</color> 的业务,\n"
              "您拥有: <color=#57BE85>3</color> 速度,\n"
              "能量点产量的总加成为: <color=#57BE85>1</color>倍。");
}

TEST_F(BankEntityTest, DepositKeysAndModeSurviveAReload) {
    BK().BuyablesLevelList = {{4, BigDouble(123456)}};
    BK().Setbanking(8);
    BK().points = BigDouble(2);
    SaveAndReload();
    // A single key has to come back as a single key; filling in the others on load would make them
    // count as owned.
    EXPECT_EQ(DepositKeys(), (std::vector<int>{4}));
    // Levels come back exactly, also where the display text would keep only four digits.
    EXPECT_EQ(BK().BuyablesLevelList.at(4), BigDouble(123456));
    EXPECT_EQ(BK().banking(), 8);
    EXPECT_EQ(BK().points, BigDouble(2));
}


// The cost is 1E13 × 50000^(n^1.25) for n banks. With none the power is 1, and with one bank it is
// 50000, which gives 5E17.
TEST_F(BankEntityTest, BanksCostTheStaticFormula) {
    EXPECT_EQ(Player().GetNextAt(Layer::BK, false, -1), BigDouble::Parse("1E13"));
    BK().points = BigDouble::One;
    EXPECT_EQ(Player().GetNextAt(Layer::BK, false, -1), BigDouble::Parse("5E17"));
}

// Two banks give 3^32. In mode 1 the effect is replaced by its square root, 3^16 = 43046721,
// compared with a small tolerance because the root goes through floating point.
TEST_F(BankEntityTest, EffectIsBanksPlusOneToThe32ndAndHalvedByGoldBusiness) {
    EXPECT_EQ(BK().EffectDescription(), "使怪物掉落金币变为原来的1倍");
    BK().points = BigDouble(2);
    EXPECT_EQ(BK().Effect(), BigDouble(3).Pow(32));
    BK().Setbanking(1);
    EXPECT_NEAR(BK().Effect().ToDouble(), 43046721.0, 1e-3);
}

TEST_F(BankEntityTest, BuildBankBuysEndsTheBusinessAndClearsDeposits) {
    // NaN marks that no announcement has arrived, which a zero could not do because zero might
    // itself be announced.
    BigDouble announced = BigDouble::NaN;
    Messenger<BigDouble>::AddListener(Constant::BankBefore,
                                      Callback<BigDouble>([&](BigDouble g) { announced = g; }));
    BK().Setbanking(1);
    BK().bankTime = BigDouble(30);
    BK().BuyablesLevelList = {{1, BigDouble(500)}, {3, BigDouble(7)}};

    // Just under the 1E13 that the first bank costs. The attempt has to fail before anything is
    // touched, since a business ended without a bank in return would lose its deposits for
    // nothing.
    ZF().points = BigDouble::Parse("9.9E12");
    EXPECT_FALSE(BK().BuildBank());  // out of reach: the business and its deposits stay
    EXPECT_EQ(BK().banking(), 1);
    EXPECT_EQ(BK().BuyablesLevelList.at(1), BigDouble(500));
    EXPECT_TRUE(announced.IsNaN());

    ZF().points = BigDouble::Parse("1E13");
    GlobalCtr::I().SetNumber(BigDouble(100));
    EXPECT_TRUE(BK().BuildBank());
    EXPECT_EQ(BK().points, BigDouble::One);
    EXPECT_EQ(announced, BigDouble::One);
    EXPECT_EQ(Gold(), BigDouble::Zero);
    EXPECT_EQ(GlobalCtr::I().Number(), BigDouble::Zero);
    EXPECT_EQ(BK().banking(), 0);
    EXPECT_EQ(BK().bankTime, BigDouble::Zero);
    EXPECT_TRUE(Record().BK_Unl());
    // The deposits are reset, not removed: the map held keys 1 and 3 and now holds 0 to 9, each at
    // zero.
    EXPECT_EQ(DepositKeys(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    for (const auto& [id, deposit] : BK().BuyablesLevelList) EXPECT_EQ(deposit, BigDouble::Zero) << id;
}

// Mode 3 is the sum of 1 and 2 but triggers neither.
TEST_F(BankEntityTest, TimeBusinessLeavesEveryFormulaAlone) {
    BK().points = BigDouble(3);
    ZF().points = BigDouble::Parse("1E20");
    Player().Get<JXEntity>(Layer::JX).points = BigDouble(40);
    Record().ZF_upgList() = {1};
    // Takes one snapshot of the values that a business penalty could change, with yes-or-no
    // results stored as 1 or 0. Two snapshots can then be compared as whole vectors.
    auto read = [&] {
        return std::vector<BigDouble>{Player().PointGen(),
                                      ZF().GainMult(),
                                      ZF().GainExp(),
                                      Player().Get(Layer::JX).Effect(),
                                      BK().Effect(),
                                      BigDouble(ZF().HaveUpg(1) ? 1 : 0),
                                      GlobalCtr::I().GetMonsterGold(BigDouble(1000)),
                                      BigDouble(static_cast<ZFEntity&>(ZF()).ZFItemPool.at(2)->Unl() ? 1 : 0)};
    };
    const auto none = read();
    BK().Setbanking(3);
    EXPECT_EQ(read(), none);
    BK().Setbanking(1);
    EXPECT_NE(read(), none);  // the state above is one the penalties do change
}

TEST_F(BankEntityTest, SpeedGrowsOnlyInModeSixteenFromTenBillion) {
    struct Case {
        int mode;
        const char* generation;
        double speed;
    };
    // Half a second in mode 16 adds 0.5 to the speed, 2 to 2.5, if generation is at least 1E10;
    // just below that it stays at 2. Any other mode listed sets the speed to zero, whatever the
    // generation.
    const Case cases[] = {
        {16, "1E10", 2.5}, {16, "9.99E9", 2}, {19, "1E12", 0}, {3, "1E12", 0}, {0, "1E12", 0},
    };
    for (const Case& c : cases) {
        BK().speed = BigDouble(2);
        BK().bankTime = BigDouble(4);
        BK().Setbanking(c.mode);
        // Update judges the threshold by this stored generation, so the test sets it directly.
        GlobalCtr::I().ConstantPointGen = BigDouble::Parse(c.generation);
        BK().Update(0.5f, 0.5f);
        EXPECT_EQ(BK().speed, BigDouble(c.speed)) << c.mode << " " << c.generation;
        // The clock runs in every mode listed except 0, where the tick clears it: 4 + 0.5 = 4.5
        // against 0.
        EXPECT_EQ(BK().bankTime, BigDouble(c.mode == 0 ? 0.0 : 4.5)) << c.mode;
    }
}

// Challenge 5 holds the layer in mode 3 and challenge 6 in mode 4. Update sets the mode again on
// each tick, so switching it off by hand lasts until the next one. Without a challenge the mode is
// left as it is.
TEST_F(BankEntityTest, ChallengesFiveAndSixForceTheirModeEveryTick) {
    auto& tg = L<TGEntity>(Layer::TG);
    tg.nowChall = 5;
    BK().Update(0.1f, 0.1f);
    EXPECT_EQ(BK().banking(), 3);
    tg.nowChall = 6;
    BK().Setbanking(0);  // as a cancel would leave it
    BK().Update(0.1f, 0.1f);
    EXPECT_EQ(BK().banking(), 4);
    tg.nowChall = 0;
    BK().Setbanking(0);
    BK().Update(0.1f, 0.1f);
    EXPECT_EQ(BK().banking(), 0);
}

TEST_F(BankEntityTest, SwitchesNeedBestBanksAndNoOtherBusiness) {
    struct Case {
        int business;
        int best;
        int mode;
        bool deposit9;
        bool affordable;
    };
    // A business can be used if enough banks were ever owned and no other one is running. Business
    // 3 passes in mode 3 because that is its own mode and Buy would end it, but fails in mode 1.
    // Business 9 has no mode and passes while mode 4 runs. A deposit entry for 9 lifts the bank
    // requirement, so 7 and 9 pass with a best of 0.
    const Case cases[] = {
        {1, 2, 0, false, true},  {1, 1, 0, false, false}, {3, 6, 3, false, true},  {3, 6, 1, false, false},
        {7, 59, 0, false, false}, {7, 0, 0, true, true},  {8, 80, 19, false, true}, {9, 125, 4, false, true},
        {9, 124, 0, false, false}, {9, 0, 16, true, true},
    };
    for (const Case& c : cases) {
        BK().best = BigDouble(c.best);
        BK().Setbanking(c.mode);
        // Entries from an earlier case would otherwise lift the bank requirement in later ones.
        BK().BuyablesLevelList.clear();
        // Zero is enough, since the rule asks whether the entry exists and not how large it is.
        if (c.deposit9) BK().BuyablesLevelList[9] = BigDouble::Zero;
        EXPECT_EQ(Business(c.business).CanAfford(), c.affordable) << c.business << " best " << c.best;
    }
}

TEST_F(BankEntityTest, UnavailableBusinessesSayWhy) {
    EXPECT_EQ(Business(1).Display(), "至少建造2个银行后才可以开始使用此项业务。");
    EXPECT_EQ(Business(6).Display(), "至少建造19个银行后才可以开始使用此项业务。");
    EXPECT_EQ(Business(9).Display(), "至少建造125个银行后才可以开始使用此项业务。");
    // The bank count is still too low, yet the message about the running business takes
    // precedence.
    BK().Setbanking(2);
    EXPECT_EQ(Business(1).Display(), "请在激活此项业务之前先取消正在进行中的业务。");
    EXPECT_EQ(Business(9).Display(), "请在激活此项业务之前先取消正在进行中的业务。");
    EXPECT_TRUE(BK().BuyablesLevelList.empty());  // nothing shown, nothing started
}

// Display is not a pure read: showing a business that can be used adds its deposit entry at zero.
// That entry alone makes HaveBuyables true.
TEST_F(BankEntityTest, ShowingAnAvailableBusinessStartsItsEntry) {
    BK().best = BigDouble(2);
    EXPECT_EQ(Business(1).Display(),
              "您拥有0金币存款，\n因此能量点产量变为了1倍.\n此项业务目前未激活。\n"
              "点击此处以激活此项业务，激活后会降低能量点产量、怪物掉落金币、神官的效果、驱魔的效果和银行效果，"
              "将它们变为原来的平方根。 ");
    EXPECT_EQ(DepositKeys(), (std::vector<int>{1}));

    BK().best = BigDouble(80);
    BK().Setbanking(19);
    EXPECT_EQ(Business(8).Display(), "您拥有0已存入的产量，\n此项业务目前已激活。\n点击此处以取消此项业务并获得 0已存入的速度。");

    // The best count of 80 is below the 125 that business 9 asks for, so the entry written on the
    // next line is what makes it available.
    BK().points = BigDouble(130);
    BK().BuyablesLevelList[9] = BigDouble(30);
    // The effect is √(30 + 1), about 5.57. The gain offered is the difference to the old deposit,
    // 130 - 30 = 100.
    EXPECT_EQ(Business(9).Display(),
              "您拥有30已存入的银行，\n因此银行效果变为了5.57倍.\n"
              "它会重置目前的银行，然后使银行业务变得更快。它不会重置银行业务，也不会存入其他东西。点击此处以获得100"
              "已存入的智慧。");
}

// A new result replaces the old deposit and is not added to it. The button text shows the gain, so
// 50 gold against a deposit of 100 offers 0, and 500 offers 400 and leaves the deposit at 500.
TEST_F(BankEntityTest, ASwitchStartsThenDepositsOnlyWhatBeatsTheOldDeposit) {
    BK().best = BigDouble(2);
    BK().points = BigDouble(2);
    BK().BuyablesLevelList[1] = BigDouble(100);
    ZF().points = BigDouble(1000);
    GlobalCtr::I().SetNumber(BigDouble(5));

    Business(1).Buy();
    EXPECT_EQ(BK().banking(), 1);
    EXPECT_EQ(BK().BuyablesLevelList.at(1), BigDouble(100));  // starting measures nothing
    EXPECT_EQ(Gold(), BigDouble::Zero);                       // the forced reset
    EXPECT_EQ(GlobalCtr::I().Number(), BigDouble::Zero);
    EXPECT_EQ(BK().points, BigDouble(2));                     // and it adds no banks

    // Gold is set after the start because starting wipes it; what counts is the amount held when
    // the business ends.
    ZF().points = BigDouble(50);
    EXPECT_NE(Business(1).Display().find("点击此处以取消此项业务并存入 0金币。"), std::string::npos);
    Business(1).Buy();
    EXPECT_EQ(BK().banking(), 0);
    EXPECT_EQ(BK().BuyablesLevelList.at(1), BigDouble(100));

    Business(1).Buy();
    ZF().points = BigDouble(500);
    EXPECT_NE(Business(1).Display().find("点击此处以取消此项业务并存入 400金币。"), std::string::npos);
    Business(1).Buy();
    EXPECT_EQ(BK().BuyablesLevelList.at(1), BigDouble(500));
}

// The clock of a business starts at 0 even when it is switched on right after another ended,
// before a tick has cleared the old one's clock and speed.
TEST_F(BankEntityTest, ABusinessStartedRightAfterAnotherStartsItsClockAtZero) {
    BK().best = BigDouble(80);
    Business(1).Buy();
    BK().Update(10.0f, 10.0f);
    ASSERT_EQ(BK().bankTime, BigDouble(10));
    // Ends business 1 with 10 seconds on the clock. No Update follows, so starting business 7 has
    // to clear the clock itself.
    Business(1).Buy();
    Business(7).Buy();
    EXPECT_EQ(BK().banking(), 16);
    EXPECT_EQ(BK().bankTime, BigDouble::Zero);
    EXPECT_EQ(BK().speed, BigDouble::Zero);
}

// Both switches wipe the two counters. The first keeps earlier work from counting towards the
// deposit, and the second must come after the measurement or the deposit would be zero.
TEST_F(BankEntityTest, ExorcismBusinessZeroesDevilsOnBothSwitches) {
    auto& em = L<EMEntity>(Layer::EM);
    BK().best = BigDouble(19);
    em.WorkDone = BigDouble(1000);
    em.WorkUnDone = BigDouble(50);
    Business(6).Buy();
    EXPECT_EQ(BK().banking(), 15);
    EXPECT_EQ(em.WorkDone, BigDouble::Zero);
    EXPECT_EQ(em.WorkUnDone, BigDouble::Zero);
    EXPECT_FALSE(BK().HaveBuyables(6));

    em.WorkDone = BigDouble(300);
    em.WorkUnDone = BigDouble(20);
    Business(6).Buy();
    EXPECT_EQ(BK().banking(), 0);
    // The deposit equals WorkDone alone; the 20 in WorkUnDone adds nothing to it.
    EXPECT_EQ(BK().BuyablesLevelList.at(6), BigDouble(300));  // measured before the wipe
    EXPECT_EQ(em.WorkDone, BigDouble::Zero);
    EXPECT_EQ(em.WorkUnDone, BigDouble::Zero);
}

TEST_F(BankEntityTest, SpeedBusinessesDepositTheSpeed) {
    BK().best = BigDouble(80);
    BK().Setbanking(16);
    BK().speed = BigDouble(12);
    // The mode was set to 16 by hand, so this Buy ends business 7 and deposits the speed gathered
    // so far.
    Business(7).Buy();
    EXPECT_EQ(BK().BuyablesLevelList.at(7), BigDouble(12));
    EXPECT_EQ(BK().banking(), 0);

    Business(8).Buy();
    BK().Update(1.0f, 1.0f);  // mode 19 earns no speed
    // The tick in mode 19 left the speed at zero, so the entry is created with a deposit of zero
    // and its effect stays at the neutral 1.
    Business(8).Buy();
    EXPECT_EQ(BK().BuyablesLevelList.at(8), BigDouble::Zero);
    EXPECT_EQ(Business(8).Effect(), BigDouble::One);
}

// Business 9 trades the current banks for a deposit at once, without a mode of its own. The
// running business and its deposit of 40 stay as they are, while the banks and the gold are wiped.
TEST_F(BankEntityTest, BankOfBanksRunsBesideAnotherBusiness) {
    BK().best = BigDouble(130);
    BK().points = BigDouble(130);
    BK().Setbanking(1);
    BK().BuyablesLevelList = {{1, BigDouble(40)}, {9, BigDouble(200)}};
    Business(9).Buy();  // a smaller amount keeps the deposit
    // The banks are spent even when they do not improve the deposit: 130 against 200 leaves 200
    // and still empties the count. The later 300 replaces it, for an effect of √301.
    EXPECT_EQ(BK().BuyablesLevelList.at(9), BigDouble(200));
    EXPECT_EQ(BK().points, BigDouble::Zero);

    BK().points = BigDouble(300);
    ZF().points = BigDouble(77);
    Business(9).Buy();
    EXPECT_EQ(BK().BuyablesLevelList.at(9), BigDouble(300));
    EXPECT_EQ(BK().points, BigDouble::Zero);
    EXPECT_EQ(Gold(), BigDouble::Zero);
    EXPECT_EQ(BK().banking(), 1);
    EXPECT_EQ(BK().BuyablesLevelList.at(1), BigDouble(40));
    EXPECT_NEAR(Business(9).Effect().ToDouble(), std::sqrt(301.0), 1e-9);
}

// Builds up the deposits one by one to show which effects feed into which. A deposit without an
// entry contributes a factor of 1, so each new entry reveals its own path through the chain.
TEST_F(BankEntityTest, EffectsChainThroughOtherDepositsOnlyWhileTheyHaveEntries) {
    auto near = [](const BigDouble& v, double expected) { return std::abs(v.ToDouble() / expected - 1) < 1e-9; };
    EXPECT_EQ(Business(1).Effect(), BigDouble::One);  // no entry
    BK().BuyablesLevelList[1] = BigDouble(99999);     // (1E5)^0.2 = 10
    EXPECT_TRUE(near(Business(1).Effect(), 10));
    BK().BuyablesLevelList[4] = BigDouble::Zero;      // E4 = 1
    EXPECT_TRUE(near(Business(1).Effect(), 10));
    BK().BuyablesLevelList[4] = BigDouble(6);         // E4 = 16^0.25 = 2
    EXPECT_TRUE(near(Business(1).Effect(), 20));
    BK().BuyablesLevelList[7] = BigDouble(1023);      // E7 = 1024^0.3 = 8, in E4 and in E1
    EXPECT_TRUE(near(Business(4).Effect(), 16));
    // 10 from its own deposit, 16 from E4 and 8 from E7. E7 thus counts twice, once directly and
    // once inside E4.
    EXPECT_TRUE(near(Business(1).Effect(), 1280));
    BK().BuyablesLevelList[5] = BigDouble(6);         // E5 = 2 × E7 = 16, so E4 = 2 × 16 × 8
    BK().BuyablesLevelList[3] = BigDouble(15.5);      // (2 × 15.5 + 1)^0.2 = 2
    // E4 is now 256, E5 is 16 and E7 is 8. The new deposit for business 3 does not appear, so E3
    // is no factor of E1.
    EXPECT_TRUE(near(Business(1).Effect(), 10.0 * 256 * 16 * 8));
    EXPECT_TRUE(near(Business(3).Effect(), 2.0 * 256 * 8));  // E5 only through E4

    BK().BuyablesLevelList = {{1, BigDouble::Parse("1E50")}};  // 1E10, above the 1E9 cap
    // Above the cap the effect becomes the square root of value times cap: √(1E10 × 1E9), about
    // 3.16E9.
    EXPECT_TRUE(near(Business(1).Effect(), std::sqrt(1e19)));
}

// Both deposits give a base of 10, which makes the outside factors easy to read off the results.
TEST_F(BankEntityTest, SharedFactorsOfTheEarlyBusinesses) {
    auto near = [](const BigDouble& v, double expected) { return std::abs(v.ToDouble() / expected - 1) < 1e-9; };
    BK().BuyablesLevelList = {{1, BigDouble(99999)}, {2, BigDouble(99999)}};
    Record().MG_MialStonList() = {0};
    Record().JX_MialStonList() = {9};
    // 250 is the base of 10 times 25. That factor is gone below once the MG milestones are
    // cleared, although JX milestone 9 is still in the list.
    EXPECT_TRUE(near(Business(1).Effect(), 250));
    Record().MG_MialStonList().clear();
    // Priest skill 10 is 2 at 1500 priests: a factor for business 1, an exponent for business 2.
    Record().JX_upgList() = {10};
    Player().Get<JXEntity>(Layer::JX).points = BigDouble(1500);
    EXPECT_TRUE(near(Business(1).Effect(), 20));
    // As an exponent the same 2 turns 10 into 10² = 100, where business 1 got 10 × 2 = 20.
    EXPECT_TRUE(near(Business(2).Effect(), 100));
}

TEST_F(BankEntityTest, GenerationBusinessesMultiplyPointGeneration) {
    const BigDouble before = Player().PointGen();
    BK().BuyablesLevelList = {{1, BigDouble(99999)}, {3, BigDouble(15.5)}};
    // Deposits 1 and 3 give 10 and 2, so generation grows by 20. Dividing by the earlier value
    // removes whatever else contributes to it.
    EXPECT_NEAR((Player().PointGen() / before).ToDouble(), 20.0, 1e-9);
    EXPECT_EQ(BK().MainDisplay(), "能量点产量的总加成为: <color=#57BE85>20</color>倍。");
}

}  // namespace
}  // namespace idletree
