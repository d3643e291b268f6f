#pragma once
// The simulator's player: every half second of game time (every frame when frames are longer) it
// looks at the game and does what a
// player could, through the same operations the screens call: it keeps the auto-attack and the
// boss fights on, hires, buys from the side panels and the layer panels in a fixed order, resets
// a layer when the strategy's rule says it pays, and enters and leaves challenges. It leaves the
// bank businesses alone: every switch of one is a forced bank reset, and no rule says when one
// pays. Temple researches are switches too (starting one is a forced temple reset): it runs one
// at a time, the least advanced first, each for researchSeconds and until it has gained a level.
#include <array>

#include "app/sim/SimRule.h"
#include "core/BigDouble.h"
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
    void BuyFromLayerPanel(Layer layer, double now);
    void Research(double now);
    // At most one reset a decision, the highest layer first: a higher reset clears the lower ones.
    void ResetIfItPays(double now);
    void PlayChallenges(double now);

    SimStrategy m_strategy;
    std::array<double, LayerCount> m_lastReset{};
    double m_lastAnyReset = 0.0;
    double m_challengeSince = 0.0;
    double m_researchSince = 0.0;       // when the running research was started
    BigDouble m_researchStartLevel;     // its level then
    int m_resets = 0;
    int m_purchases = 0;
};

}  // namespace idletree
