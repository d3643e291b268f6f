#pragma once
// The number type of every amount in the game: a double mantissa and a 64-bit exponent of ten.
// A 16-byte value, passed by value, never allocating; the hot operations are inline here.
#include <bit>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <iosfwd>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/BigDoublePow10.h"

namespace idletree {

// Thrown by BigDouble::Parse for a text that is not a number.
class BigDoubleParseError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

namespace detail {
// kPow10[k] == 1ek for k in [-323, 308].
inline constexpr const double* kPow10 = kPow10Table - kPow10Min;
inline constexpr double kInf = std::numeric_limits<double>::infinity();
inline constexpr double kQuietNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double kLog10Of2 = 0.3010299956639812;
inline constexpr double kLog2Of10 = 3.321928094887362;
inline constexpr double kLn10 = 2.302585092994046;

// The fraction's low 27 bits cleared, leaving 26 significant bits: products of two such halves,
// or of one with the 27-bit remainder of another, are exact. (Dekker's split by masking, which
// cannot overflow.)
inline double HighHalf(double x) noexcept {
    return std::bit_cast<double>(std::bit_cast<std::uint64_t>(x) & ~((std::uint64_t{1} << 27) - 1));
}

// a·b − p for p = a·b rounded, up to a rounding of the smallest partial product.
inline double ProductError(double a, double b, double p) noexcept {
    const double ah = HighHalf(a);
    const double al = a - ah;
    const double bh = HighHalf(b);
    const double bl = b - bh;
    return ((ah * bh - p) + ah * bl + al * bh) + al * bl;
}

// a + b − s for s = a + b rounded (Knuth's two-sum).
inline double SumError(double a, double b, double s) noexcept {
    const double bb = s - a;
    return (a - (s - bb)) + (b - bb);
}

// x · 10^k for k in [0, 308]: one rounding up to 1e22, a double-double product beyond.
inline double MulPow10(double x, int k) noexcept {
    const double hi = kPow10[k];
    const double p = x * hi;
    if (k <= 22 || !std::isfinite(p)) return p;
    return p + (ProductError(x, hi, p) + x * kPow10LowTable[k]);
}

// x / 10^k for k in [0, 308]: one rounding up to 1e22; beyond, the quotient corrected by the
// exact remainder against the double-double 10^k.
inline double DivPow10(double x, int k) noexcept {
    const double hi = kPow10[k];
    const double q = x / hi;
    if (k <= 22) return q;
    const double p = q * hi;
    const double r = (x - p) - ProductError(q, hi, p);
    return q + (r - q * kPow10LowTable[k]) * kPow10[-k];
}

// x · 10^k for k in [-308, 308].
inline double ScalePow10(double x, int k) noexcept {
    return k >= 0 ? MulPow10(x, k) : DivPow10(x, -k);
}
}  // namespace detail

class BigDouble {
public:
    static constexpr double Tolerance = 1e-18;
    static constexpr int MaxSignificantDigits = 17;
    static constexpr std::int64_t ExpLimit = std::numeric_limits<std::int64_t>::max();
    static constexpr int DoubleExpMax = 308;
    static constexpr int DoubleExpMin = -324;

    static const BigDouble Zero;
    static const BigDouble One;
    // A NaN mantissa; its exponent is ExpLimit too, so that one compare finds both special kinds
    // (use IsInfinity, not the exponent, to tell an infinity).
    static const BigDouble NaN;
    static const BigDouble PositiveInfinity;
    static const BigDouble NegativeInfinity;

    constexpr BigDouble() noexcept = default;
    BigDouble(double v) noexcept : BigDouble(FromDouble(v)) {}
    // Widened first: BigDouble(0.05f) holds 0.05000000074505806.
    BigDouble(float v) noexcept : BigDouble(FromDouble(static_cast<double>(v))) {}
    template <std::integral I>
    BigDouble(I v) noexcept : BigDouble(FromInteger(v)) {}

    // m × 10^e, normalised; an exponent that runs past the limits saturates.
    static BigDouble FromMantissaExponent(double m, std::int64_t e) noexcept {
        const double a = std::fabs(m);
        if (a >= 1.0 && a < 10.0) [[likely]] return Saturated(m, e);
        return Renormalised(m, e);
    }

    double Mantissa() const noexcept { return m_mantissa; }
    std::int64_t Exponent() const noexcept { return m_exponent; }

