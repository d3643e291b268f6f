/*
 * Checks the rule that decides whether a layer reset pays, and the strategy names. The decision
 * rests on its arguments alone, so no game is started. A table puts gains and waits at or beside
 * the thresholds, then amounts beyond a double and NaN gains are tried directly.
 */
#include <gtest/gtest.h>

#include "app/sim/SimRule.h"

namespace idletree {
namespace {

struct ResetCase {
    const char* what;
    SimStrategy strategy;
    bool staticLayer;
    double gain;
    double points;
    double sinceLast;
    bool expected;
};

TEST(SimRule, ResetPaysByStrategy) {
    // On a layer that is not static, greedy wants a gain equal to the points held and patient
    // three times them; after a wait of 120 or 600, a tenth or a half is enough. With 100 points
    // and a wait of 120, greedy takes 10 but not 9. A static layer does not weigh gain against
    // points.
    const ResetCase cases[] = {
        {"nothing to gain", SimStrategy::Greedy, false, 0, 0, 1e9, false},
        {"a fraction of a point is no gain", SimStrategy::Greedy, false, 0.5, 0, 1e9, false},
        {"first point, greedy", SimStrategy::Greedy, false, 1, 0, 0, true},
        {"first point, patient waits for three", SimStrategy::Patient, false, 2, 0, 0, false},
        {"first three points, patient", SimStrategy::Patient, false, 3, 0, 0, true},
        {"greedy doubles", SimStrategy::Greedy, false, 100, 100, 0, true},
        {"greedy below double", SimStrategy::Greedy, false, 99, 100, 0, false},
        {"patient needs three times", SimStrategy::Patient, false, 299, 100, 0, false},
        {"patient at three times", SimStrategy::Patient, false, 300, 100, 0, true},
        {"greedy stale layer takes a tenth", SimStrategy::Greedy, false, 10, 100, 120, true},
        {"greedy stale layer, less than a tenth", SimStrategy::Greedy, false, 9, 100, 120, false},
        {"greedy not stale yet", SimStrategy::Greedy, false, 10, 100, 119, false},
        {"patient stale layer takes half", SimStrategy::Patient, false, 50, 100, 600, true},
        {"patient stale, less than half", SimStrategy::Patient, false, 49, 100, 600, false},
        {"static layer, greedy resets when it can", SimStrategy::Greedy, true, 1, 1e6, 0, true},
        {"static layer, patient waits after its last reset", SimStrategy::Patient, true, 1, 1e6, 299, false},
        {"static layer, patient after the wait", SimStrategy::Patient, true, 1, 1e6, 300, true},
        {"static layer with no gain", SimStrategy::Greedy, true, 0, 5, 1e9, false},
    };
    for (const ResetCase& c : cases) {
        EXPECT_EQ(SimShouldReset(c.strategy, c.staticLayer, BigDouble(c.gain), BigDouble(c.points), c.sinceLast),
                  c.expected)
            << c.what;
    }
}

TEST(SimRule, HugeAndBrokenAmounts) {
    const BigDouble huge = BigDouble::Parse("1E5000");
    // 1E5000 is past a double's range, so the comparison must stay in BigDouble: twice the points
    // satisfies greedy but not patient.
    EXPECT_TRUE(SimShouldReset(SimStrategy::Greedy, false, huge * BigDouble(2), huge, 0));
    EXPECT_FALSE(SimShouldReset(SimStrategy::Patient, false, huge * BigDouble(2), huge, 0));
    // A gain that is not a number never triggers a reset.
    EXPECT_FALSE(SimShouldReset(SimStrategy::Greedy, true, BigDouble::NaN, BigDouble::Zero, 1e9));
    // With no points and a long wait a gain of 1 would pass, so only the NaN blocks this.
    EXPECT_FALSE(SimShouldReset(SimStrategy::Greedy, false, BigDouble::NaN, BigDouble::Zero, 1e9));
}

TEST(SimRule, StrategyNames) {
    EXPECT_EQ(SimStrategyFromName("greedy"), SimStrategy::Greedy);
    EXPECT_EQ(SimStrategyFromName("patient"), SimStrategy::Patient);
    // Case matters, and an unknown name gives an empty optional.
    EXPECT_FALSE(SimStrategyFromName("Greedy").has_value());
    EXPECT_EQ(SimStrategyName(SimStrategy::Patient), "patient");
}

}  // namespace
}  // namespace idletree
