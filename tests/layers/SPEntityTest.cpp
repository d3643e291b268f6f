/*
 * Exercises the SP layer: gold buys spellcasters, spellcasters buy rebuyables, rebuyable 1
 * produces talismans (magic) over time, and talismans pay for spells 5 to 14. BuyablesLevelList
 * holds both kinds in one key range: a count for a rebuyable, the seconds left for a spell. Buy on
 * a spell therefore sets its timer, and Update runs it down while adding talismans. The level of
 * BD building 3, the spell research, decides which of spells 5 to 11 are offered and how strong
 * many of the effects are. A spell's Effect gives its strength even when it is not cast, so
 * whoever applies it has to check the timer.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "GameFixture.h"
#include "core/GlobalCtr.h"
#include "layers/bd/BDEntity.h"
#include "layers/sp/SPEntity.h"
#include "layers/tg/TGEntity.h"
#include "layers/wi/WIEntity.h"

namespace idletree {
namespace {

class SPEntityTest : public GameFixture {
protected:
    SPEntity& SP() { return L<SPEntity>(Layer::SP); }
};

TEST_F(SPEntityTest, NewGameConstants) {
    EXPECT_FALSE(SP().unl);
    EXPECT_EQ(SP().exponent, 0.02f);
    EXPECT_EQ(SP().type, 1);
    EXPECT_EQ(SP().Requires(), BigDouble::Parse("1E140"));
    EXPECT_EQ(SP().GainExp(), BigDouble::One);
    EXPECT_FALSE(SP().CanBuyMax());
    EXPECT_FALSE(SP().ResetsNothing());
    EXPECT_EQ(SP().ResourceName(), "咒师");
    EXPECT_EQ(SP().BaseResourceName(), "金币");
    EXPECT_EQ(SP().Microtabs(), "您拥有0符咒");
    EXPECT_EQ(SP().MainDisplay(), "");
}

TEST_F(SPEntityTest, StartDataLoadsTheRecordAndGivesEveryKeyALevel) {
    GlobalMgr& r = Record();
    r.SetSP_currentPoint("2");
    r.SetSP_MaxPoint("9");
    r.SetSP_TotalPoint("1E150");
    r.SetSP_Magic("75");
    r.SetSP_Unl(true);
    // Key 5 is a spell, so its value is a time in seconds and the fraction must survive loading.
    // The other twelve keys are filled in at zero.
    r.SP_Buyables() = {{1, "3"}, {5, "12.5"}};
    SP().StartData();

    EXPECT_EQ(SP().points, BigDouble(2));
    EXPECT_EQ(SP().best, BigDouble(9));
    EXPECT_EQ(SP().total, BigDouble::Parse("1E150"));
    EXPECT_EQ(SP().magic, BigDouble(75));
    EXPECT_TRUE(SP().unl);
    ASSERT_EQ(SP().BuyablesLevelList.size(), 14u);
    for (int k = 1; k <= 14; ++k) {
        const BigDouble want = k == 1 ? BigDouble(3) : k == 5 ? BigDouble(12.5) : BigDouble::Zero;
        EXPECT_EQ(SP().BuyablesLevelList.at(k), want) << k;
    }
    EXPECT_EQ(SP().Microtabs(), "您拥有75符咒");
}

TEST_F(SPEntityTest, ResetDataClearsLevelsTimersAndTalismans) {
    Record().SP_Buyables() = {{2, "4"}, {9, "30"}};
    Record().SetSP_Magic("100");
    Record().SetSP_currentPoint("8");
    SP().StartData();
    SP().ResetData();

    EXPECT_EQ(SP().points, BigDouble::Zero);
    EXPECT_EQ(SP().best, BigDouble::Zero);
    EXPECT_EQ(SP().total, BigDouble::Zero);
    EXPECT_EQ(SP().magic, BigDouble::Zero);
    // The 14 keys stay in place with zero values, so reading a level by key still works after a
    // reset.
    ASSERT_EQ(SP().BuyablesLevelList.size(), 14u);
    for (const auto& [k, level] : SP().BuyablesLevelList) EXPECT_EQ(level, BigDouble::Zero) << k;
}

TEST_F(SPEntityTest, ShownAfterSpellResearchUnlessALateChallengeRuns) {
    TGEntity& tg = L<TGEntity>(Layer::TG);
    EXPECT_FALSE(SP().LayerShown());
    L<BDEntity>(Layer::BD).BuyablesLevelList[3] = BigDouble(1);
    for (int chall = 0; chall <= 6; ++chall) {
        tg.SetNowChalls(chall);
        // Spell research is at 1 throughout, so the challenge number alone decides: 0 to 3 leave
        // the layer visible, 4 to 6 hide it.
        EXPECT_EQ(SP().LayerShown(), chall <= 3) << chall;
    }
}

TEST_F(SPEntityTest, GainMultTakesDragonResearchThreeOnlyAboveZero) {
    WIEntity& wi = L<WIEntity>(Layer::WI);
    // A new game: research 3 gives nothing yet, which must not block the first spellcaster.
    const BigDouble fresh = wi.BuyablesPool.at(3)->Effect();
    // A factor of zero would make the whole gain zero, so it has to be replaced by 1. The
    // expression accepts either starting value of research 3.
    EXPECT_EQ(SP().GainMult(), fresh > BigDouble::Zero ? fresh : BigDouble::One);

    wi.BuyablesLevelList[3] = BigDouble(1);
    wi.knowledge = BigDouble(9);
    EXPECT_EQ(SP().GainMult(), wi.BuyablesPool.at(3)->Effect());
    // The multiplier is 2^350, about 1E105. Comparing logarithms keeps the tolerance meaningful at
    // that size.
    EXPECT_NEAR(SP().GainMult().Log10(), 350 * std::log10(2.0), 1e-9);

    // Owning upgrade 20 multiplies its effect onto the research factor; it does not replace it.
    wi.ItemList->push_back(20);
    EXPECT_EQ(SP().GainMult(), wi.ItemPool.at(20)->Effect() * wi.BuyablesPool.at(3)->Effect());
}

TEST_F(SPEntityTest, FirstSpellcasterFromRequiredGoldInANewGame) {
    EntityBase& zf = Player().Get(Layer::ZF);
    // Just under the required 1E140: the attempt must neither pay a spellcaster nor take the gold.
    zf.points = BigDouble::Parse("9.99E139");
    Player().DoReset(Layer::SP, false);
    EXPECT_EQ(SP().points, BigDouble::Zero);
    EXPECT_EQ(zf.points, BigDouble::Parse("9.99E139"));

    zf.points = BigDouble::Parse("1E140");
    GlobalCtr::I().SetNumber(BigDouble(500));
    Player().DoReset(Layer::SP, false);
    EXPECT_EQ(SP().points, BigDouble::One);
    EXPECT_TRUE(SP().unl);
    EXPECT_EQ(zf.points, BigDouble::Zero);
    EXPECT_EQ(GlobalCtr::I().Number(), BigDouble::Zero);

    // floor((gold / 1E140)^0.02), with the exponent in single precision: just under 10 here.
    zf.points = BigDouble::Parse("1E190");
    EXPECT_EQ(Player().GetResetGain(Layer::SP), BigDouble(9));
    zf.points = BigDouble::Parse("1E200");
    EXPECT_EQ(Player().GetResetGain(Layer::SP), BigDouble(15));
}

TEST_F(SPEntityTest, RebuyableOneCostsPowersOfPowers) {
    BuyablesBase& drawing = *SP().BuyablesPool.at(1);
    EXPECT_EQ(drawing.Cost(), BigDouble::One);
    EXPECT_FALSE(drawing.CanAfford());

    SP().points = BigDouble::One;
    ASSERT_TRUE(drawing.CanAfford());
    drawing.Buy();
    EXPECT_EQ(SP().points, BigDouble::Zero);
    EXPECT_EQ(SP().Level(1), BigDouble::One);
    // The cost at level n is 1.25^(2500n): 1 at level 0 and about 1.88E242 at level 1. That is why
    // a second level is out of reach in the automation test.
    EXPECT_NEAR(drawing.Cost().Log10(), 2500 * std::log10(1.25), 1e-9);
    EXPECT_NEAR(drawing.Cost().Mantissa(), 1.88, 0.01);

    // Production per second is the level squared, so level 1 yields 1 talisman in one second and
    // level 2 has an effect of 4.
    SP().Update(1.0f, 1.0f);
    EXPECT_EQ(SP().magic, BigDouble::One);
    SP().BuyablesLevelList[1] = BigDouble(2);
    EXPECT_NEAR(drawing.Cost().Log10(), 5000 * std::log10(1.25), 1e-9);
    EXPECT_EQ(drawing.Effect(), BigDouble(4));
}

TEST_F(SPEntityTest, HiddenRebuyablesKeepSpellsAtTheirBaseStrength) {
    for (int k = 2; k <= 4; ++k) EXPECT_FALSE(SP().BuyablesPool.at(k)->Unl()) << k;
    EXPECT_TRUE(SP().BuyablesPool.at(1)->Unl());
    // Rebuyable 2 sets the duration of ordinary spells: 40 seconds plus 5 per level. Its effect
    // applies while it is hidden, as do those of 3 and 4.
    EXPECT_EQ(SP().BuyablesPool.at(2)->Effect(), BigDouble(40));
    EXPECT_EQ(SP().BuyablesPool.at(3)->Effect(), BigDouble::One);
    EXPECT_EQ(SP().BuyablesPool.at(4)->Effect(), BigDouble::One);

    // Levels a save may still hold.
    SP().BuyablesLevelList[2] = BigDouble(1);
    SP().BuyablesLevelList[3] = BigDouble(1);
    SP().BuyablesLevelList[4] = BigDouble(4);
    SP().magic = BigDouble(9999);  // log100(10000) = 2
    EXPECT_EQ(SP().BuyablesPool.at(2)->Effect(), BigDouble(45));
    EXPECT_NEAR(SP().BuyablesPool.at(3)->Effect().ToDouble(), std::pow(2.0, 7.5), 1e-9);
    EXPECT_NEAR(SP().BuyablesPool.at(4)->Effect().ToDouble(), std::sqrt(12.0) / 20 + 1, 1e-12);
    // Without spell research this spell is worth 1 by itself, so the 2^7.5 comes from rebuyable 3,
    // which strengthens spells.
    EXPECT_NEAR(SP().BuyablesPool.at(5)->Effect().ToDouble(), std::pow(2.0, 7.5), 1e-9);
}

TEST_F(SPEntityTest, SpellEffectsFollowSpellResearch) {
    // The middle number is the level written to BD building 3, and want is the resulting strength.
    // No spell is cast here, so alchemy does not raise the others.
    struct Case {
        int spell;
        int s;
        double want;
    };
    const Case cases[] = {
        {5, 0, 1.0},  {5, 1, 1e6},    {6, 1, 1e4},           {7, 0, 1.0},          {7, 2, 9.0},
        {8, 60, std::sqrt(2.0)},      {9, 0, 1.0},           {10, 60, std::sqrt(2.0)},
        {11, 5, std::pow(2.0, 0.1)},  {13, 0, 2.0},
    };
    BDEntity& bd = L<BDEntity>(Layer::BD);
    for (const Case& c : cases) {
        bd.BuyablesLevelList[3] = BigDouble(c.s);
        // Dividing by the expected value gives 1 and 1e6 the same relative precision.
        EXPECT_NEAR(SP().BuyablesPool.at(c.spell)->Effect().ToDouble() / c.want, 1.0, 1e-12)
            << "spell " << c.spell << " s " << c.s;
    }
}

TEST_F(SPEntityTest, SpellsAreOfferedBySpellResearch) {
    BDEntity& bd = L<BDEntity>(Layer::BD);
    for (int s = 0; s <= 8; ++s) {
        bd.BuyablesLevelList[3] = BigDouble(s);
        EXPECT_TRUE(SP().BuyablesPool.at(5)->Unl());
        // Spell 6 needs research level 2 and the requirement grows by one per spell, up to level 7
        // for spell 11. Spells 12 to 14 stay hidden at these levels.
        for (int k = 6; k <= 11; ++k) EXPECT_EQ(SP().BuyablesPool.at(k)->Unl(), s >= k - 4) << k << " s " << s;
        for (int k = 12; k <= 14; ++k) EXPECT_FALSE(SP().BuyablesPool.at(k)->Unl()) << k;
    }
}

TEST_F(SPEntityTest, CastingSpendsTalismansAndBlocksARecastUntilTheTimeIsUp) {
    BuyablesBase& spell = *SP().BuyablesPool.at(5);
    SP().magic = BigDouble(59);
    EXPECT_FALSE(spell.CanAfford());
    SP().magic = BigDouble(60);
    ASSERT_TRUE(spell.CanAfford());
    spell.Buy();
    EXPECT_EQ(SP().magic, BigDouble::Zero);
    EXPECT_EQ(SP().Level(5), BigDouble(40));

    // Talismans are sufficient again, so the refusal below comes from the 40 seconds still
    // running.
    SP().magic = BigDouble(60);
    EXPECT_FALSE(spell.CanAfford());
    // Timers run on the first argument; the second is 0 here. 40 - 39.5 leaves half a second,
    // which still blocks a recast, and the next full second is cut off at zero.
    SP().Update(39.5f, 0.0f);
    EXPECT_EQ(SP().Level(5), BigDouble(0.5));
    EXPECT_FALSE(spell.CanAfford());
    SP().Update(1.0f, 0.0f);
    EXPECT_EQ(SP().Level(5), BigDouble::Zero);  // never below 0
    EXPECT_TRUE(spell.CanAfford());
}

TEST_F(SPEntityTest, SpellDurations) {
    BuyablesBase& alchemy = *SP().BuyablesPool.at(11);
    // Enough talismans for the four casts, so that only the durations are under test. Alchemy
    // lasts 1.5 × 40 = 60 seconds.
    SP().magic = BigDouble(1000000);
    alchemy.Buy();
    EXPECT_EQ(SP().Level(11), BigDouble(60));
    for (int k = 12; k <= 14; ++k) {
        // Three levels would extend an ordinary spell to 40 + 3 × 5 = 55 seconds, while spells 12
        // to 14 keep a flat 60.
        SP().BuyablesLevelList[2] = BigDouble(3);  // the late spells ignore the extension
        SP().BuyablesPool.at(k)->Buy();
        EXPECT_EQ(SP().Level(k), BigDouble(60)) << k;
    }
}

TEST_F(SPEntityTest, AlchemyRaisesTheOtherSpellsAndStrengtheningSquaresIt) {
    L<BDEntity>(Layer::BD).BuyablesLevelList[3] = BigDouble(5);
    BuyablesBase& gold = *SP().BuyablesPool.at(5);
    // At research level 5 the spell's strength is (99 × 5 + 1)^3 = 496^3. Alchemy then raises it
    // to the power 2^0.1, and strengthening turns that exponent into 2^0.2.
    EXPECT_NEAR(gold.Effect().Log10(), 3 * std::log10(496.0), 1e-9);

    SP().BuyablesLevelList[11] = BigDouble(10);
    EXPECT_NEAR(gold.Effect().Log10(), 3 * std::log10(496.0) * std::pow(2.0, 0.1), 1e-9);
    SP().BuyablesLevelList[13] = BigDouble(10);
    EXPECT_NEAR(SP().BuyablesPool.at(11)->Effect().ToDouble(), std::pow(2.0, 0.2), 1e-12);
    EXPECT_NEAR(gold.Effect().Log10(), 3 * std::log10(496.0) * std::pow(2.0, 0.2), 1e-9);
}

TEST_F(SPEntityTest, LayerEffectIsRaisedByTheMageSpell) {
    EXPECT_EQ(SP().Effect(), BigDouble::One);
    SP().points = BigDouble(32);
    EXPECT_EQ(SP().Effect(), BigDouble(3));

    L<BDEntity>(Layer::BD).BuyablesLevelList[3] = BigDouble(60);
    EXPECT_EQ(SP().Effect(), BigDouble(3));  // the spell counts only while cast
    // A timer above zero is enough, whatever its length: the layer effect of 3 is raised to the
    // spell's strength, the square root of 2.
    SP().BuyablesLevelList[10] = BigDouble(1);
    EXPECT_NEAR(SP().Effect().ToDouble(), std::pow(3.0, std::sqrt(2.0)), 1e-9);
}

TEST_F(SPEntityTest, GoldSpellMultipliesPointGenerationWhileCast) {
    L<BDEntity>(Layer::BD).BuyablesLevelList[3] = BigDouble(1);
    SP().points = BigDouble(32);
    // Measured after the spellcasters are set, so their own factor is in both readings and cancels
    // in the quotient.
    const BigDouble before = Player().PointGen();
    SP().BuyablesLevelList[5] = BigDouble(40);
    EXPECT_NEAR((Player().PointGen() / before).ToDouble(), 1e6, 1e-3);
}

TEST_F(SPEntityTest, LateSpellEffects) {
    // Regulation grows with the time left on spells 5 to 11: here T = 99.
    SP().BuyablesLevelList[5] = BigDouble(90);
    SP().BuyablesLevelList[11] = BigDouble(9);
    SP().BuyablesLevelList[12] = BigDouble(500);  // its own timer does not count
    const double v = std::pow((std::sqrt(99.0) + 250) * 2, 3.0) + 100;
    // The effect is near 1E1645, too large for a double, so its logarithm is compared. T is the
    // sum 90 + 9 of the timers of spells 5 and 11.
    EXPECT_NEAR(SP().BuyablesPool.at(12)->Effect().Log10(), 2 * 101 * std::log10(v), 1e-6);

    SP().magic = BigDouble(10);
    EXPECT_EQ(SP().BuyablesPool.at(14)->Effect(), BigDouble::Parse("1E25") + BigDouble::One);
}

TEST_F(SPEntityTest, UpdateProducesTalismansAndRunsDownTimers) {
    SP().BuyablesLevelList[1] = BigDouble(3);
    SP().BuyablesLevelList[7] = BigDouble(2);
    SP().BuyablesLevelList[14] = BigDouble(0.25);
    // The arguments differ so that using the wrong one shows: only the first, 0.5, counts.
    // Talismans grow by 3² × 0.5 = 4.5, spell 7 drops to 1.5, and the 0.25 seconds of spell 14
    // stop at zero.
    SP().Update(0.5f, 100.0f);
    EXPECT_EQ(SP().magic, BigDouble(4.5));
    EXPECT_EQ(SP().Level(7), BigDouble(1.5));
    EXPECT_EQ(SP().Level(14), BigDouble::Zero);
}

TEST_F(SPEntityTest, DragonUpgradeNinePaysTheResetGainEverySecond) {
    WIEntity& wi = L<WIEntity>(Layer::WI);
    EntityBase& zf = Player().Get(Layer::ZF);
    zf.points = BigDouble::Parse("1E200");  // a gain of 15 (research 3 neutral in a new game)
    ASSERT_EQ(SP().GainMult(), BigDouble::One);

    SP().unl = true;
    SP().Update(1.0f, 1.0f);
    EXPECT_EQ(SP().points, BigDouble::Zero);  // not owned yet

    wi.ItemList->push_back(9);
    SP().unl = false;
    SP().Update(1.0f, 1.0f);
    EXPECT_EQ(SP().points, BigDouble::Zero);  // the layer not reached yet

    SP().unl = true;
    // The gain of 15 a second is paid for half a second, giving 7.5. Both the upgrade and an
    // unlocked layer are required, and the payment raises best and total as well as points.
    SP().Update(0.5f, 1.0f);
    EXPECT_EQ(SP().points, BigDouble(7.5));
    EXPECT_EQ(SP().best, BigDouble(7.5));
    EXPECT_EQ(SP().total, BigDouble(7.5));
    EXPECT_EQ(zf.points, BigDouble::Parse("1E200"));  // no reset

    // Below the required 1E140 the reset gain is zero, so the passive income stops without taking
    // back what was paid.
    zf.points = BigDouble::Parse("9E139");
    SP().Update(1.0f, 1.0f);
    EXPECT_EQ(SP().points, BigDouble(7.5));
}

TEST_F(SPEntityTest, AutomationBuysRebuyablesOnlyAndKeepsRunningWhileHidden) {
    SP().points = BigDouble(1);
    SP().magic = BigDouble(1000);
    SP().AutoMate();
    EXPECT_EQ(SP().Level(1), BigDouble::Zero);  // switch off

    Permanent().SetAutoSpellRebuyables(true);
    L<BDEntity>(Layer::BD).BuyablesLevelList[3] = BigDouble(1);
    L<TGEntity>(Layer::TG).SetNowChalls(5);
    ASSERT_FALSE(SP().LayerShown());
    SP().BuyablesLevelList[6] = BigDouble(3);
    SP().Update(1.0f, 1.0f);
    // Runs after Update on purpose: the level bought here has not produced yet, so the talismans
    // can be expected to stay at exactly 1000. In the other order Update would add 1.
    SP().AutoMate();
    EXPECT_EQ(SP().Level(6), BigDouble(2));
    EXPECT_EQ(SP().Level(1), BigDouble::One);  // once per tick: level 2 is far out of reach
    EXPECT_EQ(SP().points, BigDouble::Zero);
    // A fresh ordinary cast would leave 40 on the timer. Spells with a longer duration are covered
    // by the unchanged talisman count below.
    for (int k = 5; k <= 14; ++k) EXPECT_NE(SP().Level(k), BigDouble(40)) << k;  // no spell cast
    EXPECT_EQ(SP().magic, BigDouble(1000));
}

TEST_F(SPEntityTest, ItemTexts) {
    auto display = [this](int k) { return SP().BuyablesPool.at(k)->Display(); };
    auto title = [this](int k) { return SP().BuyablesPool.at(k)->Title(); };
    EXPECT_EQ(display(1), "画符\n等级 0\n花费:1咒师.\n每秒产生 0 符咒。");
    EXPECT_EQ(display(2), "时间延长\n等级 0\n花费:1咒师.\n使法术持续时间增加 40 秒。");
    EXPECT_EQ(display(5), "点石成金术\n法术持续时间：40\n施法花费:60咒师.\n能量点产量变为 1 倍（基于【咒术专精】数量）。");
    EXPECT_EQ(title(6), "怪物掉落金币倍增术");
    EXPECT_EQ(display(6).substr(0, display(6).find('\n')), "怪我掉落金币倍增术");
    EXPECT_EQ(display(11),
              "炼金术\n法术持续时间(普通法术1.5倍的持续时间)：60\n施法花费:2500符咒.\n其他法术的效果变为^ 1（基于【咒术专精】"
              "数量）。");
    EXPECT_EQ(display(13), "强化术\n法术持续时间：60\n施法花费:40000符咒.\n将炼金术的效果变为* 2。");

    // A running timer changes the label from the full duration to the time left, and the number
    // shown then comes from BuyablesLevelList.
    SP().BuyablesLevelList[5] = BigDouble(12.5);
    SP().BuyablesLevelList[13] = BigDouble(7);
    EXPECT_EQ(display(5), "点石成金术\n法术剩余时间：12.5\n施法花费:60咒师.\n能量点产量变为 1 倍（基于【咒术专精】数量）。");
    EXPECT_EQ(display(13), "强化术\n法术剩余时间：7\n施法花费:40000符咒.\n将炼金术的效果变为* 2。");

    SP().points = BigDouble(32);
    EXPECT_EQ(SP().EffectDescription(), "使能量点获取量变为原来的3倍");
}

TEST_F(SPEntityTest, ActiveSpellsResumeAfterARestart) {
    SP().BuyablesLevelList[1] = BigDouble(2);
    // A spell saved with 33.5 seconds left comes back with the same time, so the time between
    // saving and loading does not run it down.
    SP().BuyablesLevelList[9] = BigDouble(33.5);
    SP().magic = BigDouble(7);
    SaveAndReload();
    EXPECT_EQ(SP().Level(1), BigDouble(2));
    EXPECT_EQ(SP().Level(9), BigDouble(33.5));
    EXPECT_EQ(SP().magic, BigDouble(7));
}

TEST_F(SPEntityTest, PaidInGold) {
    Player().Get(Layer::ZF).points = BigDouble::Parse("1E141");
    EXPECT_EQ(SP().BaseAmount(), BigDouble::Parse("1E141"));
}

}  // namespace
}  // namespace idletree
