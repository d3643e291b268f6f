/*
 * Prices single click levels and sums the price of a range of them. SumCost splits a range at
 * level 100: a closed form below, then level-by-level addition for short stretches or integration
 * for long ones. MaxCost goes the other way, from gold to levels. The closed form and the
 * integrand have a start of 1 built in, while Cost reads the field, so changing start means
 * changing both formulas.
 */
#include "combat/ClickGain.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <numbers>

namespace idletree {

namespace {

// At 100 the sine is -1 and the ratio 100, so the curve meets the linear branch without a jump; at
// 200 it peaks at 200.
double SineRatio(double x) { return std::sin((x - 150.0) / 100.0 * std::numbers::pi) * 50.0 + 150.0; }

constexpr int kMaxCostLevels = 1000000;

}  // namespace

double ClickGain::CostRevenueRatio(int level) const {
    if (level <= 100) return static_cast<double>(level);
    return SineRatio(static_cast<double>(level));
}

double ClickGain::Revenue(int level) const {
    // In doubles: the square of a large level does not fit an int.
    const double l = static_cast<double>(level);
    return start + l * l - l;
}

double ClickGain::Cost(int level) const { return CostRevenueRatio(level) * Revenue(level); }

BigDouble ClickGain::SumOfCubesMinusSquaresPlusX(int n) const {
    // Every division here is exact (n(n+1) is even, n(n+1)(2n+1) a multiple of 6), so wider
    // arithmetic only removes the overflow an int would hit from n = 260 on.
    if (std::abs(static_cast<std::int64_t>(n)) <= 50000) {
        const std::int64_t m = n;
        const std::int64_t a = m * (m + 1);
        // At the 50000 limit a * (a / 2) is about 3.1e18, which still fits 64 bits. For n = 3: 6 -
        // 14 + 36 = 28, the sum of 1, 6 and 21.
        return BigDouble(static_cast<double>(a / 2 + (2 * m + 1) * a / (-6) + (a * (a / 2)) / 2));
    }
    const BigDouble m(n);
    const BigDouble a = m * (m + BigDouble::One);
    const BigDouble half = a / BigDouble(2);
    return half - (BigDouble(2) * m + BigDouble::One) * a / BigDouble(6) + half * half;
}

BigDouble ClickGain::SumOf1by100(int now, int target) const {
    return SumOfCubesMinusSquaresPlusX(target) - SumOfCubesMinusSquaresPlusX(now);
}

BigDouble ClickGain::SumOfInv100(int now, int target) const {
    BigDouble sum = BigDouble::Zero;
    // A 64-bit counter lets the loop end even when target is the largest int.
    for (std::int64_t level = static_cast<std::int64_t>(now) + 1; level <= target; ++level) {
        sum += BigDouble(Cost(static_cast<int>(level)));
    }
    return sum;
}

double ClickGain::Integral(double a, double b, int n) const {
    if (n < 1) return 0.0;
    const double w = (b - a) / n;
    const auto f = [](double x) { return (x * x - x + 1.0) * SineRatio(x); };
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        const double x = a + i * w;
        sum += w * (f(x) + f(x + w)) / 2.0;
    }
    return sum;
}

BigDouble ClickGain::SumCost(int now, int target) const {
    if (target <= 100) return SumOf1by100(now, target);
    const std::int64_t span = static_cast<std::int64_t>(target) - now;
    if (now >= 100) {
        if (span <= 99) return SumOfInv100(now, target);
        // One trapezoid per level; the result is an estimate, since both end levels count half.
        return BigDouble(Integral(now, target, static_cast<int>(span)));
    }
    // From 90 to 250, levels 91 to 100 come from the closed form and the other 150 from the
    // integral.
    const BigDouble low = SumOf1by100(now, 100);
    if (target - 100 <= 99) return low + SumOfInv100(100, target);
    return low + BigDouble(Integral(100, target, target - 100));
}

std::pair<int, BigDouble> ClickGain::MaxCost(const BigDouble& gold, int now) const {
    BigDouble sum = BigDouble::Zero;
    int count = 0;
    while (count < kMaxCostLevels) {
        const std::int64_t level = static_cast<std::int64_t>(now) + count + 1;
        if (level > std::numeric_limits<int>::max()) break;  // no level beyond the last int
        const BigDouble next = sum + BigDouble(Cost(static_cast<int>(level)));
        // A level is added only if paid in full, so gold below the first price returns zero levels
        // and zero cost.
        if (next > gold) break;
        sum = next;
        ++count;
    }
    return {count, sum};
}

}  // namespace idletree
