#pragma once
// The runtime controller: energy points, the cached point generation, the ad-boost flags and the
// layer registry.
#include <memory>
#include <vector>

#include "core/BigDouble.h"
#include "core/EvalScope.h"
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
    // ConstantPointGen for formulas: it changes inside a carried evaluation, so the read is
    // marked for EvalCarry.
    BigDouble PointRate() const {
        EvalScope::NoteVolatile(Volatile::Rate);
        return ConstantPointGen;
    }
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

    // ---- hirelings ----------------------------------------------------------------------------
    // The record keeps one entry per hireling, in hiring order: the summed starting damage per
    // second of hirelings 0..i.

    // The cost of hiring hireling `index`, in energy points; defined for 0 <= index <= the number
    // hired. Any other index is not a hireling one could hire next and costs NaN (nothing is more
    // than NaN, so it can never be paid).
    double GetGyCost(int index);
    // Appends the next hireling's entry: 5 for the first, else the last plus its own damage.
    void CreatNewGy();
    // The starting damage per second a hireling at `index` brings: its cost / 20.
    double GetGYStartDpsByCount(int index);
    // Hireling `index`'s own damage per second (the next one's when it is not hired yet).
    BigDouble GetGuyongItemDps(int index);
    BigDouble GetAllGuyongDps() const { return BigDouble::One; }
    // Seconds between hits with an attack-speed buff.
    float GetGuyongDpsCycle(float buff) const { return 1.0f / (buff + 1.0f); }
    // The factor that grows the costs: index x 30 up to 10, then a wave around 600.
    static double GyUnlockTime(int index);

    // The record's list (an empty one before the record is loaded).
    std::vector<double>& GuyongStartArrItemsDps();
    void SetGuyongStartArrItemsDps(std::vector<double> list);
    int HaveGuyongItemNum();
    int GuyongItemMax() const { return 1; }

private:
    std::vector<double> m_noGuyong;  // stands in for the record's list before it is loaded
};

}  // namespace idletree