    // ---- tests -----------------------------------------------------------------------------
    bool IsNaN() const noexcept { return std::isnan(m_mantissa); }
    bool IsInfinity() const noexcept { return m_exponent == ExpLimit && !std::isnan(m_mantissa); }
    bool IsFinite() const noexcept { return m_exponent != ExpLimit; }  // neither NaN nor infinite
    bool IsPositiveInfinity() const noexcept { return IsInfinity() && m_mantissa > 0; }
    bool IsNegativeInfinity() const noexcept { return IsInfinity() && m_mantissa < 0; }
    // -1, 0 or 1; 0 for NaN.
    int Sign() const noexcept { return (m_mantissa > 0) - (m_mantissa < 0); }
    static bool IsNaN(const BigDouble& x) noexcept { return x.IsNaN(); }
    static bool IsInfinity(const BigDouble& x) noexcept { return x.IsInfinity(); }
    static bool IsFinite(const BigDouble& x) noexcept { return x.IsFinite(); }

    // ---- conversion ------------------------------------------------------------------------
    // Overflows to ±infinity, underflows to 0. A mantissa that is the double of a decimal of at
    // most 15 digits (1.1, not 1.1000000000000001) gives the double of that decimal × 10^e: so
    // 110 comes back as 110 and 2.5e-6 as 2.5e-6, where m × 10^e itself would be an ulp off.
    double ToDouble() const noexcept {
        const std::int64_t e = m_exponent;
        if (e >= kScaledMin && e <= DoubleExpMax) {
            // The 15 digits as an integer below 2^53, so one correctly rounded scaling.
            const double t = m_mantissa * 1e14;
            const double digits = RoundToInteger(t);
            const int k = static_cast<int>(e);
            if (NearShortDecimal(t, digits) && digits / 1e14 == m_mantissa)
                return detail::ScalePow10(digits, k - 14);
            return detail::ScalePow10(m_mantissa, k);
        }
        return ToDoubleFar();
    }

    // ---- arithmetic ------------------------------------------------------------------------
    // + and × are forced inline: effects chain thousands of them per tick, and the call costs
    // about as much as their common path.
    [[gnu::always_inline]] friend BigDouble operator+(BigDouble a, BigDouble b) noexcept {
        if ((a.m_exponent == ExpLimit) | (b.m_exponent == ExpLimit)) [[unlikely]]
            return FromDoubleOutside(a.Proxy() + b.Proxy());
        if (b.m_mantissa == 0) return a;
        if (a.m_mantissa == 0) return b;
        if (IsSmall(a) && IsSmall(b)) return FromSmallResult(SmallValue(a) + SmallValue(b));
        if (a.m_exponent < b.m_exponent) {
            const BigDouble t = a;
            a = b;
            b = t;
        }
        // Finite exponents differ by less than 2^64: the unsigned difference is exact.
        const std::uint64_t d =
            static_cast<std::uint64_t>(a.m_exponent) - static_cast<std::uint64_t>(b.m_exponent);
        if (d > MaxSignificantDigits) return a;
        // At the smaller exponent: one rounding in the scaling, one in the sum.
        const int k0 = static_cast<int>(d);
        double m = a.m_mantissa * detail::kPow10[k0] + b.m_mantissa;
        const double am = std::fabs(m);
        int k = k0;
        if (am >= detail::kPow10[k0 + 1]) {
            k = k0 + 1;
        } else if (am < detail::kPow10[k0]) [[unlikely]] {
            return FromMantissaExponent(m, b.m_exponent);  // cancellation
        }
        if (k != 0) m /= detail::kPow10[k];
        // At most a.exponent + 1, so no overflow; reaching the limit is infinity.
        return Saturated(m, b.m_exponent + k);
    }

    friend BigDouble operator-(BigDouble a, BigDouble b) noexcept { return a + (-b); }

    [[gnu::always_inline]] friend BigDouble operator*(BigDouble a, BigDouble b) noexcept {
        if ((a.m_exponent == ExpLimit) | (b.m_exponent == ExpLimit)) [[unlikely]]
            return FromDoubleOutside(a.Proxy() * b.Proxy());
        double m = a.m_mantissa * b.m_mantissa;
        std::int64_t e;
        bool over = __builtin_add_overflow(a.m_exponent, b.m_exponent, &e);
        if (std::fabs(m) >= 10.0) {
            m /= 10.0;
            over |= __builtin_add_overflow(e, 1, &e);
        }
        if (over | (e == ExpLimit) | (e <= -ExpLimit) | (m == 0)) [[unlikely]]
            return OutOfRange(m, e, over, a.m_exponent > 0);
        if (static_cast<std::uint64_t>(e) <= kSmallExponentMax) return WholeIfNear(m, e);
        return BigDouble(m, e);
    }

