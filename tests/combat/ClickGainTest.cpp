// The click-level cost curve: the ratio's two pieces, the closed-form sum against the level by
// level sum, the branches of SumCost and the greedy MaxCost.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "combat/ClickGain.h"
#include "core/BigDouble.h"
#include "core/ProcessState.h"

namespace idletree {
namespace {

class ClickGainTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProcessState();
        g = &ClickGain::I();
    }
    void TearDown() override { ResetProcessState(); }

    ClickGain* g = nullptr;

    // Level by level, in doubles.
    double Brute(int now, int target) {
        double sum = 0;
        for (int l = now + 1; l <= target; ++l) sum += g->Cost(l);
        return sum;
    }
};

TEST_F(ClickGainTest, RatioIsTheLevelUpTo100ThenASine) {
    EXPECT_EQ(g->start, 1.0);
    EXPECT_EQ(g->p, 0.1);
    struct Case {
        int level;
        double ratio;
    };
    for (const Case& c : {Case{1, 1}, Case{50, 50}, Case{100, 100}, Case{150, 150}, Case{200, 200},
                          Case{250, 150}, Case{300, 100}}) {
        EXPECT_NEAR(g->CostRevenueRatio(c.level), c.ratio, 1e-9) << c.level;
    }
    // Not truncated to whole hundredths: 101 sits just above the ratio's floor.
    EXPECT_NEAR(g->CostRevenueRatio(101), std::sin(-0.49 * std::numbers::pi) * 50 + 150, 1e-12);
    EXPECT_GT(g->CostRevenueRatio(101), 100.0);

    EXPECT_EQ(g->Revenue(1), 1.0);
    EXPECT_EQ(g->Revenue(10), 91.0);
    EXPECT_EQ(g->Cost(10), 910.0);
    // A level whose square does not fit an int.
    EXPECT_EQ(g->Revenue(100000), 1.0 + 1e10 - 1e5);
}

TEST_F(ClickGainTest, ClosedFormSumMatchesTheLevelByLevelSum) {
    for (int n : {0, 1, 2, 3, 10, 99, 100}) {
        EXPECT_EQ(g->SumOfCubesMinusSquaresPlusX(n).ToDouble(), Brute(0, n)) << n;
    }
    // The formula's own polynomial beyond 100, past where an int would overflow.
    for (int n : {300, 1000, 60000}) {
        double sum = 0;
        for (int k = 1; k <= n; ++k) {
            const double x = k;
            sum += x * x * x - x * x + x;
        }
        EXPECT_NEAR(g->SumOfCubesMinusSquaresPlusX(n).ToDouble() / sum, 1.0, 1e-12) << n;
    }
    EXPECT_EQ(g->SumOf1by100(3, 10).ToDouble(), Brute(3, 10));
}

TEST_F(ClickGainTest, SumCostTakesTheBranchOfItsRange) {
    // Exact while the whole range is within 99 levels past 100.
    for (auto [now, target] : {std::pair{0, 50}, std::pair{40, 100}, std::pair{90, 150},
                               std::pair{100, 150}, std::pair{120, 219}}) {
        EXPECT_NEAR(g->SumCost(now, target).ToDouble() / Brute(now, target), 1.0, 1e-12) << now << "-" << target;
    }
    EXPECT_EQ(g->SumCost(120, 219), g->SumOfInv100(120, 219));
    // Integrated beyond.
    EXPECT_EQ(g->SumCost(100, 500).ToDouble(), g->Integral(100, 500, 400));
    EXPECT_NEAR(g->SumCost(50, 400).ToDouble(),
                g->SumOf1by100(50, 100).ToDouble() + g->Integral(100, 400, 300), 1e-6);
    // The trapezoids land close to the level-by-level sum.
    EXPECT_NEAR(g->SumCost(100, 500).ToDouble() / Brute(100, 500), 1.0, 0.01);

    EXPECT_EQ(g->SumOfInv100(10, 10), BigDouble::Zero);
    EXPECT_EQ(g->SumOfInv100(10, 5), BigDouble::Zero);
    EXPECT_EQ(g->Integral(0, 10, 0), 0.0);
    // One trapezoid, over the polynomial with a constant 1 whatever start says.
    g->start = 5.0;
    const auto f = [](double x) { return (x * x - x + 1) * (std::sin((x - 150) / 100 * std::numbers::pi) * 50 + 150); };
    EXPECT_DOUBLE_EQ(g->Integral(100, 102, 1), 2 * (f(100) + f(102)) / 2);
}

TEST_F(ClickGainTest, MaxCostBuysWholeLevelsWhileTheGoldLasts) {
    // Levels 1..3 cost 1, 6 and 21.
    struct Case {
        double gold;
        int now;
        int levels;
        double cost;
    };
    for (const Case& c : {Case{0, 0, 0, 0}, Case{0.5, 0, 0, 0}, Case{1, 0, 1, 1}, Case{27, 0, 2, 7},
                          Case{28, 0, 3, 28}, Case{5, 1, 0, 0}, Case{6, 1, 1, 6}}) {
        const auto [levels, cost] = g->MaxCost(BigDouble(c.gold), c.now);
        EXPECT_EQ(levels, c.levels) << c.gold << "@" << c.now;
        EXPECT_EQ(cost, BigDouble(c.cost)) << c.gold << "@" << c.now;
    }
}

TEST_F(ClickGainTest, MaxCostStopsAtAMillionLevels) {
    for (const BigDouble& gold : {BigDouble::PositiveInfinity, BigDouble::NaN}) {
        const auto [levels, cost] = g->MaxCost(gold, 0);
        EXPECT_EQ(levels, 1000000);
        EXPECT_TRUE(cost.IsFinite());
        EXPECT_GT(cost, BigDouble(1e19));
    }
    // Nothing lies past the last level.
    const auto [levels, cost] = g->MaxCost(BigDouble::PositiveInfinity, std::numeric_limits<int>::max() - 2);
    EXPECT_EQ(levels, 2);
    EXPECT_TRUE(cost.IsFinite());
}

}  // namespace
}  // namespace idletree
