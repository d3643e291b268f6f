#include "core/BigDouble.h"

#include <charconv>
#include <cstring>
#include <ostream>

#include "core/NumberText.h"

namespace idletree {

namespace {

constexpr std::size_t kTextBuffer = 64;
// The exponents whose save text is the value's double, written as a double is.
constexpr std::int64_t kSavedAsDoubleMin = -6;
constexpr std::int64_t kSavedAsDoubleMax = 20;

std::size_t Put(char* out, std::string_view s) {
    std::memcpy(out, s.data(), s.size());
    return s.size();
}

// NaN and the infinities read the same in both text forms; returns 0 for any other value.
std::size_t WriteSpecial(char* out, const BigDouble& x) {
    if (x.IsNaN()) return Put(out, "NaN");
    if (x.IsInfinity()) return Put(out, x.Mantissa() > 0 ? "Infinity" : "-Infinity");
    return 0;
}

// Mantissa to 3 decimals (ties away from zero), trailing zeros and point dropped, "E", exponent.
// A mantissa that rounds to 10 shows as "10" with the exponent kept.
std::size_t WriteScientific(char* out, double m, std::int64_t e) {
    char* o = out;
    if (m < 0) {
        *o++ = '-';
        m = -m;
    }
    const auto n = static_cast<int>(std::round(m * 1000));  // 1000 … 10000
    o = std::to_chars(o, o + 2, n / 1000).ptr;
    int frac = n % 1000;
    if (frac != 0) {
        char d[3] = {static_cast<char>('0' + frac / 100), static_cast<char>('0' + frac / 10 % 10),
                     static_cast<char>('0' + frac % 10)};
        int len = 3;
        while (d[len - 1] == '0') --len;
        *o++ = '.';
        std::memcpy(o, d, len);
        o += len;
    }
    *o++ = 'E';
    o = std::to_chars(o, o + 20, e).ptr;
    return static_cast<std::size_t>(o - out);
}

std::size_t WriteDisplay(char* out, const BigDouble& x) {
    if (const std::size_t n = WriteSpecial(out, x)) return n;
    const double m = x.Mantissa();
    if (m == 0) return Put(out, "0");
    if (m < 0 || x.Exponent() < 5) {  // below 100,000
        double v = x.ToDouble();
        // A negative amount past the doubles would read "-Infinity" and be stored so; keep
        // its digits instead.
        if (std::isinf(v)) return WriteScientific(out, m, x.Exponent());
        constexpr double kRoundable = 4503599627370496.0 / 100;  // 2^52 / 100
        if (std::fabs(v) < kRoundable) v = std::nearbyint(v * 100) / 100;  // ties to even
        return detail::WriteFormatG(out, v);
    }
    return WriteScientific(out, m, x.Exponent());
}

std::size_t WriteSave(char* out, const BigDouble& x) {
    if (const std::size_t n = WriteSpecial(out, x)) return n;
    if (x.Mantissa() == 0) return Put(out, "0");
    const std::int64_t e = x.Exponent();
    if (e >= kSavedAsDoubleMin && e <= kSavedAsDoubleMax) return detail::WriteFormatG(out, x.ToDouble());
    std::size_t n = detail::WriteFormatG(out, x.Mantissa());
    out[n++] = 'E';
    return static_cast<std::size_t>(std::to_chars(out + n, out + kTextBuffer, e).ptr - out);
}

// ---- reading ------------------------------------------------------------------------------

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A decimal text that from_chars found beyond the doubles: infinity when its decimal exponent
// is positive, else zero, with its sign.
double BeyondDoubles(std::string_view s) {
    std::size_t i = 0;
    const bool negative = !s.empty() && s[0] == '-';
    if (negative) ++i;
    std::int64_t intDigits = 0;
    std::int64_t leadingZeros = 0;
    bool seenDigit = false;
    for (; i < s.size() && IsDigit(s[i]); ++i) {
        if (s[i] != '0' || seenDigit) {
            seenDigit = true;
            ++intDigits;
        }
    }
    if (i < s.size() && s[i] == '.') {
        for (++i; i < s.size() && IsDigit(s[i]); ++i) {
            if (seenDigit) continue;
            if (s[i] == '0') ++leadingZeros;
            else seenDigit = true;
        }
    }
    std::int64_t magnitude = intDigits > 0 ? intDigits : -leadingZeros;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        const bool negExp = i < s.size() && s[i] == '-';
        if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
        std::int64_t exp = 0;
        const auto r = std::from_chars(s.data() + i, s.data() + s.size(), exp);
        if (r.ec == std::errc::result_out_of_range) exp = std::numeric_limits<std::int64_t>::max();
        if (__builtin_add_overflow(magnitude, negExp ? -exp : exp, &magnitude))
            magnitude = negExp ? -1 : 1;
    }
    const double v = magnitude > 0 ? detail::kInf : 0.0;
    return negative ? -v : v;
}

// A whole text as a double: optional sign ("+" too), decimal digits, or the words from_chars
// knows (infinity, nan).
bool ReadDouble(std::string_view s, double& out) {
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        if (!s.empty() && (s.front() == '+' || s.front() == '-')) return false;
    }
    if (s.empty()) return false;
    const char* const end = s.data() + s.size();
    const auto r = std::from_chars(s.data(), end, out, std::chars_format::general);
    if (r.ptr != end) return false;
    if (r.ec == std::errc::result_out_of_range) {
        out = BeyondDoubles(s);
        return true;
    }
    return r.ec == std::errc();
}