    friend BigDouble operator/(BigDouble a, BigDouble b) noexcept {
        if ((a.m_exponent == ExpLimit) | (b.m_exponent == ExpLimit) | (b.m_mantissa == 0)) [[unlikely]]
            return FromDoubleOutside(a.Proxy() / b.Proxy());
        // Shift the dividend rather than the quotient: one rounding fewer.
        const bool shift = std::fabs(a.m_mantissa) < std::fabs(b.m_mantissa);
        const double m = (shift ? a.m_mantissa * 10.0 : a.m_mantissa) / b.m_mantissa;
        std::int64_t e;
        bool over = __builtin_sub_overflow(a.m_exponent, b.m_exponent, &e);
        over |= __builtin_sub_overflow(e, static_cast<std::int64_t>(shift), &e);
        if (over | (e == ExpLimit) | (e <= -ExpLimit) | (m == 0) | (std::fabs(m) >= 10.0)) [[unlikely]]
            return OutOfRange(m, e, over, a.m_exponent > 0);
        if (static_cast<std::uint64_t>(e) <= kSmallExponentMax) return WholeIfNear(m, e);
        return BigDouble(m, e);
    }

    BigDouble operator-() const noexcept { return BigDouble(0.0 - m_mantissa, m_exponent); }
    BigDouble operator+() const noexcept { return *this; }

    BigDouble& operator+=(const BigDouble& o) noexcept { return *this = *this + o; }
    BigDouble& operator-=(const BigDouble& o) noexcept { return *this = *this - o; }
    BigDouble& operator*=(const BigDouble& o) noexcept { return *this = *this * o; }
    BigDouble& operator/=(const BigDouble& o) noexcept { return *this = *this / o; }
    BigDouble& operator++() noexcept { return *this = *this + One; }
    BigDouble operator++(int) noexcept {
        const BigDouble old = *this;
        *this = *this + One;
        return old;
    }

    // ---- comparison ------------------------------------------------------------------------
    // Normalised mantissas closer than Tolerance are the same double, so this is exact equality;
    // NaN equals nothing.
    friend bool operator==(BigDouble a, BigDouble b) noexcept {
        return a.m_exponent == b.m_exponent && std::fabs(a.m_mantissa - b.m_mantissa) < Tolerance;
    }
    friend bool operator!=(BigDouble a, BigDouble b) noexcept { return !(a == b); }
    // Same sign and both non-zero: the exponent decides unless equal; otherwise the mantissas
    // alone do (zero, opposite signs). A NaN makes every comparison false.
    friend bool operator<(BigDouble a, BigDouble b) noexcept {
        const bool byExponent = (a.m_mantissa * b.m_mantissa > 0) & (a.m_exponent != b.m_exponent);
        const bool exponentSays = (a.m_exponent < b.m_exponent) != (a.m_mantissa < 0);
        const bool mantissaSays = a.m_mantissa < b.m_mantissa;
        return byExponent ? exponentSays : mantissaSays;
    }
    friend bool operator>(BigDouble a, BigDouble b) noexcept { return b < a; }
    friend bool operator<=(BigDouble a, BigDouble b) noexcept {
        const bool byExponent = (a.m_mantissa * b.m_mantissa > 0) & (a.m_exponent != b.m_exponent);
        const bool exponentSays = (a.m_exponent < b.m_exponent) != (a.m_mantissa < 0);
        const bool mantissaSays = a.m_mantissa <= b.m_mantissa;
        return byExponent ? exponentSays : mantissaSays;
    }
    friend bool operator>=(BigDouble a, BigDouble b) noexcept { return b <= a; }

    // ---- functions (member and static forms) -----------------------------------------------
    // A NaN argument gives NaN.
    static BigDouble Max(const BigDouble& a, const BigDouble& b) noexcept {
        if (a.IsNaN() || b.IsNaN()) return NaN;
        return a < b ? b : a;
    }
    static BigDouble Min(const BigDouble& a, const BigDouble& b) noexcept {
        if (a.IsNaN() || b.IsNaN()) return NaN;
        return b < a ? b : a;
    }
    BigDouble Max(const BigDouble& o) const noexcept { return Max(*this, o); }
    BigDouble Min(const BigDouble& o) const noexcept { return Min(*this, o); }

