#pragma once
// The runtime controller: energy points, the cached point generation, the ad-boost flags and the
// layer registry.
#include <memory>

#include "core/BigDouble.h"
#include "core/PlayerEntity.h"
#include "core/SingleInstance.h"

namespace idletree {

class GlobalMgr;

class GlobalCtr : public SingleInstance<GlobalCtr> {
public:
    GlobalCtr();
    ~GlobalCtr();

    GlobalMgr* globalMgr = nullptr;  // taken from the data-manager pool at construction
    BigDouble firstGYDps = BigDouble(5);
    bool AdDouble = false;
    bool AdAutoZF = false;
    bool AdAutoEM = false;
    BigDouble ConstantPointGen = BigDouble::One;
    std::unique_ptr<PlayerEntity> Player;

    // Energy points. Setting clamps at 0 and broadcasts "MoneyChange".
    BigDouble Number() const;
    void SetNumber(const BigDouble& value);

    // The energy points timeLine seconds of point generation would earn.
    BigDouble GenMoney(int timeLine);

    // Gold for killing the current monster: the rule below on its full health.
    BigDouble GetMonsterGold();
    // Gold worth of a health value: ((health / 5)^0.5 x ZF GainMult)^ZF GainExp.
    BigDouble GetMonsterGold(const BigDouble& health);

    // Energy points per tap as the floating numbers and the ad box see it: always 1.
    BigDouble ClickAddNumber() const { return BigDouble::One; }
};

}  // namespace idletree
