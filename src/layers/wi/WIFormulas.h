#pragma once
// What the dragon layer's item files share: the layer itself, the soft caps of the upgrades and
// the upgrades' part of the class table.
#include "core/BigDouble.h"
#include "core/GlobalCtr.h"
#include "core/ItemCatalog.h"
#include "core/PlayerEntity.h"
#include "layers/wi/WIEntity.h"

namespace idletree::wi {

inline WIEntity& Wi() { return GlobalCtr::I().Player->Get<WIEntity>(Layer::WI); }

// From the threshold on, the value grows by the n-th root of (value × multiplier). With the
// multiplier at threshold^(n-1) the step is continuous at the threshold.
inline BigDouble RootCap(const BigDouble& v, const BigDouble& threshold, const BigDouble& multiplier, int n) {
    if (!(v >= threshold)) return v;
    const BigDouble x = v * multiplier;
    if (n == 2) return x.Sqrt();
    if (n == 3) return x.Cbrt();
    return x.Pow(1.0 / n);
}

}  // namespace idletree::wi

namespace idletree {

// The forty upgrades' entries of the class table (WIUpgrades.cpp).
const ItemFactoryTable& WIUpgradeFactories();

}  // namespace idletree