    BigDouble Abs() const noexcept { return BigDouble(std::fabs(m_mantissa), m_exponent); }
    static BigDouble Abs(const BigDouble& x) noexcept { return x.Abs(); }

    BigDouble Floor() const noexcept {
        if (IsNaN()) return NaN;
        if (m_exponent <= -2) return m_mantissa < 0 ? -One : Zero;
        if (m_exponent > 16) return *this;
        return FromDouble(std::floor(ToDouble()));
    }
    BigDouble Ceiling() const noexcept {
        if (IsNaN()) return NaN;
        if (m_exponent <= -2) return m_mantissa > 0 ? One : Zero;
        if (m_exponent > 16) return *this;
        return FromDouble(std::ceil(ToDouble()));
    }
    static BigDouble Floor(const BigDouble& x) noexcept { return x.Floor(); }
    static BigDouble Ceiling(const BigDouble& x) noexcept { return x.Ceiling(); }

    // A fractional power of modest size goes through logarithms (within a few ulps, and fast);
    // otherwise, where x is a normal double and so is the result, std::pow answers, which is
    // exact where the result is (2^10, 110^2, 0.9^2).
    BigDouble Pow(double p) const noexcept {
        if (!IsFinite() || m_mantissa == 0 || !std::isfinite(p) || p == 0) [[unlikely]]
            return PowSpecial(p);
        // A vanishing power of a value of at least 1 (and below 10^(2^20)) is 1 through the
        // logarithms as well; this way it skips their subnormal arithmetic, which is slow.
        if ((p > 0) & (p < 0x1p-100) & (m_mantissa > 0) &
            (static_cast<std::uint64_t>(m_exponent) < (std::uint64_t{1} << 20))) [[unlikely]]
            return One;
        if (IsWhole(p)) {
            if (InDoubleRange()) {
                // Whole powers of short decimals are short decimals: keep the conversions exact.
                const double r = WholePow(ToDouble(), p);
                if (std::isnormal(r)) return FromDouble(r);
            }
            return PowLog(p);
        }
        if (p == 0.5) return Sqrt();
        if (std::fabs(p) <= kLogPowLimit) return PowLog(p);
        if (InDoubleRange()) {
            // Irrational but for rare perfect powers: conversions within an ulp do as well.
            const double r = std::pow(m_mantissa * detail::kPow10[m_exponent], p);
            if (std::isnormal(r)) return RoughNormalise(r);
            if (std::isnan(r)) return NaN;  // negative base
        }
        return PowLog(p);
    }
    BigDouble Pow(long long n) const noexcept {
        // Beyond 2^53 the double exponent is even; keep the parity of n for a negative base.
        constexpr long long kExact = 1LL << 53;
        if (n >= -kExact && n <= kExact) return Pow(static_cast<double>(n));
        const BigDouble r = Abs().Pow(static_cast<double>(n));
        return (m_mantissa < 0 && (n & 1) != 0) ? -r : r;
    }
    template <std::integral I>
    BigDouble Pow(I n) const noexcept {
        if constexpr (std::is_unsigned_v<I> && sizeof(I) >= sizeof(long long)) {
            if (n > static_cast<I>(std::numeric_limits<long long>::max()))
                return Pow(static_cast<double>(n));
        }
        return Pow(static_cast<long long>(n));
    }
    BigDouble Pow(const BigDouble& p) const noexcept { return Pow(p.ToDouble()); }
    static BigDouble Pow(const BigDouble& x, double p) noexcept { return x.Pow(p); }
    template <std::integral I>
    static BigDouble Pow(const BigDouble& x, I n) noexcept {
        return x.Pow(n);
    }
    static BigDouble Pow(const BigDouble& x, const BigDouble& p) noexcept { return x.Pow(p); }