bool ReadInt64(std::string_view s, std::int64_t& out) {
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        if (!s.empty() && (s.front() == '+' || s.front() == '-')) return false;
    }
    if (s.empty()) return false;
    const char* const end = s.data() + s.size();
    const auto r = std::from_chars(s.data(), end, out);
    return r.ptr == end && r.ec == std::errc();
}

enum class ReadFault { None, Mantissa, Exponent, NotANumber, NaNValue };

ReadFault Read(std::string_view text, BigDouble& out) {
    if (const auto e = text.find('E'); e != std::string_view::npos) {
        double m;
        std::int64_t exp;
        if (!ReadDouble(text.substr(0, e), m)) return ReadFault::Mantissa;
        if (!ReadInt64(text.substr(e + 1), exp)) return ReadFault::Exponent;
        out = BigDouble::FromMantissaExponent(m, exp);
        // The save text writes amounts of this size as a double's shortest digits
        // ("5.555555555555556E+19"): read them back as that double, or the amount would move a
        // little with every save.
        double whole;
        if (out.IsFinite() && out.Exponent() >= kSavedAsDoubleMin && out.Exponent() <= kSavedAsDoubleMax &&
            ReadDouble(text, whole))
            out = BigDouble(whole);
        return ReadFault::None;
    }
    if (text == "NaN") {
        out = BigDouble::NaN;
        return ReadFault::None;
    }
    double v;
    if (!ReadDouble(text, v)) return ReadFault::NotANumber;
    if (std::isnan(v)) return ReadFault::NaNValue;
    out = BigDouble(v);
    return ReadFault::None;
}

std::string Quoted(std::string_view text) {
    std::string s;
    s.reserve(text.size() + 2);
    s += '"';
    s += text;
    s += '"';
    return s;
}

}  // namespace

BigDouble BigDouble::FromDoubleOutside(double v) noexcept {
    const BigDouble n = Normalise(v);
    if (n.m_exponent == ExpLimit) [[unlikely]] return n;
    // A whole number divides exactly into its short mantissa: the short-digit search would keep it.
    if (std::fabs(v) < 0x1p51 && RoundToInteger(v) == v) return n;
    return PreferShortDigits(n.m_mantissa, static_cast<int>(n.m_exponent), v);
}

std::string BigDouble::ToString() const {
    char buf[kTextBuffer];
    return std::string(buf, WriteDisplay(buf, *this));
}

std::string BigDouble::ToString(std::string_view format) const {
    char buf[kTextBuffer];
    return std::string(buf, format == "E" ? WriteSave(buf, *this) : WriteDisplay(buf, *this));
}

BigDouble BigDouble::Parse(std::string_view text) {
    BigDouble out;
    switch (Read(text, out)) {
        case ReadFault::None:
            return out;
        case ReadFault::Mantissa:
            throw BigDoubleParseError("not a number: " + Quoted(text) +
                                      " (the part before \"E\" is not a decimal number)");
        case ReadFault::Exponent:
            throw BigDoubleParseError("not a number: " + Quoted(text) +
                                      " (the part after \"E\" is not a 64-bit integer)");
        case ReadFault::NotANumber:
            throw BigDoubleParseError("not a number: " + Quoted(text));
        case ReadFault::NaNValue:
            break;
    }
    throw BigDoubleParseError("Invalid argument: " + std::string(text));
}

std::optional<BigDouble> BigDouble::TryParse(std::string_view text) noexcept {
    BigDouble out;
    if (Read(text, out) != ReadFault::None) return std::nullopt;
    return out;
}

void PrintTo(const BigDouble& x, std::ostream* os) {
    *os << x.ToString("E") + " {" + FormatG(x.Mantissa()) + ", " + NumberText(x.Exponent()) + "}";
}

}  // namespace idletree
