#pragma once
// The cost curve of click levels: cubic up to level 100, then the revenue times a ratio that
// swings on a sine between 100 and 200. A calculator for balancing; no screen uses it.
#include <utility>

#include "core/BigDouble.h"
#include "core/SingleInstance.h"

namespace idletree {

class ClickGain : public SingleInstance<ClickGain> {
public:
    double start = 1.0;
    double p = 0.1;  // kept for tuning; no rule reads it

    // L up to 100: L; above: sin((L - 150) / 100 * pi) * 50 + 150.
    double CostRevenueRatio(int level) const;
    // start + L^2 - L.
    double Revenue(int level) const;
    double Cost(int level) const;

    // Sum of k^3 - k^2 + k for k = 1..n: the summed cost of the first n levels while n <= 100.
    BigDouble SumOfCubesMinusSquaresPlusX(int n) const;
    // Cost of the levels now+1 .. target, by the closed form.
    BigDouble SumOf1by100(int now, int target) const;
    // Cost of the levels now+1 .. target, level by level (0 when target <= now).
    BigDouble SumOfInv100(int now, int target) const;
    // Trapezoid rule with n steps over (x^2 - x + 1) * (sin((x - 150) / 100 * pi) * 50 + 150);
    // 0 when n < 1.
    double Integral(double a, double b, int n) const;
    // Cost of the levels now+1 .. target, exact up to 99 levels past 100, integrated beyond.
    BigDouble SumCost(int now, int target) const;
    // How many levels after `now` the gold pays for, one by one, and what they cost together;
    // at most 1,000,000 levels.
    std::pair<int, BigDouble> MaxCost(const BigDouble& gold, int now) const;
};

}  // namespace idletree