    BigDouble Sqrt() const noexcept {
        if (!IsFinite() || m_mantissa == 0) return FromDouble(std::sqrt(Proxy()));
        if (InDoubleRange()) return FromDouble(std::sqrt(ToDouble()));
        if (m_mantissa < 0) return NaN;
        std::int64_t q = m_exponent / 2;
        std::int64_t r = m_exponent % 2;
        if (r < 0) {
            r += 2;
            --q;
        }
        return FromMantissaExponent(std::sqrt(m_mantissa * detail::kPow10[r]), q);
    }
    BigDouble Cbrt() const noexcept {
        if (!IsFinite() || m_mantissa == 0) return FromDouble(std::cbrt(Proxy()));
        if (InDoubleRange()) {
            const double v = ToDouble();
            const double r = std::cbrt(v);
            // std::cbrt may miss an exact cube root by an ulp (cbrt(27) is not 3).
            if (std::fabs(r) < 1e15) {
                const double n = RoundToInteger(r);
                if (n * n * n == v) return FromDouble(n);
            }
            return FromDouble(r);
        }
        std::int64_t q = m_exponent / 3;
        std::int64_t r = m_exponent % 3;
        if (r < 0) {
            r += 3;
            --q;
        }
        return FromMantissaExponent(std::cbrt(m_mantissa * detail::kPow10[r]), q);
    }
    BigDouble Reciprocate() const noexcept { return One / *this; }
    static BigDouble Sqrt(const BigDouble& x) noexcept { return x.Sqrt(); }
    static BigDouble Cbrt(const BigDouble& x) noexcept { return x.Cbrt(); }
    static BigDouble Reciprocate(const BigDouble& x) noexcept { return x.Reciprocate(); }

    // exponent + log10(mantissa); of 0 it is -infinity, of a negative number NaN.
    double Log10() const noexcept {
        if ((m_mantissa > 0) & (m_exponent != ExpLimit)) [[likely]]
            return static_cast<double>(m_exponent) + Log10OfMantissa(m_mantissa);
        if (m_mantissa == 0) return -detail::kInf;
        return m_mantissa > 0 ? detail::kInf : detail::kQuietNaN;
    }
    static double Log10(const BigDouble& x) noexcept { return x.Log10(); }

    // Base 0 is NaN; base 1 divides by zero (infinity); an overflowing base gives 0.
    double Log(double base) const noexcept {
        if (base == 0) return detail::kQuietNaN;
        return Log10() / std::log10(base);
    }
    double Log(const BigDouble& base) const noexcept { return Log(base.ToDouble()); }
    static double Log(const BigDouble& x, double base) noexcept { return x.Log(base); }
    static double Log(const BigDouble& x, const BigDouble& base) noexcept { return x.Log(base); }

    // ---- text (BigDouble.cpp) --------------------------------------------------------------
    // Display text: two decimals below 100,000, else four significant digits and "E".
    std::string ToString() const;
    // "E" gives the save text, which Parse reads back; any other format is the display text.
    std::string ToString(std::string_view format) const;
    // Throws BigDoubleParseError for a text that is not a number.
    static BigDouble Parse(std::string_view text);
    static std::optional<BigDouble> TryParse(std::string_view text) noexcept;

private:
    constexpr BigDouble(double m, std::int64_t e) noexcept : m_mantissa(m), m_exponent(e) {}

    // ToDouble's digit scaling works down to this exponent (10^(e - 14) within the table).
    static constexpr int kScaledMin = 14 - 308;

    // Normalises any double, preferring short decimal mantissas.
    static BigDouble FromDouble(double v) noexcept {
        // A double already in [1, 10) is its own mantissa: no other decimal stands for it.
        const double a = std::fabs(v);
        if (a >= 1.0 && a < 10.0) [[likely]] return BigDouble(v, 0);
        return FromDoubleOutside(v);
    }
    // The rest of FromDouble, out of line so that the operators calling it stay small.
    static BigDouble FromDoubleOutside(double v) noexcept;

    // A whole number below 2^51 needs no short-digit check (its mantissa divides exactly), so it
    // normalises inline: the formulas' constants (BigDouble(100)) then fold at compile time.
    template <std::integral I>
    static BigDouble FromInteger(I v) noexcept {
        const double d = static_cast<double>(v);
        if (std::fabs(d) < 0x1p51) return Normalise(d);
        return FromDouble(d);
    }

