#pragma once
// The simulator's player: every half second of game time it looks at the game and does what a
// player could, through the same operations the screens call: it keeps the auto-attack and the
// boss fights on, hires, buys from the side panels and the layer panels in a fixed order, resets
// a layer when the strategy's rule says it pays, and enters and leaves challenges.
#include <array>

#include "app/sim/SimRule.h"
#include "core/Layer.h"

namespace idletree {

class GameUIForm;

class SimBot {
public:
    explicit SimBot(SimStrategy strategy) : m_strategy(strategy) {}

    // One decision at game time `now` (seconds since the run began).
    void Step(GameUIForm& mainScreen, double now);

    int Resets() const { return m_resets; }
    int Purchases() const { return m_purchases; }

private:
    void KeepCombatOn(GameUIForm& mainScreen);
    void Hire(GameUIForm& mainScreen);
    void BuyFromSidePanels(GameUIForm& mainScreen);
    void BuyFromLayerPanel(Layer layer);
    // At most one reset a decision, the highest layer first: a higher reset clears the lower ones.
    void ResetIfItPays(double now);
    void PlayChallenges(double now);

    SimStrategy m_strategy;
    std::array<double, LayerCount> m_lastReset{};
    double m_lastAnyReset = 0.0;
    double m_challengeSince = 0.0;
    int m_resets = 0;
    int m_purchases = 0;
};

}  // namespace idletree
