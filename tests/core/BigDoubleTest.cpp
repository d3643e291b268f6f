/*
 * Exercises a decimal number that holds a mantissa from 1 up to but not including 10 and a 64-bit
 * power of ten. Most tests are tables of computed and expected values, compared exactly, and the
 * random ones measure results against integers, doubles or long double logarithms. The checks rely
 * on one canonical form: zero is mantissa 0 with exponent 0, and an infinity is mantissa 1 or -1
 * with the limit exponent. Where equality could hide a difference, such as the sign of a zero, the
 * raw fields are compared instead. No test changes state that another one reads, so they can run
 * in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/BigDouble.h"

using namespace idletree;

namespace {

// An exponent equal to this marks an infinity, so finite values stay strictly between -kLimit and
// kLimit. Results at or below -kLimit become zero.
constexpr std::int64_t kLimit = BigDouble::ExpLimit;
const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Builds values that no double can hold, such as ME(1, 600). The mantissa is normalised on the way
// in, so m may lie outside the range from 1 to 10.
BigDouble ME(double m, std::int64_t e) { return BigDouble::FromMantissaExponent(m, e); }

// Same mantissa bits and exponent (NaN equal to NaN), for checking exact representations.
void ExpectFields(const BigDouble& x, double m, std::int64_t e, const char* what) {
    // NaN is unequal even to itself, so EXPECT_EQ would fail on it. The exponent of a NaN is not
    // compared, which is why the tables can give it as 0.
    if (std::isnan(m)) {
        EXPECT_TRUE(x.IsNaN()) << what;
        return;
    }
    EXPECT_EQ(x.Mantissa(), m) << what;
    // 0.0 == -0.0 holds, so the line above would accept a negative zero; comparing the sign bits
    // rejects it.
    EXPECT_FALSE(std::signbit(x.Mantissa()) != std::signbit(m)) << what;
    EXPECT_EQ(x.Exponent(), e) << what;
}

// Zero, the infinities and NaN are exempt, because the mantissa range binds just finite values
// other than zero.
void ExpectNormalised(const BigDouble& x) {
    if (!x.IsFinite() || x.Mantissa() == 0) return;
    EXPECT_GE(std::fabs(x.Mantissa()), 1.0) << ::testing::PrintToString(x);
    EXPECT_LT(std::fabs(x.Mantissa()), 10.0) << ::testing::PrintToString(x);
}

}  // namespace

TEST(BigDouble, ConstructionNormalises) {
    struct Case {
        BigDouble value;
        double mantissa;
        std::int64_t exponent;
        const char* what;
    };
    // The wanted mantissas are those of the value after conversion, not of the literal. 0.05f
    // widens to 0.05000000074505806, so its mantissa is 5.000000074505806 and not 5. The largest
    // int64 has more digits than a double holds and rounds to 9.223372036854776.
    const Case cases[] = {
        {BigDouble(0), 0.0, 0, "int 0"},
        {BigDouble(42), 4.2, 1, "int 42"},
        {BigDouble(-7), -7.0, 0, "negative int"},
        {BigDouble(1000000L), 1.0, 6, "long"},
        {BigDouble(123456789012LL), 1.23456789012, 11, "long long"},
        {BigDouble(4000000000u), 4.0, 9, "unsigned"},
        {BigDouble(std::numeric_limits<std::int64_t>::max()), 9.223372036854776, 18, "int64 max"},
        {BigDouble(0.05f), 5.000000074505806, -2, "float widened"},
        {BigDouble(1.35f), 1.3500000238418579, 0, "float widened"},
        {BigDouble(2.5e-6), 2.5, -6, "double"},
        {BigDouble(-0.0), 0.0, 0, "negative zero is plain zero"},
        {BigDouble(0.81), 8.1, -1, "short decimal mantissa, not the double next to it"},
        {BigDouble(5e29), 5.0, 29, "beyond the exact powers"},
        {BigDouble(1e-300), 1.0, -300, "tiny"},
        {BigDouble(DBL_MAX), 1.7976931348623157, 308, "largest double"},
        {BigDouble(5e-324), 4.9406564584124654, -324, "smallest subnormal"},
        {BigDouble(kNaN), kNaN, 0, "NaN"},
        {BigDouble(kInf), 1.0, kLimit, "infinity"},
        {BigDouble(-kInf), -1.0, kLimit, "negative infinity"},
    };
    for (const Case& c : cases) ExpectFields(c.value, c.mantissa, c.exponent, c.what);

    EXPECT_DOUBLE_EQ(BigDouble(0.05f).ToDouble(), 0.05000000074505806);
    // The shared values
    ExpectFields(BigDouble::Zero, 0.0, 0, "Zero");
    ExpectFields(BigDouble::One, 1.0, 0, "One");
    EXPECT_TRUE(BigDouble::NaN.IsNaN());
    EXPECT_TRUE(BigDouble::PositiveInfinity.IsPositiveInfinity());
    EXPECT_TRUE(BigDouble::NegativeInfinity.IsNegativeInfinity());
    EXPECT_EQ(BigDouble(), BigDouble::Zero);
}

// The limits apply to the exponent after normalising, not to the one passed in. 10 with kLimit - 1
// becomes 1 with kLimit, an infinity, while 9.5 with the same exponent stays finite. In the other
// direction, 0.5 with -kLimit + 1 becomes 5 with -kLimit, which is zero. With the smallest int64
// as exponent, adding the -300 from the mantissa would leave the integer range, so the sum has to
// be guarded.
TEST(BigDouble, FromMantissaExponentNormalisesAndSaturates) {
    struct Case {
        double m;
        std::int64_t e;
        double mantissa;
        std::int64_t exponent;
    };
    const Case cases[] = {
        {12.5, 3, 1.25, 4},
        {0.05, 0, 5.0, -2},
        {-250, 1, -2.5, 3},
        {0, 77, 0.0, 0},
        {9.5, kLimit - 1, 9.5, kLimit - 1},
        {10, kLimit - 1, 1.0, kLimit},  // normalising reaches the limit: infinity
        {5, kLimit, 1.0, kLimit},
        {-5, kLimit, -1.0, kLimit},
        {1e300, kLimit - 5, 1.0, kLimit},  // exponent sum overflows upward
        {0.5, -kLimit + 1, 0.0, 0},        // ... and downward
        {1e-300, std::numeric_limits<std::int64_t>::min(), 0.0, 0},
        {3, -kLimit, 0.0, 0},
        {kInf, 4, 1.0, kLimit},
        {kNaN, 4, kNaN, 0},
    };
    for (const Case& c : cases)
        ExpectFields(ME(c.m, c.e), c.mantissa, c.exponent, ("m=" + std::to_string(c.m) + " e=" + std::to_string(c.e)).c_str());
}

TEST(BigDouble, ToDoubleIsExactForShortDecimalsAndSaturates) {
    // Compared with EXPECT_EQ, so a result one bit away fails. The list mixes short decimals,
    // whole numbers, both ends of the double range and subnormals, where a scaling by powers of
    // ten most easily loses the last bit.
    const double exact[] = {2.5e-6, 110, 113, 201, 123456789, 0.81, 99999.996, 1234.5, 0.1, 0.3,
                            1e23, 5e29, 7.7e-200, 1e-300, DBL_MAX, -DBL_MAX, 5e-324, 1e-310, 0.0};
    for (double d : exact) EXPECT_EQ(BigDouble(d).ToDouble(), d) << d;

    // Every integer in this range, and decimals of up to 15 digits across the double range.
    for (int i = 1; i <= 200000; ++i) ASSERT_EQ(BigDouble(i).ToDouble(), i);
    // A fixed seed gives the same engine output on each run, so a failure can be repeated with the
    // same standard library.
    std::mt19937_64 gen(17);
    std::uniform_int_distribution<int> digitCount(1, 15);
    // With at most 15 digits the values stay between 1e-280 and 1e305, so each one is a normal,
    // finite double.
    std::uniform_int_distribution<int> exponent(-280, 290);
    for (int i = 0; i < 20000; ++i) {
        const int n = digitCount(gen);
        // The first digit is drawn from 1 to 9, which keeps the number from being zero and gives
        // it exactly n digits.
        long long digits = std::uniform_int_distribution<long long>(1, 9)(gen);
        for (int j = 1; j < n; ++j) digits = digits * 10 + std::uniform_int_distribution<int>(0, 9)(gen);
        // Going through text yields the double nearest to the decimal. Multiplying digits by a
        // power of ten could round twice and land on a neighbour, which need not have a short
        // decimal form.
        const double d = std::stod(std::to_string(digits) + "e" + std::to_string(exponent(gen)));
        ASSERT_EQ(BigDouble(d).ToDouble(), d) << d;
    }

    // Past the largest double the result is an infinity with the sign kept, and far below the
    // smallest subnormal it is zero. 1.7976931348623159e308 lies just above DBL_MAX, and 5e-324 is
    // the last value before zero.
    EXPECT_EQ(ME(1, 309).ToDouble(), kInf);
    EXPECT_EQ(ME(-5, 400).ToDouble(), -kInf);
    EXPECT_EQ(ME(1.7976931348623159, 308).ToDouble(), kInf);
    EXPECT_EQ(ME(1, -400).ToDouble(), 0.0);
    EXPECT_EQ(ME(5, -324).ToDouble(), 5e-324);
    EXPECT_EQ(BigDouble::PositiveInfinity.ToDouble(), kInf);
    EXPECT_TRUE(std::isnan(BigDouble::NaN.ToDouble()));
}

TEST(BigDouble, AnyDoubleNormalisesWithinAnUlp) {
    std::mt19937_64 gen(3);
    for (int i = 0; i < 200000; ++i) {
        // Random bits spread the values over all binary exponents, subnormals included, where a
        // uniform distribution would yield almost nothing but huge numbers.
        const double d = std::bit_cast<double>(gen());
        // About one pattern in 2048 has the exponent bits of an infinity or NaN, which have no
        // distance to measure.
        if (!std::isfinite(d)) continue;
        const BigDouble x(d);
        ExpectNormalised(x);
        const double back = x.ToDouble();
        // The allowance is twice the gap between |d| and the next double above it, so it scales
        // with d and shrinks to multiples of the smallest subnormal near zero.
        ASSERT_LE(std::fabs(back - d), 2 * (std::nextafter(std::fabs(d), kInf) - std::fabs(d))) << d;
    }
}

TEST(BigDouble, Arithmetic) {
    struct Case {
        BigDouble got;
        BigDouble want;
        const char* what;
    };
    // The two precision cases sit on either side of half a mantissa step. Doubles just above 5 are
    // about 8.9e-16 apart. Adding 5 to 5e16 adds 5e-16 to the mantissa, more than half a step, so
    // it moves up by one; adding it to 5e17 adds 5e-17 and changes nothing. The exponents of 5e18
    // are chosen because their sum, 1e19, is beyond an int64: unchecked addition would overflow
    // instead of saturating.
    const Case cases[] = {
        {BigDouble(3) * BigDouble(7), 21, "3 × 7"},
        {BigDouble(1e300) * BigDouble(1e300), ME(1, 600), "past the doubles"},
        {BigDouble(100) + 5, 105, "small integers add exactly"},
        {BigDouble(100) + 10, 110, "into a mantissa that is not exact"},
        {BigDouble(99999) + 1, 100000, "carry into the next power"},
        {BigDouble(50) - 3, 47, "opposite signs"},
        {BigDouble(-5) + 5, 0, "cancellation to zero"},
        {BigDouble(1000) - 999, 1, "cancellation"},
        {ME(1, 100) + 1, ME(1, 100), "negligible addend"},
        {1 + ME(1, 100), ME(1, 100), "negligible augend"},
        {ME(5, 16) + 5, ME(5.000000000000001, 16), "just within the precision"},
        {ME(5, 17) + 5, ME(5, 17), "just beyond it"},
        {BigDouble(0) + ME(3, -50), ME(3, -50), "zero plus"},
        {ME(3, -50) - 0, ME(3, -50), "minus zero"},
        {BigDouble(1) / 4, 0.25, "1 / 4"},
        {BigDouble(21) / 7, 3, "21 / 7"},
        {BigDouble(9) / 3, 3, "9 / 3"},
        {ME(1, 600) / ME(1, 300), ME(1, 300), "big quotient"},
        {2 * BigDouble(1.5), 3, "int on the left"},
        {BigDouble(1.5) + 2.5, 4, "double on the right"},
        {10 / BigDouble(4), 2.5, "int divided by"},
        {-BigDouble(4), -4, "negation"},
        {ME(9, kLimit - 1) + ME(9, kLimit - 1), BigDouble::PositiveInfinity, "sum reaches the limit"},
        {ME(5, kLimit - 1) * 10, BigDouble::PositiveInfinity, "product reaches the limit"},
        {ME(1, 5000000000000000000) * ME(1, 5000000000000000000), BigDouble::PositiveInfinity,
         "exponent sum overflows"},
        {ME(-2, 5000000000000000000) * ME(6, 5000000000000000000), BigDouble::NegativeInfinity,
         "with the sign"},
        {ME(1, -5000000000000000000) * ME(1, -5000000000000000000), 0, "exponent sum underflows"},
        {ME(1, 5000000000000000000) / ME(1, -5000000000000000000), BigDouble::PositiveInfinity,
         "exponent difference overflows"},
        {ME(1, -5000000000000000000) / ME(1, 5000000000000000000), 0, "... and underflows"},
        {ME(5, -kLimit + 1) / 10, 0, "quotient reaches the lower limit"},
        {ME(2, -kLimit + 1) * ME(3, 0), ME(6, -kLimit + 1), "just above the lower limit"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got, c.want) << c.what << ": " << ::testing::PrintToString(c.got);
        ExpectNormalised(c.got);
    }
    // A zero result is the one zero.
    ExpectFields(BigDouble(-5) + 5, 0.0, 0, "-5 + 5");
    ExpectFields(ME(3, -40) - ME(3, -40), 0.0, 0, "x - x");
    ExpectFields(BigDouble(0) * ME(3, 40), 0.0, 0, "0 × x");
    ExpectFields(-BigDouble(0), 0.0, 0, "-0");

    // A third has no exact decimal mantissa, so these two use EXPECT_DOUBLE_EQ, which accepts up
    // to 4 ulps.
    EXPECT_DOUBLE_EQ((BigDouble(1) / 3).ToDouble(), 1.0 / 3);
    EXPECT_DOUBLE_EQ((BigDouble(1) - BigDouble(0.9)).ToDouble(), 1 - 0.9);

    // The steps run 5, 8, 7, 28, 4. The checks below change x as well, so their order matters: ++x
    // gives 5, x++ still gives 5, and x is then 6.
    BigDouble x = 5;
    x += 3;
    x -= 1;
    x *= 4;
    x /= 7;
    EXPECT_EQ(x, 4);
    EXPECT_EQ(++x, 5);
    EXPECT_EQ(x++, 5);
    EXPECT_EQ(x, 6);
    BigDouble level = 0;
    // Repeated increments would add up any rounding error, so the exact 1000 shows that no step on
    // the way leaves a residue, not even at values like 110 whose mantissa 1.1 is inexact.
    for (int i = 0; i < 1000; ++i) ++level;
    EXPECT_EQ(level, 1000);
    EXPECT_EQ(level.ToDouble(), 1000.0);
}

TEST(BigDouble, WholeNumbersStayWhole) {
    // Their mantissas are mostly not exact (999 is 9.99 × 10^2); their sums, differences,
    // products and whole quotients are.
    std::mt19937_64 gen(29);
    std::uniform_int_distribution<long long> small(0, 99999999);
    for (int i = 0; i < 200000; ++i) {
        // The shifts make the operands differ in size, from eight digits down to two or three. As
        // 20 and 23 share no factor, each pairing of shifts turns up once in 460 rounds.
        const long long a = small(gen) >> (i % 20);
        const long long b = small(gen) >> (i % 23);
        ASSERT_EQ(BigDouble(a) + BigDouble(b), BigDouble(a + b)) << a << " + " << b;
        ASSERT_EQ(BigDouble(a) - BigDouble(b), BigDouble(a - b)) << a << " - " << b;
        // Keeping c below 10^7 holds a * c under 10^15, well inside the 2^53 up to which doubles
        // represent whole numbers exactly. A larger product could be rounded before it is
        // compared.
        const long long c = b % 10000000;
        ASSERT_EQ(BigDouble(a) * BigDouble(c), BigDouble(a * c)) << a << " × " << c;
        // The shift and the remainder can both leave c at 0, and dividing by it would give an
        // infinity or NaN.
        if (c != 0) {
            ASSERT_EQ(BigDouble(a * c) / BigDouble(c), BigDouble(a)) << a * c << " / " << c;
        }
        ASSERT_EQ((BigDouble(a) - BigDouble(b)).ToDouble(), static_cast<double>(a - b));
    }
}

TEST(BigDouble, SpecialValuesFollowDoubleArithmetic) {
    const BigDouble inf = BigDouble::PositiveInfinity;
    const BigDouble ninf = BigDouble::NegativeInfinity;
    const BigDouble nan = BigDouble::NaN;
    const BigDouble big = ME(5, 1000);
    struct Case {
        BigDouble got;
        double want;  // as a double: NaN, ±infinity or 0
        const char* what;
    };
    // Division by zero takes its sign from the numerator, as zero itself has none: 5 / 0 is
    // infinity and -5 / 0 is negative infinity. The finite operand 5e1000 is itself past the
    // doubles, so it must not be mistaken for an infinity by converting it first.
    const Case cases[] = {
        {inf - inf, kNaN, "inf - inf"},   {inf + inf, kInf, "inf + inf"},
        {ninf + big, -kInf, "-inf + x"},  {big - inf, -kInf, "x - inf"},
        {BigDouble(0) * inf, kNaN, "0 × inf"}, {inf * -2, -kInf, "inf × -2"},
        {ninf * ninf, kInf, "-inf × -inf"}, {big / inf, 0.0, "x / inf"},
        {inf / big, kInf, "inf / x"},     {inf / inf, kNaN, "inf / inf"},
        {BigDouble(5) / 0, kInf, "5 / 0"}, {BigDouble(-5) / 0, -kInf, "-5 / 0"},
        {BigDouble(0) / 0, kNaN, "0 / 0"}, {nan + 1, kNaN, "NaN + 1"},
        {nan * 0, kNaN, "NaN × 0"},       {1 / nan, kNaN, "1 / NaN"},
        {-inf, -kInf, "-inf"},            {-nan, kNaN, "-NaN"},
    };
    for (const Case& c : cases) {
        // NaN has to be picked out first, because comparing with it tells nothing; a wanted 0 is
        // then checked by its fields, so a stray exponent would show.
        if (std::isnan(c.want)) {
            EXPECT_TRUE(c.got.IsNaN()) << c.what;
        } else if (std::isinf(c.want)) {
            EXPECT_TRUE(c.got.IsInfinity()) << c.what;
            EXPECT_EQ(c.got.Sign(), c.want > 0 ? 1 : -1) << c.what;
        } else {
            ExpectFields(c.got, 0.0, 0, c.what);
        }
    }
}

// The neighbours are picked to defeat shortcuts. 5e300 has a larger mantissa than 1e301 but is
// smaller; -1e300 is above -5e300 because negative values reverse the order; and 1e-300 is above
// zero although its exponent of -300 is below zero's 0.
TEST(BigDouble, ComparisonsOrderAllValues) {
    // Ascending; every earlier value is below every later one.
    const std::vector<BigDouble> ordered = {
        BigDouble::NegativeInfinity, ME(-5, 300), ME(-1, 300), -1000, -1, -0.001, ME(-1, -300), 0,
        ME(1, -300), 0.001, 0.0011, 1, 1000, 1001, ME(5, 300), ME(1, 301), BigDouble::PositiveInfinity,
    };
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        const BigDouble& a = ordered[i];
        EXPECT_TRUE(a == a && a <= a && a >= a && !(a < a) && !(a > a) && !(a != a)) << i;
        for (std::size_t j = i + 1; j < ordered.size(); ++j) {
            const BigDouble& b = ordered[j];
            EXPECT_TRUE(a < b) << i << " < " << j;
            EXPECT_TRUE(a <= b) << i << " <= " << j;
            EXPECT_TRUE(b > a) << j << " > " << i;
            EXPECT_TRUE(b >= a) << j << " >= " << i;
            // The reverse relations must be false as well, since an operator that answered true to
            // everything would pass the checks above.
            EXPECT_FALSE(a >= b || b <= a || a > b || b < a || a == b) << i << ", " << j;
            EXPECT_TRUE(a != b) << i << " != " << j;
        }
    }
    // NaN compares false with everything, itself included; != is true.
    for (const BigDouble& b : ordered) {
        const BigDouble nan = BigDouble::NaN;
        // Writing a <= b as !(b < a) would give true for NaN, so the negated forms cannot stand in
        // for each other here.
        EXPECT_FALSE(nan < b || nan <= b || nan > b || nan >= b || nan == b);
        EXPECT_FALSE(b < nan || b <= nan || b > nan || b >= nan || b == nan);
        EXPECT_TRUE(nan != b && b != nan);
    }
    EXPECT_FALSE(BigDouble::NaN == BigDouble::NaN);
    EXPECT_TRUE(BigDouble::NaN != BigDouble::NaN);
    // With plain numbers on either side.
    EXPECT_TRUE(BigDouble(5) == 5 && 5 == BigDouble(5) && BigDouble(5) < 5.5 && 4 < BigDouble(5));
}

TEST(BigDouble, MaxMinAbsSign) {
    EXPECT_EQ(BigDouble::Max(1, 2), 2);
    EXPECT_EQ(BigDouble::Min(-1, -2), -2);
    EXPECT_EQ(BigDouble::Max(BigDouble::NegativeInfinity, ME(1, -400)), ME(1, -400));
    EXPECT_EQ(BigDouble(3).Max(ME(1, 50)), ME(1, 50));
    EXPECT_EQ(BigDouble(3).Min(ME(1, 50)), 3);
    // NaN must win from the first position as well as the second. A bare a < b ? b : a returns
    // whichever operand the false comparison leaves, and so drops NaN in one of the two places.
    EXPECT_TRUE(BigDouble::Max(BigDouble::NaN, 1).IsNaN());
    EXPECT_TRUE(BigDouble::Min(1, BigDouble::NaN).IsNaN());
    EXPECT_EQ(BigDouble::Abs(ME(-2.5, 400)), ME(2.5, 400));
    EXPECT_EQ(BigDouble(-3).Abs(), 3);
    EXPECT_TRUE(BigDouble::Abs(BigDouble::NegativeInfinity).IsPositiveInfinity());

    struct Case {
        BigDouble x;
        int sign;
        bool nan, infinity, finite;
    };
    // NaN has sign 0 just as zero does, so a sign of 0 alone does not prove that a value is zero.
    const Case cases[] = {
        {ME(-3, 40), -1, false, false, true}, {0, 0, false, false, true},
        {ME(2, -40), 1, false, false, true},  {BigDouble::PositiveInfinity, 1, false, true, false},
        {BigDouble::NegativeInfinity, -1, false, true, false}, {BigDouble::NaN, 0, true, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.x.Sign(), c.sign);
        EXPECT_EQ(BigDouble::IsNaN(c.x), c.nan);
        EXPECT_EQ(BigDouble::IsInfinity(c.x), c.infinity);
        EXPECT_EQ(BigDouble::IsFinite(c.x), c.finite);
    }
}

TEST(BigDouble, FloorAndCeiling) {
    struct Case {
        BigDouble x;
        BigDouble floor;
        BigDouble ceiling;
        const char* what;
    };
    // Small negative values cannot simply be cut to zero: -0.05 has floor -1, and 3e-300 has
    // ceiling 1. From exponent 16 up, neighbouring mantissas are at least 2.2e-16 apart, a step of
    // 2 or more in the value, so there is no fraction left to remove and the number must come back
    // unchanged.
    const Case cases[] = {
        {2.5, 2, 3, "positive"},
        {-2.5, -3, -2, "negative"},
        {113, 113, 113, "whole (its mantissa is not exact)"},
        {123.999, 123, 124, "just below a whole number"},
        {0.5, 0, 1, "exponent -1: the double rule"},
        {-0.5, -1, 0, "exponent -1, negative"},
        {0.05, 0, 1, "exponent -2, positive"},
        {-0.05, -1, 0, "exponent -2, negative"},
        {ME(3, -300), 0, 1, "tiny positive"},
        {ME(-3, -300), -1, 0, "tiny negative"},
        {0, 0, 0, "zero"},
        {ME(1.5, 16), ME(1.5, 16), ME(1.5, 16), "exponent 16: whole already"},
        {ME(1.23456789012345678, 17), ME(1.23456789012345678, 17), ME(1.23456789012345678, 17),
         "exponent above 16: unchanged"},
        {ME(-7.5, 400), ME(-7.5, 400), ME(-7.5, 400), "far beyond the doubles"},
        {BigDouble::PositiveInfinity, BigDouble::PositiveInfinity, BigDouble::PositiveInfinity, "infinity"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.x.Floor(), c.floor) << c.what << ": " << ::testing::PrintToString(c.x.Floor());
        EXPECT_EQ(BigDouble::Ceiling(c.x), c.ceiling) << c.what;
    }
    // std::ceil(-0.5) is -0.0, which equals 0 and would pass the table above, hence the check on
    // the fields.
    ExpectFields(BigDouble(-0.5).Ceiling(), 0.0, 0, "no negative zero");
    EXPECT_TRUE(BigDouble::Floor(BigDouble::NaN).IsNaN());
    EXPECT_TRUE(BigDouble::NaN.Ceiling().IsNaN());
}

TEST(BigDouble, PowExactCasesAndLimits) {
    struct Case {
        BigDouble got;
        BigDouble want;
        const char* what;
    };
    // The parity cases need the power as an integer: 2^60 + 1 rounds to 2^60 as a double, which
    // would turn odd into even and -1 into 1. In the logarithm cases, log10 of 3.162e76 is about
    // 76.5, and 1e307 times that is 7.6e308, above DBL_MAX. Splitting such an infinite logarithm
    // into whole and fractional parts would yield NaN.
    const Case cases[] = {
        {BigDouble::Pow(BigDouble(2), 10), 1024, "2^10"},
        {BigDouble::Pow(BigDouble(10), 3), 1000, "10^3"},
        {BigDouble::Pow(10, -3), 0.001, "10^-3"},
        {BigDouble(110).Pow(2), 12100, "110^2"},
        {BigDouble(0.9).Pow(2), 0.81, "0.9^2"},
        {BigDouble::Pow(BigDouble(2), -1), 0.5, "2^-1"},
        {BigDouble::Pow(-2, 3), -8, "negative base, odd power"},
        {BigDouble::Pow(-2, 4L), 16, "negative base, even power, long"},
        {BigDouble::Pow(2, BigDouble(10)), 1024, "big-number exponent"},
        {BigDouble::Pow(16, 0.5), 4, "square root as a power"},
        {BigDouble::Pow(10, 400), ME(1, 400), "past the doubles"},
        {BigDouble::Pow(ME(1, 300), 2), ME(1, 600), "base past ... result past"},
        {BigDouble::Pow(ME(1, 400), -1), ME(1, -400), "negative power past the doubles"},
        {BigDouble::Pow(ME(1, 1000000000000000000), 100), BigDouble::PositiveInfinity, "saturates up"},
        {BigDouble::Pow(ME(1, -1000000000000000000), 100), 0, "saturates down"},
        {BigDouble::Pow(ME(3, 100), -1e300), 0, "huge negative power"},
        // the power's logarithm itself past the doubles: infinity, not infinity minus infinity
        {BigDouble::Pow(ME(3.162, 76), ME(1, 307)), BigDouble::PositiveInfinity, "logarithm past the doubles"},
        {BigDouble::Pow(ME(3.162, -76), ME(1, 307)), 0, "logarithm past the doubles, downwards"},
        {BigDouble::Pow(-1, (1LL << 60) + 1), -1, "parity of a huge odd power"},
        {BigDouble::Pow(-1, 1LL << 60), 1, "parity of a huge even power"},
        {BigDouble::Pow(BigDouble::NaN, 0), 1, "anything to the 0"},
        {BigDouble::Pow(1, kNaN), 1, "1 to anything"},
        {BigDouble::Pow(0, 2), 0, "0^2"},
        {BigDouble::Pow(0, -1), BigDouble::PositiveInfinity, "0^-1"},
        {BigDouble::Pow(BigDouble::PositiveInfinity, -1), 0, "inf^-1"},
        {BigDouble::Pow(ME(2, 500), kInf), BigDouble::PositiveInfinity, "above 1 to infinity"},
        {BigDouble::Pow(ME(2, -500), kInf), 0, "below 1 to infinity"},
        {BigDouble(3).Pow(2), 9, "member form"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got, c.want) << c.what << ": " << ::testing::PrintToString(c.got);
        ExpectNormalised(c.got);
    }
    // Through logarithms: the sign from the parity, the mantissa to an ulp or two.
    const BigDouble odd = BigDouble::Pow(ME(-2, 400), 3);
    EXPECT_EQ(odd.Exponent(), 1200);
    EXPECT_NEAR(odd.Mantissa(), -8.0, 1e-14);
    const BigDouble even = BigDouble::Pow(ME(-2, 400), 2.0);
    EXPECT_EQ(even.Exponent(), 800);
    EXPECT_NEAR(even.Mantissa(), 4.0, 1e-14);

    // 1.0 / 3 is a fraction, and a negative base has a real power just for whole exponents, so
    // this is NaN, whereas Cbrt(-8) gives -2. The next line holds the same rule for a base past
    // the doubles.
    EXPECT_TRUE(BigDouble::Pow(-8, 1.0 / 3).IsNaN());
    EXPECT_TRUE(BigDouble::Pow(ME(-8, 400), 1.5).IsNaN());
    EXPECT_TRUE(BigDouble::Pow(BigDouble::NaN, 2).IsNaN());
}

TEST(BigDouble, FractionalPowersAreAccurate) {
    // Against long double logarithms: a few ulps at most, over the whole exponent range.
    std::mt19937_64 gen(11);
    std::uniform_real_distribution<double> fraction(0, 1);
    std::uniform_int_distribution<int> exponent(-5000, 5000);
    for (double p : {1.35, 0.7, -1.35, 2.5, 1.0 / 3, 7.3}) {
        for (int i = 0; i < 5000; ++i) {
            // Even rounds divide by 40 and keep the base's exponent within ±125; odd rounds go as
            // far as ±5000.
            const int e = i % 2 ? exponent(gen) : exponent(gen) / 40;  // in and beyond the doubles
            const double m = std::pow(10.0, fraction(gen));
            // Rounding can lift a power just below 10 to 10 itself, which is no longer a mantissa.
            if (m >= 10) continue;
            const BigDouble r = ME(m, e).Pow(p);
            // The reference is p * log10(m × 10^e), split into a whole part, the exponent, and a
            // fraction, whose power of ten is the mantissa. For m = 2, e = 100 and p = 1.35 the
            // logarithm is 135.406, giving 135 and a mantissa of about 2.549.
            const long double log10 = static_cast<long double>(p) * (e + std::log10(static_cast<long double>(m)));
            const long double whole = std::floor(log10);
            const long double want = std::pow(10.0L, log10 - whole);
            // Scaling by the difference of the exponents lets a result on the other side of a
            // power of ten still compare as close, such as 9.999… at one exponent against 1.0 at
            // the next.
            const long double got =
                r.Mantissa() * std::pow(10.0L, static_cast<long double>(r.Exponent() - static_cast<std::int64_t>(whole)));
            // The bound is relative. At e = 5000 and p = 7.3 the logarithm is near 36500, where
            // doubles are 7.3e-12 apart, so a result taken from one plain double logarithm would
            // miss it.
            ASSERT_LT(std::fabs(got - want) / want, 2e-14) << "p=" << p << " m=" << m << " e=" << e;
        }
    }
}

TEST(BigDouble, RootsAndReciprocal) {
    struct Case {
        BigDouble got;
        BigDouble want;
        const char* what;
    };
    // An odd exponent lends one power of ten to the mantissa: 1e601 is 10 × 10^600, so its root is
    // √10 × 10^300. For negative ones the halving must round down: 1e-601 is 10 × 10^-602 and
    // gives exponent -301, where C++ division would cut -601 / 2 to -300.
    const Case cases[] = {
        {BigDouble::Sqrt(16), 4, "sqrt 16"},
        {BigDouble(12100).Sqrt(), 110, "sqrt 12100"},
        {BigDouble::Sqrt(ME(4, 600)), ME(2, 300), "even exponent past the doubles"},
        {BigDouble::Sqrt(ME(1, 601)), ME(3.1622776601683795, 300), "odd exponent"},
        {BigDouble::Sqrt(ME(4, -600)), ME(2, -300), "tiny"},
        {BigDouble::Sqrt(ME(1, -601)), ME(3.1622776601683795, -301), "tiny, odd exponent"},
        {BigDouble::Sqrt(0), 0, "sqrt 0"},
        {BigDouble::Sqrt(BigDouble::PositiveInfinity), BigDouble::PositiveInfinity, "sqrt inf"},
        {BigDouble::Cbrt(27), 3, "cbrt 27"},
        {BigDouble::Cbrt(-8), -2, "cbrt -8"},
        {BigDouble(1000000).Cbrt(), 100, "cbrt 1e6"},
        {BigDouble::Cbrt(ME(8, 900)), ME(2, 300), "past the doubles"},
        {BigDouble::Cbrt(ME(-8, -900)), ME(-2, -300), "negative, tiny"},
        {BigDouble::Reciprocate(4), 0.25, "1/4"},
        {BigDouble(ME(2, 500)).Reciprocate(), ME(5, -501), "past the doubles"},
        {BigDouble::Reciprocate(0), BigDouble::PositiveInfinity, "1/0"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what << ": " << ::testing::PrintToString(c.got);
    // Cube roots of exponents that are not multiples of 3 take the rest into the mantissa.
    const BigDouble c1 = BigDouble::Cbrt(ME(1, 901));
    EXPECT_EQ(c1.Exponent(), 300);
    EXPECT_NEAR(c1.Mantissa(), 2.154434690031884, 1e-15);  // ∛10
    // 1e-901 is 100 × 10^-903, as the remainder must be 0, 1 or 2; that leaves ∛100 with exponent
    // -301.
    const BigDouble c2 = BigDouble::Cbrt(ME(1, -901));
    EXPECT_EQ(c2.Exponent(), -301);
    EXPECT_NEAR(c2.Mantissa(), 4.641588833612779, 1e-15);  // ∛100

    EXPECT_TRUE(BigDouble::Sqrt(-4).IsNaN());
    EXPECT_TRUE(BigDouble::Sqrt(ME(-4, 600)).IsNaN());
    EXPECT_TRUE(BigDouble::Sqrt(BigDouble::NegativeInfinity).IsNaN());
}

TEST(BigDouble, Logarithms) {
    // Powers of ten must be exact: their mantissa is 1, whose logarithm is 0, so the exponent
    // alone remains.
    EXPECT_EQ(BigDouble::Log10(1000), 3.0);
    EXPECT_EQ(BigDouble(1).Log10(), 0.0);
    EXPECT_EQ(ME(1, 500).Log10(), 500.0);
    EXPECT_EQ(ME(1, -500).Log10(), -500.0);
    EXPECT_DOUBLE_EQ(ME(2.5, 100).Log10(), 100 + std::log10(2.5));
    EXPECT_EQ(BigDouble::Log10(0), -kInf);
    EXPECT_TRUE(std::isnan(BigDouble(-1).Log10()));
    EXPECT_EQ(BigDouble::PositiveInfinity.Log10(), kInf);
    EXPECT_TRUE(std::isnan(BigDouble::NegativeInfinity.Log10()));
    EXPECT_TRUE(std::isnan(BigDouble::NaN.Log10()));

    // Within a couple of ulps of the long double logarithm (in absolute terms below 1: just
    // under 1 the result is -1 plus the mantissa's logarithm).
    std::mt19937_64 gen(5);
    for (int i = 0; i < 100000; ++i) {
        // Drawing the natural logarithm evenly covers about 1e-304 to 1e304 with the same weight
        // for each power of ten.
        const double d = std::exp(std::uniform_real_distribution<double>(-700, 700)(gen));
        const double want = static_cast<double>(std::log10(static_cast<long double>(d)));
        const double got = BigDouble(d).Log10();
        // For 0.999 the result is -1 + log10(9.99), about -0.00043, and still carries a rounding
        // error the size of one near 1. The floor of 1 keeps the allowance from shrinking with the
        // result.
        const double size = std::max(1.0, std::fabs(want));
        ASSERT_LE(std::fabs(got - want), 2 * (std::nextafter(size, kInf) - size)) << d;
    }

    EXPECT_NEAR(BigDouble::Log(1024, 2.0), 10.0, 1e-14);
    EXPECT_EQ(BigDouble::Log(1000, 10.0), 3.0);
    EXPECT_NEAR(ME(1, 600).Log(BigDouble(100)), 300.0, 1e-12);
    EXPECT_EQ(BigDouble::Log(ME(5, 40), ME(1, 400)), 0.0);  // the base overflows a double
    // The logarithm of base 1 is 0, so the quotient is a positive number over zero. Base 0 below
    // needs a rule of its own, since dividing by its logarithm of negative infinity would give a
    // zero and not NaN.
    EXPECT_EQ(BigDouble::Log(ME(5, 40), BigDouble(1)), kInf);
    EXPECT_EQ(BigDouble(5).Log(1.0), kInf);
    EXPECT_TRUE(std::isnan(BigDouble(5).Log(0.0)));
    EXPECT_TRUE(std::isnan(BigDouble::Log(5, BigDouble(0))));
}