    // The nearest normalised form of v. The binary exponent gives the decimal one to within
    // one, a table compare settles it; then one division or multiplication by a power of ten
    // (exact up to 1e22, a double-double beyond).
    static BigDouble Normalise(double v) noexcept {
        const std::uint64_t bits = std::bit_cast<std::uint64_t>(v);
        const int biased = static_cast<int>((bits >> 52) & 0x7ff);
        if (biased == 0x7ff) [[unlikely]] return NonFinite(v);
        if (biased == 0) [[unlikely]] return FromTiny(v);
        // floor((biased - 1023) · log10 2), exact over the whole double range
        int k = ((biased - 1023) * 78913) >> 18;
        k += std::fabs(v) >= detail::kPow10[k + 1];
        double m = detail::ScalePow10(v, -k);
        const double am = std::fabs(m);
        if (!(am >= 1.0 && am < 10.0)) [[unlikely]] {
            // a rounded quotient just outside [1, 10)
            if (am >= 10.0) {
                m /= 10.0;
                ++k;
            } else {
                m *= 10.0;
                --k;
            }
        }
        return BigDouble(m, k);
    }

    // Amounts from 1 to 10^15 (levels, counts, early costs) add and multiply as the doubles they
    // stand for, so that whole numbers stay whole: the mantissa of 999 is not exactly 9.99,
    // and 1000 - 999 on mantissas would give 0.9999999999999787.
    static constexpr std::int64_t kSmallExponentMax = 14;
    static bool IsSmall(const BigDouble& x) noexcept {
        return static_cast<std::uint64_t>(x.m_exponent) <= static_cast<std::uint64_t>(kSmallExponentMax);
    }
    // m × 10^e, and the whole number it is within rounding of when there is one (so 9.99 × 100
    // gives 999; 9.99 itself is an ulp off 9.99).
    static double SmallValue(const BigDouble& x) noexcept {
        const double t = x.m_mantissa * detail::kPow10[x.m_exponent];
        const double whole = RoundToInteger(t);
        return std::fabs(t - whole) <= std::fabs(t) * 0x1p-51 ? whole : t;
    }
    // Normalised as the constructor would; a whole number divides exactly into its short
    // mantissa and needs no short-digit check.
    static BigDouble FromSmallResult(double v) noexcept {
        if (std::fabs(v) < 0x1p51 && RoundToInteger(v) == v) return Normalise(v);
        return FromDouble(v);
    }

    // A product or quotient below 10^15 within rounding of a whole number is that number:
    // 1.1 × 1.1 is 1.2100000000000002, but 110 × 110 is 12100, and 12100 / 110 is 110.
    static BigDouble WholeIfNear(double m, std::int64_t e) noexcept {
        const double t = m * detail::kPow10[e];
        const double whole = RoundToInteger(t);
        const bool near = std::fabs(t - whole) <= std::fabs(t) * 0x1p-50;
        const double r = near ? whole / detail::kPow10[e] : m;  // a select: whole or not is data
        if (!(std::fabs(r) >= 1.0 && std::fabs(r) < 10.0)) [[unlikely]] return Normalise(whole);
        return BigDouble(r, e);
    }

    // Normalise for a normal v, to within an ulp: one multiplication by a rounded power.
    static BigDouble RoughNormalise(double v) noexcept {
        const int biased = static_cast<int>((std::bit_cast<std::uint64_t>(v) >> 52) & 0x7ff);
        int k = ((biased - 1023) * 78913) >> 18;
        k += std::fabs(v) >= detail::kPow10[k + 1];
        double m = v * detail::kPow10[-k];
        const double am = std::fabs(m);
        if (am >= 10.0) [[unlikely]] {
            m /= 10.0;
            ++k;
        } else if (am < 1.0) [[unlikely]] {
            m *= 10.0;
            --k;
        }
        return BigDouble(m, k);
    }

    // Of two neighbouring mantissas that both stand for v, take the one of a decimal of at most
    // 15 digits: 0.81 is held as 8.1, not as the double above it, and ToDouble gives v back.
    static BigDouble PreferShortDigits(double m, int k, double v) noexcept {
        const double t = m * 1e14;
        const double digits = RoundToInteger(t);
        if (!NearShortDecimal(t, digits) || k < kScaledMin) return BigDouble(m, k);
        const double shortM = digits / 1e14;
        if (shortM == m) return BigDouble(m, k);
        if (std::fabs(digits) >= 1e15) {  // the decimal is ±10^(k+1)
            const double one = digits > 0 ? 1.0 : -1.0;
            if (k < DoubleExpMax && detail::ScalePow10(one * 1e14, k + 1 - 14) == v)
                return BigDouble(one, k + 1);
            return BigDouble(m, k);
        }
        if (detail::ScalePow10(digits, k - 14) == v) return BigDouble(shortM, k);
        return BigDouble(m, k);
    }

