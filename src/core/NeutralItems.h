/*
 * Each class answers the overrides of one item base with constants and keeps no state of its own,
 * so the answers do not depend on the order of calls or on the progress of the game. Costs, goals
 * and requirements are infinite, flags are false and texts are empty.
 */
#pragma once
// Placeholder items for layers whose formulas are not in the game yet: never offered, never
// affordable, effect neutral. Each layer replaces them with its real item classes.
#include <string>

#include "core/Items.h"

namespace idletree {

class NeutralUpgrade : public ZFItemInterface {
protected:
    std::string GetDesc() override { return {}; }
    BigDouble GetCost() override { return BigDouble::PositiveInfinity; }
    bool GetUnl() override { return false; }
    // One and not Zero: PlayerEntity::PointGen multiplies effects together, and a single Zero
    // factor would wipe out the whole product.
    BigDouble ComputeEffect() override { return BigDouble::One; }
    std::string GetEffectDisplay() override { return {}; }
};

class NeutralBuyable : public BuyablesBase {
public:
    // Does nothing even when called without asking GetCanAfford first, so nothing is spent here.
    void Buy() override {}

protected:
    std::string GetTitle() override { return {}; }
    BigDouble GetCost() override { return BigDouble::PositiveInfinity; }
    BigDouble ComputeEffect() override { return BigDouble::One; }
    std::string GetDisplay() override { return {}; }
    bool GetUnl() override { return false; }
    bool GetCanAfford() override { return false; }
};

class NeutralMilestone : public MillstonItemBase {
protected:
    BigDouble GetRequirementDesc() override { return BigDouble::PositiveInfinity; }
    bool GetDone() override { return false; }
    std::string GetEffectDesc() override { return {}; }
};

class NeutralChallenge : public ChallsBase {
protected:
    std::string GetTitle() override { return {}; }
    std::string GetDesc() override { return {}; }
    std::string GetReward() override { return {}; }
    BigDouble ComputeEffect() override { return BigDouble::One; }
    std::string GetEffectDisplay() override { return {}; }
    BigDouble GetGoal() override { return BigDouble::PositiveInfinity; }
    bool GetUnl() override { return false; }
};

}  // namespace idletree
