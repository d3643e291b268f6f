/*
 * Turns numbers into text by laying out digits from std::to_chars by hand, and puts finished texts
 * into templates. NumberText follows one file-wide notation setting for big numbers, while
 * ValueText ignores it, so console values stay the same whatever the screen shows. A serial counts
 * the changes of that setting; whoever keeps a formatted text compares serials to learn when to
 * format it again. The setting and the serial are plain globals without a lock.
 */
#include "core/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace idletree {

namespace {

// Writes no terminating zero; callers go by the returned length.
std::size_t Put(char* out, std::string_view s) {
    std::memcpy(out, s.data(), s.size());
    return s.size();
}

// Lays the shortest round-trip digits of v out in the general form. `expFrom` is the decimal
// exponent from which the exponent form is used (15 for doubles, 7 for floats).
template <class F>
std::size_t WriteG(char* out, F v, int expFrom) {
    // NaN and the infinities must leave before the digit loop below, which runs until it meets an
    // "e" that their to_chars text does not have.
    if (std::isnan(v)) return Put(out, "NaN");
    if (std::isinf(v)) return Put(out, v > 0 ? "Infinity" : "-Infinity");
    if (v == 0) return Put(out, "0");  // also -0: a zero shows no sign

    // "[-]d[.ddd]e±xx": the shortest digits and the decimal exponent of the first one.
    char sci[40];
    const char* const end = std::to_chars(sci, sci + sizeof sci, v, std::chars_format::scientific).ptr;
    const char* p = sci;
    char* o = out;
    if (*p == '-') {
        *o++ = '-';
        ++p;
    }
    // The shortest form needs at most 17 digits for a double and 9 for a float.
    char digits[24];
    int n = 0;
    for (; *p != 'e'; ++p)
        if (*p != '.') digits[n++] = *p;
    ++p;
    const bool negExp = *p == '-';
    // from_chars accepts no plus sign, so the sign is skipped here and applied by hand.
    ++p;
    int x = 0;
    std::from_chars(p, end, x);
    if (negExp) x = -x;

    // x is the exponent of the first digit. 1234567.5 has the digits 12345675 and x = 6, so the
    // point goes after seven digits; 1e15 as a double has x = 15 and takes this branch.
    if (x >= expFrom || x < -5) {
        *o++ = digits[0];
        if (n > 1) {
            *o++ = '.';
            std::memcpy(o, digits + 1, n - 1);
            o += n - 1;
        }
        *o++ = 'E';
        *o++ = x < 0 ? '-' : '+';
        const int ax = x < 0 ? -x : x;
        if (ax < 10) *o++ = '0';
        o = std::to_chars(o, o + 4, ax).ptr;
    } else if (x >= 0) {
        // Too few digits to reach the point: 1200 has the digits 12 and x = 3, so two zeros
        // follow.
        if (n <= x + 1) {
            std::memcpy(o, digits, n);
            o += n;
            for (int i = n; i <= x; ++i) *o++ = '0';
        } else {
            std::memcpy(o, digits, x + 1);
            o += x + 1;
            *o++ = '.';
            std::memcpy(o, digits + x + 1, n - x - 1);
            o += n - x - 1;
        }
    } else {
        *o++ = '0';
        *o++ = '.';
        // 0.00025 has x = -4, which puts three zeros between the point and 25.
        for (int i = -1; i > x; --i) *o++ = '0';
        std::memcpy(o, digits, n);
        o += n;
    }
    return static_cast<std::size_t>(o - out);
}

// The screen's notation; unset means the display text.
std::optional<Notation> g_screenNotation;

// "[-]M.MMeE" with M rounded to two decimals (ties away from zero), M below 10 (Scientific) or
// 1000 (Engineering), E a multiple of `step`. A mantissa that rounds up to the limit moves to
// the next exponent instead ("9.999e5" is "1.00e6").
std::string ExponentForm(const BigDouble& v, int step) {
    double m = v.Mantissa();
    std::int64_t e = v.Exponent();
    std::string out;
    if (m < 0) {
        out += '-';
        m = -m;
    }
    // NotationText only passes exponents from 5 up, so the remainder is not negative. 2.5e8 with
    // step 3 gives shift 2, e = 6 and m = 250, printed as "250.00e6".
    const int shift = static_cast<int>(e % step);
    e -= shift;
    for (int i = 0; i < shift; ++i) m *= 10;
    const double limit = step == 1 ? 10.0 : 1000.0;
    // Rounds once, to whole hundredths, so the limit test and the printed digits work on the same
    // integer.
    auto hundredths = static_cast<std::int64_t>(std::round(m * 100));
    if (hundredths >= static_cast<std::int64_t>(limit * 100)) {
        hundredths = 100;  // limit.00 is 1.00 of the next step
        e += step;
    }
    char buf[48];
    char* o = std::to_chars(buf, buf + sizeof buf, hundredths / 100).ptr;
    *o++ = '.';
    *o++ = static_cast<char>('0' + hundredths % 100 / 10);
    *o++ = static_cast<char>('0' + hundredths % 10);
    *o++ = 'e';
    o = std::to_chars(o, buf + sizeof buf, e).ptr;
    out.append(buf, o);
    return out;
}

template <class I>
std::string Decimal(I v) {
    // A 64-bit integer takes at most 20 characters, sign included.
    char buf[24];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

}  // namespace

namespace detail {

std::size_t WriteFormatG(char* out, double v) { return WriteG(out, v, 15); }

// One pass from left to right. An inserted argument is not scanned again, so braces inside it stay
// plain text. args must point to at least count texts.
std::string FillTemplate(std::string_view tmpl, const std::string* args, std::size_t count) {
    std::string out;
    out.reserve(tmpl.size() + 16 * count);
    std::size_t i = 0;
    while (i < tmpl.size()) {
        const char c = tmpl[i];
        // Doubled braces are tested before placeholders, so "{{0}}" gives "{0}" and not the
        // argument.
        if ((c == '{' || c == '}') && i + 1 < tmpl.size() && tmpl[i + 1] == c) {
            out += c;
            i += 2;
            continue;
        }
        if (c == '{') {
            // "{" digits "}" with an argument for that index; anything else is kept as written.
            std::size_t j = i + 1;
            std::size_t index = 0;
            // Takes nine digits at most, so the index cannot overflow; a longer number has a digit
            // where "}" is expected and is kept as written.
            while (j < tmpl.size() && j - i <= 9 && tmpl[j] >= '0' && tmpl[j] <= '9')
                index = index * 10 + static_cast<std::size_t>(tmpl[j++] - '0');
            if (j > i + 1 && j < tmpl.size() && tmpl[j] == '}' && index < count) {
                out += args[index];
                i = j + 1;
                continue;
            }
        }
        out += c;
        ++i;
    }
    return out;
}

}  // namespace detail

std::string FormatG(double v) {
    char buf[detail::kFormatGBuffer];
    return std::string(buf, WriteG(buf, v, 15));
}

// Stays in float on purpose of the digits: 0.1f gives "0.1", while the same value widened to
// double would show its rounding error.
std::string FormatG(float v) {
    char buf[detail::kFormatGBuffer];
    return std::string(buf, WriteG(buf, v, 7));
}

std::string NotationText(const BigDouble& v, Notation notation) {
    // Only finite amounts from 100,000 up (either sign) have another form.
    if (notation == Notation::Default || !v.IsFinite() || v.Mantissa() == 0 || v.Exponent() < 5)
        return v.ToString();
    return ExponentForm(v, notation == Notation::Engineering ? 3 : 1);
}

Notation NotationFromSetting(std::string_view value) {
    if (value == "scientific") return Notation::Scientific;
    if (value == "engineering") return Notation::Engineering;
    return Notation::Default;
}

std::string_view NotationSettingValue(Notation notation) {
    switch (notation) {
        case Notation::Scientific: return "scientific";
        case Notation::Engineering: return "engineering";
        case Notation::Default: break;
    }
    return "default";
}

namespace {
std::uint64_t g_notationSerial = 0;
}

void SetScreenNotation(Notation notation) {
    // Setting Default while nothing is set also counts as a change, because an empty optional
    // differs from any value.
    if (g_screenNotation != notation) ++g_notationSerial;
    g_screenNotation = notation;
}
void ClearScreenNotation() {
    if (g_screenNotation) ++g_notationSerial;
    g_screenNotation.reset();
}
std::uint64_t ScreenNotationSerial() { return g_notationSerial; }
std::optional<Notation> ScreenNotation() { return g_screenNotation; }

std::string NumberText(const BigDouble& v) {
    return g_screenNotation ? NotationText(v, *g_screenNotation) : v.ToString();
}
std::string NumberText(int v) { return Decimal(v); }
std::string NumberText(long v) { return Decimal(v); }
std::string NumberText(long long v) { return Decimal(v); }
std::string NumberText(unsigned v) { return Decimal(v); }
std::string NumberText(unsigned long v) { return Decimal(v); }
std::string NumberText(unsigned long long v) { return Decimal(v); }
std::string NumberText(double v) { return FormatG(v); }
std::string NumberText(float v) { return FormatG(v); }

std::string ValueText(const BigDouble& v) { return v.ToString("E"); }
std::string ValueText(double v) { return FormatG(v); }
std::string ValueText(float v) { return FormatG(v); }
std::string ValueText(int v) { return Decimal(v); }
std::string ValueText(long v) { return Decimal(v); }
std::string ValueText(long long v) { return Decimal(v); }
std::string ValueText(unsigned v) { return Decimal(v); }
std::string ValueText(unsigned long v) { return Decimal(v); }
std::string ValueText(unsigned long long v) { return Decimal(v); }
std::string ValueText(bool v) { return v ? "true" : "false"; }
std::string ValueText(std::string_view v) { return std::string(v); }
std::string ValueText(const std::string& v) { return v; }
// Without this overload a char pointer would pick the bool one, since a built-in conversion wins
// over the one to string_view. Null gives an empty text.
std::string ValueText(const char* v) { return v != nullptr ? std::string(v) : std::string(); }

}  // namespace idletree