    static BigDouble NonFinite(double v) noexcept {
        if (std::isnan(v)) return BigDouble(detail::kQuietNaN, ExpLimit);
        return BigDouble(v > 0 ? 1.0 : -1.0, ExpLimit);
    }

    // Zero, or a subnormal: scaled into the normal range first.
    static BigDouble FromTiny(double v) noexcept {
        if (v == 0) return BigDouble(0.0, 0);
        const BigDouble n = FromDouble(v * 1e16);
        return BigDouble(n.m_mantissa, n.m_exponent - 16);
    }

    // m already in [1, 10); only the exponent can be out of range.
    static BigDouble Saturated(double m, std::int64_t e) noexcept {
        if (e == ExpLimit) [[unlikely]] return BigDouble(m > 0 ? 1.0 : -1.0, ExpLimit);
        if (e <= -ExpLimit) [[unlikely]] return BigDouble(0.0, 0);
        return BigDouble(m, e);
    }

    static BigDouble Renormalised(double m, std::int64_t e) noexcept {
        if (m == 0) return BigDouble(0.0, 0);
        const BigDouble n = FromDouble(m);
        if (!n.IsFinite()) return n;
        std::int64_t sum;
        if (__builtin_add_overflow(n.m_exponent, e, &sum))
            return e > 0 ? BigDouble(n.m_mantissa > 0 ? 1.0 : -1.0, ExpLimit) : BigDouble(0.0, 0);
        return Saturated(n.m_mantissa, sum);
    }

    // The rare end of × and ÷: a zero result, an exponent that overflowed (`upward`, the sign of
    // the first operand's exponent, says which way) or reached a limit, or a quotient rounded up
    // to 10.
    static BigDouble OutOfRange(double m, std::int64_t e, bool overflowed, bool upward) noexcept {
        if (m == 0) return BigDouble(0.0, 0);
        if (overflowed)
            return upward ? BigDouble(m > 0 ? 1.0 : -1.0, ExpLimit) : BigDouble(0.0, 0);
        return FromMantissaExponent(m, e);
    }

    // The double stand-in used for IEEE special cases: ±infinity, NaN, or the mantissa (whose
    // size no longer matters once the other operand is infinite, NaN or a zero divisor).
    double Proxy() const noexcept {
        return m_exponent == ExpLimit ? m_mantissa * detail::kInf : m_mantissa;
    }

    // Finite, non-zero and safely inside the normal doubles.
    bool InDoubleRange() const noexcept {
        return m_exponent >= -300 && m_exponent <= 300 && m_mantissa != 0;
    }

    // log2 is the faster of the library's logarithms; log10(1) stays exactly 0.
    static double Log10OfMantissa(double m) noexcept { return std::log2(m) * detail::kLog10Of2; }

    // A cheap filter before dividing: t = m · 1e14 lies within two ulps of m (scaled) of the
    // integer `digits` whenever m is within one ulp of the double of digits / 1e14.
    static bool NearShortDecimal(double t, double digits) noexcept {
        return std::fabs(t - digits) <= std::fabs(t) * 0x1p-51;
    }

    static double FloorOf(double x) noexcept {
        if (!(std::fabs(x) < 0x1p51)) [[unlikely]] return std::floor(x);
        const double r = RoundToInteger(x);
        return r - static_cast<double>(r > x);
    }

    static bool IsWhole(double p) noexcept {
        return std::fabs(p) < 0x1p51 ? RoundToInteger(p) == p : std::floor(p) == p;
    }

    // Nearest integer, ties to even, for |x| < 2^51: adding 1.5 · 2^52 leaves no fraction bits.
    static double RoundToInteger(double x) noexcept {
        constexpr double kShift = 6755399441055744.0;
        return (x + kShift) - kShift;
    }

    double ToDoubleFar() const noexcept {
        if (m_exponent == ExpLimit) return Proxy();
        if (m_exponent > 0) return m_mantissa * detail::kInf;
        if (m_exponent < DoubleExpMin) return m_mantissa * 0.0;
        if (m_exponent >= -308) return detail::DivPow10(m_mantissa, static_cast<int>(-m_exponent));
        // Subnormal results: scale into the smallest normals first.
        return detail::DivPow10(m_mantissa, 300) / detail::kPow10[-m_exponent - 300];
    }

