#pragma once
// The simulator bot's decision rules, kept apart from the game so they can be read and tested on
// their own. Amounts are big numbers; times are game seconds.
#include <optional>
#include <string_view>

#include "core/BigDouble.h"

namespace idletree {

enum class SimStrategy { Greedy, Patient };

inline std::optional<SimStrategy> SimStrategyFromName(std::string_view name) {
    if (name == "greedy") return SimStrategy::Greedy;
    if (name == "patient") return SimStrategy::Patient;
    return std::nullopt;
}

inline std::string_view SimStrategyName(SimStrategy s) { return s == SimStrategy::Greedy ? "greedy" : "patient"; }

struct SimRuleSet {
    double gainFactor;         // a reset pays once the gain is this many times the points held
    double staleSeconds;       // a layer not reset for this long ...
    double staleGainFactor;    // ... resets for a smaller gain: this many times the points held
    double challengeStall;     // seconds without any reset before the bot tries a challenge
    double challengeGiveUp;    // seconds in a challenge before the bot leaves it unfinished
    double staticWaitSeconds;  // a static layer resets no sooner than this after its last reset
    double researchSeconds;    // a temple research runs at least this long, and until it gains a level
};

inline constexpr SimRuleSet SimRules(SimStrategy s) {
    return s == SimStrategy::Greedy ? SimRuleSet{1.0, 120.0, 0.1, 300.0, 600.0, 0.0, 600.0}
                                    : SimRuleSet{3.0, 600.0, 0.5, 1200.0, 1800.0, 300.0, 1800.0};
}

// Whether resetting a layer pays. A static layer (costs climb with each point) gains one point at a
// time: its gain is no reason to wait, so it resets whenever it can once staticWaitSeconds have
// passed since its last reset (the patient bot lets the layers below it grow); a normal layer resets once the gain reaches gainFactor times
// the points it holds (at least one point), or, when the layer has not been reset for staleSeconds,
// once the gain reaches staleGainFactor times the points, so a slow layer does not stall forever.
inline bool SimShouldReset(SimStrategy strategy, bool staticLayer, const BigDouble& gain, const BigDouble& points,
                           double secondsSinceLastReset) {
    if (gain.IsNaN() || !(gain >= BigDouble::One)) return false;
    const SimRuleSet r = SimRules(strategy);
    if (staticLayer) return secondsSinceLastReset >= r.staticWaitSeconds;
    const BigDouble held = BigDouble::Max(points, BigDouble::One);
    if (gain >= held * BigDouble(r.gainFactor)) return true;
    return secondsSinceLastReset >= r.staleSeconds && gain >= points * BigDouble(r.staleGainFactor);
}

}  // namespace idletree
