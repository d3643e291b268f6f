// The shortcuts in construction and in whole powers must give, bit for bit, what the general
// routes give: checked over many values rather than a few examples.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

#include "core/BigDouble.h"

namespace idletree {
namespace {

constexpr int kSamples = 200000;

bool SameBits(const BigDouble& a, const BigDouble& b) {
    return std::bit_cast<std::uint64_t>(a.Mantissa()) == std::bit_cast<std::uint64_t>(b.Mantissa()) &&
           a.Exponent() == b.Exponent();
}

std::string Describe(const BigDouble& x) { return x.ToString("E") + " {" + std::to_string(x.Exponent()) + "}"; }

TEST(BigDoubleFastPath, ADoubleInOneToTenIsItsOwnMantissa) {
    std::mt19937_64 rng(1);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    for (int i = 0; i < kSamples; ++i) {
        const double v = i % 2 == 0 ? mantissa(rng) : -mantissa(rng);
        const BigDouble x(v);
        ASSERT_EQ(std::bit_cast<std::uint64_t>(x.Mantissa()), std::bit_cast<std::uint64_t>(v)) << v;
        ASSERT_EQ(x.Exponent(), 0) << v;
    }
    for (const double v : {1.0, -1.0, std::nextafter(10.0, 0.0), 9.99, 1.1, 2.5}) {
        EXPECT_EQ(BigDouble(v).Mantissa(), v);
        EXPECT_EQ(BigDouble(v).Exponent(), 0);
    }
}

// A whole number's mantissa is its digits read as a decimal "d.ddd…", correctly rounded.
TEST(BigDoubleFastPath, AWholeNumberHoldsItsDecimalDigits) {
    std::mt19937_64 rng(2);
    for (int i = 0; i < kSamples; ++i) {
        // Spread over every size up to 2^51, and past it, where the general path answers.
        const int bits = 4 + static_cast<int>(rng() % 50);
        const auto n = static_cast<std::int64_t>(rng() >> (64 - bits));
        const double v = static_cast<double>(i % 3 == 0 ? -n : n);
        if (std::fabs(v) < 10) continue;
        const std::string digits = std::to_string(static_cast<std::int64_t>(std::fabs(v)));
        const double expected = std::strtod((digits.substr(0, 1) + "." + digits.substr(1)).c_str(), nullptr);
        const BigDouble x(v);
        ASSERT_EQ(std::fabs(x.Mantissa()), expected) << digits;
        ASSERT_EQ(x.Exponent(), static_cast<std::int64_t>(digits.size()) - 1) << digits;
        // Up to 15 digits the double comes back exactly.
        if (digits.size() <= 15) {
            ASSERT_EQ(x.ToDouble(), v) << digits;
        }
    }
}

// A whole power of a value in the doubles' range is the library's pow of its double.
void ExpectLibraryPow(const BigDouble& x, double p) {
    const BigDouble expected(std::pow(x.ToDouble(), p));
    const BigDouble got = x.Pow(p);
    ASSERT_TRUE(SameBits(got, expected)) << Describe(x) << " ^ " << p << ": " << Describe(got) << " vs "
                                         << Describe(expected);
}

TEST(BigDoubleFastPath, WholePowersMatchTheLibrary) {
    std::mt19937_64 rng(3);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<int> exponent(-250, 250);
    for (int i = 0; i < kSamples; ++i) {
        // Any value for the first power; whole numbers of every size (the exact squares and cubes
        // and the ones too big to be exact) for the second and third.
        const BigDouble any = BigDouble::FromMantissaExponent(mantissa(rng), exponent(rng));
        ExpectLibraryPow(any, 1.0);
        ExpectLibraryPow(-any, 1.0);
        const int bits = 1 + static_cast<int>(rng() % 40);
        const auto n = static_cast<double>(static_cast<std::int64_t>(rng() >> (64 - bits)) + 1);
        const BigDouble whole(i % 2 == 0 ? n : -n);
        ExpectLibraryPow(whole, 2.0);
        ExpectLibraryPow(whole, 3.0);
        // Not whole: the library's pow, untouched.
        ExpectLibraryPow(BigDouble(n + 0.5), 2.0);
    }
    for (const double v : {0x1p26 - 1, 0x1p26, 0x1p17 - 1, 0x1p17, 1.0, 2.0, 99999999.0}) {
        ExpectLibraryPow(BigDouble(v), 2.0);
        ExpectLibraryPow(BigDouble(v), 3.0);
    }
}

// A power too small to move a value of at least 1 off 1 gives exactly 1: below 2^-100 without
// the logarithms, above it (up to 2^-80) through them, the same.
TEST(BigDoubleFastPath, AVanishingPowerOfAtLeastOneIsOne) {
    std::mt19937_64 rng(4);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<std::int64_t> exponent(0, (std::int64_t{1} << 20) - 1);
    std::uniform_real_distribution<double> scale(-1100.0, -80.0);
    for (int i = 0; i < kSamples; ++i) {
        const BigDouble x = BigDouble::FromMantissaExponent(i % 7 == 0 ? 1.0 : mantissa(rng), i % 5 == 0 ? 0 : exponent(rng));
        const double p = std::exp2(scale(rng));  // down into the subnormals
        if (p == 0) continue;
        const BigDouble got = x.Pow(p);
        ASSERT_TRUE(SameBits(got, BigDouble::One)) << Describe(x) << " ^ " << p << ": " << Describe(got);
    }
    for (const double p : {std::numeric_limits<double>::denorm_min(), std::numeric_limits<float>::denorm_min() * 8.0,
                           0x1p-100, std::nextafter(0x1p-100, 0.0), 0x1p-80}) {
        EXPECT_TRUE(SameBits(BigDouble(5).Pow(p), BigDouble::One)) << p;
        EXPECT_TRUE(SameBits(BigDouble::One.Pow(p), BigDouble::One)) << p;
    }
    // Not below 1, nor a negative power: the general route, whatever it gives.
    EXPECT_EQ(BigDouble(0.5).Pow(0x1p-120), BigDouble(0.5).Pow(0x1p-120));
}

}  // namespace
}  // namespace idletree
