#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <memory>
#include <ostream>
#include <vector>

#include "GameFixture.h"
#include "core/NeutralItems.h"
#include "core/NumberText.h"
#include "layers/bd/BDEntity.h"
#include "layers/wi/WIEntity.h"

namespace idletree {
namespace {

class WIUpgradesTest : public GameFixture {
protected:
    WIEntity& WI() { return L<WIEntity>(Layer::WI); }
    ZFItemInterface& U(int id) { return *WI().ItemPool.at(id); }
    double Lg(int id) { return U(id).Effect().Log10(); }
    void Own(std::vector<int> ids) { Record().WI_upgList() = std::move(ids); }
    void Blood(const char* k) { WI().knowledge = BigDouble::Parse(k); }
};

// A stand-in for another upgrade, with an effect the test picks.
class FixedEffect : public NeutralUpgrade {
public:
    explicit FixedEffect(BigDouble v) : v_(v) {}

protected:
    BigDouble ComputeEffect() override { return v_; }

private:
    BigDouble v_;
};

// Square-root caps in log10 space: above c, log v becomes (log v + log c) / 2.
double SqrtCapsLog(double lg, std::initializer_list<double> caps) {
    for (double c : caps)
        if (lg >= c) lg = (lg + c) / 2;
    return lg;
}

TEST_F(WIUpgradesTest, OfferedOnlyOnceTheLayerIsShownAndNeverThePlaceholders) {
    const std::vector<int> placeholders = {3, 11, 12, 13, 14, 15, 17, 22, 23, 25, 27, 28, 31, 32, 33, 37, 38, 39};
    ASSERT_EQ(WI().ItemPool.size(), 40u);
    for (int id = 1; id <= 40; ++id) EXPECT_FALSE(U(id).Unl()) << id;
    WI().unl = true;
    for (int id = 1; id <= 40; ++id) {
        const bool placeholder = std::find(placeholders.begin(), placeholders.end(), id) != placeholders.end();
        EXPECT_EQ(U(id).Unl(), !placeholder) << id;
    }
    EXPECT_EQ(U(16).Cost(), BigDouble::Parse("1E25"));
    EXPECT_EQ(U(26).Cost(), BigDouble::Parse("1E116"));
    EXPECT_EQ(U(27).Cost(), BigDouble::Zero);
    EXPECT_EQ(U(40).Cost(), BigDouble(21));
    EXPECT_EQ(U(22).Desc(), "占位符.");
    EXPECT_EQ(U(7).Desc(), "龙血会提升“能量点业务”“金币业务”“时间业务”的效果");
}

TEST_F(WIUpgradesTest, BuyingSpendsDragonsAndLeavesTheTamingCountersAlone) {
    WI().points = BigDouble(30);
    WI().bought = BigDouble(2);
    WI().spent = BigDouble(9);
    WI().BuyUpg(40);  // no prerequisite is asked for
    WI().BuyUpg(36);
    EXPECT_EQ(Record().WI_upgList(), (std::vector<int>{40}));
    EXPECT_EQ(WI().points, BigDouble(9));
    EXPECT_EQ(WI().bought, BigDouble(2));
    EXPECT_EQ(WI().spent, BigDouble(9));
    EXPECT_EQ(WI().knowledge, BigDouble::Zero);
}

TEST_F(WIUpgradesTest, NewLayerEffects) {
    for (int id : {1, 2, 6, 7, 3, 15, 5, 30}) EXPECT_EQ(U(id).Effect(), BigDouble::One) << id;
    for (int id : {4, 8, 9, 10, 11, 19, 21, 36, 40}) EXPECT_EQ(U(id).Effect(), BigDouble::Zero) << id;
    // no blood: no gain either way (the logarithm of 0 would make it minus infinity)
    EXPECT_EQ(U(20).Effect(), BigDouble::One);
    EXPECT_EQ(U(35).Effect(), BigDouble::One);
}

// Effects as log10, for the upgrades read from blood, dragons, spellcasters and temple research 7.
struct EffectCase {
    int id;
    BigDouble knowledge;
    double b7;
    bool u40;
    double log10Effect;
};

// A stable listing for the test registry (pointer and padding bytes are not).
void PrintTo(const EffectCase& c, std::ostream* os) { *os << "upgrade " << c.id << " at " << c.knowledge.ToString("E"); }

BigDouble Pow10(double e) { return BigDouble(10).Pow(e); }

class WIUpgradeEffectTest : public WIUpgradesTest, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(WIUpgradeEffectTest, Effect) {
    const EffectCase& c = GetParam();
    WI().knowledge = c.knowledge;
    L<BDEntity>(Layer::BD).BuyablesLevelList[7] = BigDouble(c.b7);
    if (c.u40) Own({40});
    EXPECT_NEAR(Lg(c.id), c.log10Effect, 1e-9 * std::max(1.0, std::fabs(c.log10Effect))) << NumberText(U(c.id).Effect());
}

INSTANTIATE_TEST_SUITE_P(
    Table, WIUpgradeEffectTest,
    ::testing::Values(
        // K^2.25 + 1 under square-root caps: 1E400 → 240 → 200, below 1E240.
        EffectCase{1, Pow10(177.77777777777777), 0, false, SqrtCapsLog(400, {80, 160, 240, 320})},
        EffectCase{1, BigDouble::Parse("1E40"), 0, false, SqrtCapsLog(90, {80, 160, 240, 320})},
        EffectCase{2, BigDouble::Parse("1E200"), 0, false, SqrtCapsLog(50, {10, 20, 30, 40})},
        EffectCase{2, BigDouble::Parse("81"), 0, false, std::log10(4.0)},
        EffectCase{6, Pow10(44.444444444444444), 0, false, SqrtCapsLog(100, {15, 30, 45, 60})},
        EffectCase{7, Pow10(88.888888888888889), 0, false, SqrtCapsLog(200, {25, 50, 75, 100})},
        // sqrt(B7) / 5 + 1 and B7 + 1
        EffectCase{5, BigDouble::Parse("0"), 25, false, std::log10(2.0)},
        EffectCase{30, BigDouble::Parse("0"), 4, false, std::log10(5.0)},
        // (K^0.08 × log_(K+1)(1E10))^0.85: 1E7^0.85, then caps 600 and 3600
        EffectCase{16, BigDouble::Parse("1E100"), 0, false, std::log10(std::sqrt(std::sqrt(std::pow(1e7, 0.85) * 600) * 3600))},
        EffectCase{16, BigDouble::Parse("9999999999"), 0, false, 0.85 * 0.08 * std::log10(9999999999.0)},
        // log100((K^0.25)^(K+1)) + 1, to the power 0.35 with upgrade 40
        EffectCase{20, BigDouble::Parse("99"), 0, false, std::log10(25 * std::log10(99.0) / 2 + 1)},
        EffectCase{20, BigDouble::Parse("99"), 0, true, 0.35 * std::log10(25 * std::log10(99.0) / 2 + 1)},
        // blood whose power is past the number range: (K + 1) · 0.25 · log10 K / 2 + 1 all the same
        EffectCase{20, BigDouble::Parse("1E174"), 0, false, std::log10(1e174 * 0.25 * 174 / 2 + 1)},
        EffectCase{20, BigDouble::Parse("1E30"), 0, true, 0.35 * std::log10(1e30 * 0.25 * 30 / 2 + 1)},
        // and where the power's own logarithm passes the doubles, and past the doubles' range,
        // where K + 1 is no double any more
        EffectCase{20, BigDouble::Parse("1E307"), 0, false, 307 + std::log10(0.125 * 307)},
        EffectCase{20, BigDouble::Parse("1.7E308"), 0, false, std::log10(1.7) + 308 + std::log10(0.125 * 308.2304489)},
        EffectCase{20, BigDouble::Parse("1E400"), 0, false, 400 + std::log10(0.125 * 400)},
        EffectCase{20, BigDouble::Parse("1E1000"), 0, true, 0.35 * (1000 + std::log10(0.125 * 1000))},
        // blood of 1 or less gains nothing, and loses nothing
        EffectCase{20, BigDouble::Parse("0.5"), 0, false, 0},
        EffectCase{20, BigDouble::Parse("1E-12"), 0, false, 0}),
    [](const ::testing::TestParamInfo<EffectCase>& info) {
        return "Upgrade" + std::to_string(info.param.id) + "_" + std::to_string(info.index);
    });

// Upgrade 18, step by step in log10 space: v = K^(0.01 · log2 K · log10 K · log_K 1E10).
double Upgrade18Log(double lgK, double exponentBoost) {
    double lg = 0.01 * lgK * (lgK / std::log10(2.0)) * lgK * (10 / lgK) * exponentBoost;
    const auto root = [&](double at, double mult, int n) {
        if (lg >= at) lg = (lg + mult) / n;
    };
    root(2000, 6000, 4);
    root(1500, 4500, 4);
    root(1200, 2400, 3);
    root(1000, 2000, 3);
    return SqrtCapsLog(lg, {800, 650, 500, 400, 300, 200, 150, 100});
}

TEST_F(WIUpgradesTest, UpgradeEighteenCapChain) {
    struct Case {
        const char* k;
        double lgK;
        double dragons;
        bool u40;
    };
    for (const Case& c : {Case{"1E10", 10, 0, false}, Case{"1E30", 30, 0, false}, Case{"1E50", 50, 0, false},
                          Case{"1E100", 100, 0, false}, Case{"1E300", 300, 0, false},
                          // with upgrade 40, v^(D^(min(D/10, 1.2) + 1) + 1)
                          Case{"1E10", 10, 5, true}, Case{"1E10", 10, 20, true}}) {
        SCOPED_TRACE(c.k);
        Blood(c.k);
        WI().points = BigDouble(c.dragons);
        Own(c.u40 ? std::vector<int>{40} : std::vector<int>{});
        const double boost = c.u40 ? std::pow(c.dragons, std::min(c.dragons / 10, 1.2) + 1) + 1 : 1;
        EXPECT_NEAR(Lg(18), Upgrade18Log(c.lgK, boost), 1e-6);
    }
    // Blood beyond the double range makes log_K(1E10) 0, as every big-number base does.
    Blood("1E1000");
    EXPECT_EQ(U(18).Effect(), BigDouble::One);
}

TEST_F(WIUpgradesTest, UpgradeThirtyFiveHalvesEachThresholdsExcess) {
    Player().Get(Layer::SP).points = BigDouble::Parse("1E700");
    EXPECT_NEAR(Lg(35), 400, 1e-9);  // ≥ 1E100 gives 1E400, below 1E600
    Own({40});
    EXPECT_NEAR(Lg(35), 4000, 1e-9);
    Own({});
    Player().Get(Layer::SP).points = BigDouble::Parse("1E3000");
    EXPECT_NEAR(Lg(35), SqrtCapsLog(3000, {100, 600, 1100, 1600, 2100, 2600}), 1e-9);
}

TEST_F(WIUpgradesTest, UpgradeTwentyFourFromBloodBase) {
    // b = (K^0.4)^(K + 1) = 10^4.4: log_b(1E100) + 1
    Blood("10");
    EXPECT_NEAR(U(24).Effect().ToDouble(), 100 / 4.4 + 1, 1e-9);
    Own({40});
    EXPECT_NEAR(U(24).Effect().ToDouble(), std::pow(100 / 4.4 + 1, 0.2), 1e-9);
    Own({});
    // Blood of 1 or less: a base of 1 or less, whose logarithm would make the factor infinite
    // (at 1), negative or not a number; such blood adds nothing.
    for (const char* k : {"1", "0.5", "0"}) {
        Blood(k);
        EXPECT_EQ(U(24).Effect(), BigDouble::One) << k;
    }
    // A base beyond the double range has logarithm 0.
    for (const char* k : {"1E5", "1E300", "1E5000"}) {
        Blood(k);
        EXPECT_EQ(U(24).Effect(), BigDouble::One) << k;
    }
}

TEST_F(WIUpgradesTest, UpgradeTwentyNineCapsJustAboveTenBillion) {
    // 24's effect picked so that 29 starts at v = X^0.2 + 1.
    struct Case {
        double v;
        double want;
    };
    for (const Case& c : {// 1.2E10 → sqrt(v × 120) ≈ 1.2E6 → sqrt(· × 100000)
                          Case{1.2e10, std::sqrt(std::sqrt(1.2e10 * 120) * 100000)},
                          // just below: only the last cap
                          Case{9e9, std::sqrt(9e9 * 100000)},
                          Case{5e4, 5e4},
                          // from 1E20: sqrt(v × 1E20), then the two below
                          Case{1e25, std::sqrt(std::sqrt(std::sqrt(1e25 * 1e20) * 120) * 100000)}}) {
        WI().ItemPool[24] = std::make_unique<FixedEffect>(BigDouble(c.v - 1).Pow(5.0));
        EXPECT_NEAR(U(29).Effect().ToDouble() / c.want, 1, 1e-9) << c.v;
    }
}

// Each of 24, 29 and 34 reads the one before it without that one's own factor.
TEST_F(WIUpgradesTest, UpgradesTwentyFourTwentyNineAndThirtyFourTogetherEvaluateFinitely) {
    Blood("10");
    WI().points = BigDouble(4);
    const double base24 = 100 / 4.4 + 1;
    const double plain29 = std::pow(base24, 0.2) + 1;
    Own({24, 29});
    EXPECT_NEAR(U(29).Effect().ToDouble(), plain29, 1e-9);
    EXPECT_NEAR(U(24).Effect().ToDouble(), base24 * plain29, 1e-9);

    Own({24, 29, 34});
    const double u34 = std::pow(plain29, 0.2) + 1;
    EXPECT_NEAR(U(34).Effect().ToDouble(), u34, 1e-9);
    EXPECT_NEAR(U(29).Effect().ToDouble(), plain29 * u34, 1e-9);
    EXPECT_NEAR(U(24).Effect().ToDouble(), base24 * plain29 * u34, 1e-9);
    EXPECT_TRUE(WI().Effect().IsFinite());
    EXPECT_EQ(U(29).EffectDisplay(), "x" + NumberText(U(29).Effect()));

    // The same with upgrade 40 and blood at the edge of the base's range.
    Own({40, 34, 29, 24});
    Blood("1.0000001");
    for (int id : {24, 29, 34}) EXPECT_TRUE(U(id).Effect().IsFinite()) << id;
}

TEST_F(WIUpgradesTest, EffectTexts) {
    Blood("81");
    EXPECT_EQ(U(2).EffectDisplay(), "x4");
    L<BDEntity>(Layer::BD).BuyablesLevelList[7] = BigDouble(25);
    EXPECT_EQ(U(5).EffectDisplay(), "^2");
    EXPECT_EQ(U(15).EffectDisplay(), "÷1");
    EXPECT_EQ(U(16).EffectDisplay(), "+" + NumberText(U(16).Effect()));
    EXPECT_EQ(U(18).EffectDisplay(), "÷" + NumberText(U(18).Effect()));
    EXPECT_EQ(U(4).EffectDisplay(), "");
    EXPECT_EQ(U(40).EffectDisplay(), "");
}

}  // namespace
}  // namespace idletree
