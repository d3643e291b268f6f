#pragma once
// Placeholder items with a price, to test a layer's purchases apart from its real items.
#include "core/NeutralItems.h"

namespace idletree::test {

class PricedUpgrade : public NeutralUpgrade {
public:
    explicit PricedUpgrade(BigDouble cost, bool unlocked = false) : cost_(cost), unlocked_(unlocked) {}

protected:
    BigDouble GetCost() override { return cost_; }
    bool GetUnl() override { return unlocked_; }

private:
    BigDouble cost_;
    bool unlocked_;
};

class PricedMilestone : public NeutralMilestone {
public:
    explicit PricedMilestone(BigDouble requirement) : requirement_(requirement) {}

protected:
    BigDouble GetRequirementDesc() override { return requirement_; }

private:
    BigDouble requirement_;
};

}  // namespace idletree::test