    // std::pow(v, p) for a whole p, without the library call where its answer is known: x^1 is x,
    // and the square or cube of a whole number that stays below 2^53 is exact both ways.
    static double WholePow(double v, double p) noexcept {
        if (p == 1.0) return v;
        const double a = std::fabs(v);
        if (p == 2.0 && a < 0x1p26 && RoundToInteger(v) == v) return v * v;
        if (p == 3.0 && a < 0x1p17 && RoundToInteger(v) == v) return v * v * v;
        return std::pow(v, p);
    }

    // Up to this size of a fractional power the logarithm route errs by a few ulps only.
    static constexpr double kLogPowLimit = 4.0;

    // Zero, NaN, an infinity, or an infinite or zero power: only the sign and the size against 1
    // matter, and std::pow knows the rules.
    BigDouble PowSpecial(double p) const noexcept {
        double x = Proxy();
        if (IsFinite() && m_mantissa != 0)
            x = InDoubleRange() ? ToDouble() : std::copysign(m_exponent > 0 ? 1e300 : 1e-300, m_mantissa);
        return FromDouble(std::pow(x, p));
    }

    // x^p through logarithms, x finite and non-zero, p finite and non-zero.
    BigDouble PowLog(double p) const noexcept {
        bool negative = false;
        if (m_mantissa < 0) {
            if (!IsWhole(p)) return NaN;
            negative = std::fmod(p, 2.0) != 0;
        }
        // log10 of the result, p · exponent + p · log10 m, carried in two doubles throughout:
        // its integer part becomes the exponent, 10^fraction the mantissa.
        const double e = static_cast<double>(m_exponent);
        double pe;
        double peLo;
        if (m_exponent > -(std::int64_t{1} << 26) && m_exponent < (std::int64_t{1} << 26)) [[likely]] {
            // p's high 26 bits times an exponent of at most 26 bits is exact
            const double ph = detail::HighHalf(p);
            pe = ph * e;
            peLo = (p - ph) * e;
        } else {
            pe = p * e;
            peLo = detail::ProductError(p, e, pe);
        }
        // A power so large that even its logarithm leaves the doubles: infinity or 0 by its sign
        // (carried on, infinity minus infinity would make it not a number).
        if (!std::isfinite(pe)) [[unlikely]]
            return pe > 0 ? BigDouble(negative ? -1.0 : 1.0, ExpLimit) : BigDouble(0.0, 0);
        const double peInt = FloorOf(pe);
        const double b = p * Log10OfMantissa(std::fabs(m_mantissa));
        const double h = pe - peInt;  // exact
        const double rest = b + peLo;
        const double s = h + rest;
        const double sLo = detail::SumError(h, rest, s);
        const double sInt = FloorOf(s);
        const double frac = s - sInt;  // exact; with sLo, 10^(frac + sLo) is the mantissa
        const double total = peInt + sInt;
        constexpr double kLimit = 9223372036854775807.0;  // 2^63
        if (total >= kLimit) return BigDouble(negative ? -1.0 : 1.0, ExpLimit);
        if (total <= -kLimit) return BigDouble(0.0, 0);
        // 10^frac through exp2, the faster of the two exponentials; sLo to first order.
        const double m = std::exp2(frac * detail::kLog2Of10) * (1.0 + sLo * detail::kLn10);
        return FromMantissaExponent(negative ? -m : m, static_cast<std::int64_t>(total));
    }

    double m_mantissa = 0.0;
    std::int64_t m_exponent = 0;
};

inline constexpr BigDouble BigDouble::Zero{0.0, 0};
inline constexpr BigDouble BigDouble::One{1.0, 0};
inline constexpr BigDouble BigDouble::NaN{detail::kQuietNaN, BigDouble::ExpLimit};
inline constexpr BigDouble BigDouble::PositiveInfinity{1.0, BigDouble::ExpLimit};
inline constexpr BigDouble BigDouble::NegativeInfinity{-1.0, BigDouble::ExpLimit};

static_assert(sizeof(BigDouble) == 16);
static_assert(std::is_trivially_copyable_v<BigDouble>);

// For test failure messages: the save text and the raw fields.
void PrintTo(const BigDouble& x, std::ostream* os);

}  // namespace idletree
