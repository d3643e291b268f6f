/*
 * Runs tables of numbers through the text functions and compares the results exactly, so a changed
 * digit, sign or exponent style fails a row. BigDouble has two texts: the display text, rounded
 * and meant for reading, and the save text, which Parse must turn back into an equal value. The
 * parsing tests fix which texts are accepted, where they overflow to infinity or sink to zero, and
 * what the errors say. The last group covers plain doubles, floats and integers, and the
 * placeholder templates that put them into sentences. Most expectations sit right beside a
 * boundary where the form changes.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <string_view>

#include "core/BigDouble.h"
#include "core/NumberText.h"

using namespace idletree;

namespace {

// An exponent that reaches this limit reads as infinity, so kLimit - 1, which is
// 9223372036854775806, is the largest finite exponent in the tables.
constexpr std::int64_t kLimit = BigDouble::ExpLimit;
const double kInf = std::numeric_limits<double>::infinity();

// Gives m times ten to the power e. The tables need it for values outside the range of a double,
// such as ME(2, -7) written by exponent or ME(5, kLimit - 1), which no literal can hold.
BigDouble ME(double m, std::int64_t e) { return BigDouble::FromMantissaExponent(m, e); }

}  // namespace

// The exponent form starts at 100,000, and the choice is made before rounding: 99999.996 stays in
// the plain form and rounds to "100000", while 100000 itself gives "1E5". Plain values keep at
// most two decimals and the mantissa at most three, with trailing zeros dropped.
TEST(BigDoubleText, DisplayText) {
    struct Case {
        BigDouble value;
        const char* text;
    };
    // Negative values do not switch at 100,000: -250000 stays plain. A mantissa that rounds up is
    // not carried into the exponent, so 999950, which is 9.9995 times 10^5, becomes "10E5" and not
    // "1E6".
    const Case cases[] = {
        {99999.994, "99999.99"},
        {99999.996, "100000"},  // below the threshold before rounding
        {100000, "1E5"},
        {123456, "1.235E5"},
        {123456789, "1.235E8"},
        {0.125, "0.12"},  // ties to even
        {0.375, "0.38"},
        {-250000, "-250000"},
        {12345.678, "12345.68"},
        {0.5, "0.5"},
        {42, "42"},
        {1000000, "1E6"},
        {ME(2.5, 100), "2.5E100"},
        {ME(9.9996, 7), "10E7"},  // rounds up to 10 and keeps its exponent
        {999950, "10E5"},
        {106250, "1.063E5"},  // the mantissa's third decimal rounds half away from zero
        {ME(1.5, 21), "1.5E21"},
        {ME(5, kLimit - 1), "5E9223372036854775806"},
        {0, "0"},
        {0.004, "0"},
        {-0.004, "0"},  // no minus sign on a zero
        {ME(1, -300), "0"},
        {-123456789.125, "-123456789.12"},
        {-5e13, "-50000000000000"},  // too big to round to cents: as it is
        {ME(-1.5, 20), "-1.5E+20"},
        {ME(-1.5, 400), "-1.5E400"},  // a negative past the doubles keeps its digits
        {BigDouble::NaN, "NaN"},
        {BigDouble::PositiveInfinity, "Infinity"},
        {BigDouble::NegativeInfinity, "-Infinity"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.ToString(), c.text) << ::testing::PrintToString(c.value);
        EXPECT_EQ(c.value.ToString("G"), c.text) << "any other format is the display text";
        // This equality holds while no screen notation is set. A test that sets one has to clear
        // it again, or these rows would see the other form.
        EXPECT_EQ(NumberText(c.value), c.text);
    }
}

// Exponents from -6 to 20 are written as a double, with a signed exponent of at least two digits
// where one is needed ("1E-06", "1E+16"). Outside that range comes the mantissa and a bare
// exponent ("2E-7", "1.5E21"). Saves hold both styles, so Parse has to read both.
TEST(BigDoubleText, SaveText) {
    struct Case {
        BigDouble value;
        const char* text;
    };
    const Case cases[] = {
        {0, "0"},
        {1234.5, "1234.5"},
        {1234567.5, "1234567.5"},
        {0.00025, "0.00025"},
        {ME(1, -5), "0.00001"},
        {ME(1, -6), "1E-06"},  // exponent -6: still the double form
        {ME(-2.5, -6), "-2.5E-06"},
        {ME(2, -7), "2E-7"},  // exponent -7: the mantissa form
        {ME(2.75, -9), "2.75E-9"},
        {ME(1, 16), "1E+16"},
        {ME(1.5, 20), "1.5E+20"},
        {ME(1.5, 21), "1.5E21"},
        {ME(-1.5, 21), "-1.5E21"},
        {ME(9.99, 308), "9.99E308"},
        {ME(1.2345678901234567, 50), "1.2345678901234567E50"},
        {ME(1, kLimit - 1), "1E9223372036854775806"},
        {ME(1, -kLimit + 1), "1E-9223372036854775806"},
        {123456789, "123456789"},
        {110, "110"},
        {BigDouble::NaN, "NaN"},
        {BigDouble::PositiveInfinity, "Infinity"},
        {BigDouble::NegativeInfinity, "-Infinity"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.ToString("E"), c.text);
        EXPECT_EQ(ValueText(c.value), c.text);
        const BigDouble back = BigDouble::Parse(c.text);
        if (c.value.IsNaN()) {
            EXPECT_TRUE(back.IsNaN());
        } else {
            // Exact equality, not nearness: a value that drifted by one ulp on saving would change
            // a little with each save and load.
            EXPECT_EQ(back, c.value) << c.text;
        }
    }
}

// The generator has a fixed seed, so a failing value comes up again on the next run with the same
// library. The loops cover 801 exponents with 30 short decimals each.
TEST(BigDoubleText, SaveTextRoundTrips) {
    // Decimals of up to 15 digits at every exponent (through the double form from -6 to 20),
    // and full-precision mantissas where the save text carries the mantissa itself.
    std::mt19937_64 gen(23);
    std::uniform_int_distribution<int> digitCount(1, 15);
    for (std::int64_t e = -400; e <= 400; ++e) {
        for (int i = 0; i < 30; ++i) {
            const int n = digitCount(gen);
            // The first digit is 1 to 9, which keeps the mantissa at 1 or more and below 10.
            std::string digits(1, static_cast<char>('1' + gen() % 9));
            for (int j = 1; j < n; ++j) digits += static_cast<char>('0' + gen() % 10);
            // The added "0" keeps the decimal part from being empty: the single digit "7" becomes
            // "7.0", and "314" becomes "3.140", the same value.
            const BigDouble x = ME(std::stod(digits.substr(0, 1) + "." + digits.substr(1) + "0"), e);
            ASSERT_EQ(BigDouble::Parse(x.ToString("E")), x) << x.ToString("E");
        }
        // Between these exponents the text goes through a double, where rounding can shift the
        // last digit of a full-precision mantissa, so an exact round trip is asked for outside
        // them.
        if (e < -6 || e > 20) {
            const double m = std::uniform_real_distribution<double>(1, 10)(gen);
            const BigDouble x = ME(m, e);
            ASSERT_EQ(BigDouble::Parse(x.ToString("E")), x) << x.ToString("E");
        }
    }
    // Doubles from game formulas with short decimals: the save text is the short form.
    EXPECT_EQ(BigDouble(2.5e-6).ToString("E"), "2.5E-06");
    // The comparison is exact. Reading 2.5 and scaling it by a power of ten could land an ulp away
    // from the literal 2.5e-6.
    EXPECT_EQ(BigDouble::Parse("2.5E-6").ToDouble(), 2.5e-6);
    EXPECT_EQ(BigDouble::Parse("2.5E-06").ToDouble(), 2.5e-6);
    EXPECT_EQ(BigDouble(0.81).ToString("E"), "0.81");
    // The save text keeps the third decimal that the display text rounds away to "100000".
    EXPECT_EQ(BigDouble(99999.996).ToString("E"), "99999.996");
}

// An upper-case E separates a mantissa from an integer exponent, and the pair is then normalised:
// "12E3" becomes 1.2 and 4. In "15E9223372036854775806" that step adds one to the exponent, which
// reaches the limit and gives infinity. Doubles out of range do not fail either: "1e400" is
// infinity and "1e-400" is zero.
TEST(BigDoubleText, ParseAccepts) {
    struct Case {
        const char* text;
        BigDouble value;
    };
    const Case cases[] = {
        {"1.5E21", ME(1.5, 21)},
        {"1E+16", ME(1, 16)},
        {"1E16", ME(1, 16)},
        {"2.75E-9", ME(2.75, -9)},
        {"2.5E-06", 2.5e-6},
        {"2.5E-6", 2.5e-6},
        {"+1.5E+3", 1500},
        {"-2E5", -200000},
        {"12E3", ME(1.2, 4)},        // the pair is normalised
        {"0.05E2", 5},
        {"0E99", 0},
        {"1E9223372036854775806", ME(1, kLimit - 1)},
        {"1E9223372036854775807", BigDouble::PositiveInfinity},  // the limit itself
        {"15E9223372036854775806", BigDouble::PositiveInfinity},  // normalising reaches it
        {"1E-9223372036854775808", 0},
        {"0", 0},
        {"1234.5", 1234.5},
        {"-0.5", -0.5},
        {"+7", 7},
        {"-0", 0},
        {".5", 0.5},
        {"1e5", 100000},  // a lower-case exponent is part of the double
        {"1e400", BigDouble::PositiveInfinity},
        {"-1e400", BigDouble::NegativeInfinity},
        {"1e-400", 0},
        {"Infinity", BigDouble::PositiveInfinity},
        {"-Infinity", BigDouble::NegativeInfinity},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BigDouble::Parse(c.text), c.value) << c.text;
        const auto tried = BigDouble::TryParse(c.text);
        // Must stop the test here, because the next line dereferences the optional.
        ASSERT_TRUE(tried.has_value()) << c.text;
        EXPECT_EQ(*tried, c.value) << c.text;
    }
    EXPECT_TRUE(BigDouble::Parse("NaN").IsNaN());
    EXPECT_TRUE(BigDouble::TryParse("NaN")->IsNaN());
}

// The whole text has to be used up: no spaces around it, one sign at most, no hex, no decimal
// comma. An exponent one step past the 64-bit range is an error, while the last one inside it is
// accepted as infinity or zero.
TEST(BigDoubleText, ParseRejects) {
    const char* const bad[] = {
        "",      "abc",     "1.5E",    "E5",     "E",        "1.5Ex",   "1.5E5x",  "1.5x",
        " 1",    "1 ",      "1.5E 5",  "++1",    "+-1",      "1E++5",   "1E+-5",   "1.5EE5",
        "0x10",  "1,5",     "--1",     "+",      "-",        "1E9223372036854775808",
        "1E-9223372036854775809",      "1.5E5.0", "1e",      "NaNE",    "nan",     "-NaN",
    };
    for (const char* text : bad) {
        EXPECT_FALSE(BigDouble::TryParse(text).has_value()) << '"' << text << '"';
        try {
            BigDouble::Parse(text);
            // Reached when Parse returns instead of throwing.
            ADD_FAILURE() << "accepted \"" << text << '"';
        } catch (const BigDoubleParseError& e) {
            const std::string what = e.what();
            // The message has to carry the rejected text so that a bad save can be traced. For the
            // empty text this holds trivially.
            EXPECT_NE(what.find(text), std::string::npos) << what;
        }
    }
    // A text that reads as a double but is not a number.
    try {
        BigDouble::Parse("nan");
        ADD_FAILURE() << "accepted nan";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Invalid argument: nan");
    }
    try {
        BigDouble::Parse("1.5Ex");
        ADD_FAILURE();
    } catch (const std::invalid_argument& e) {
        // Caught here through the base class, so callers that handle std::invalid_argument also
        // see this error, with the text in quotes.
        EXPECT_NE(std::string(e.what()).find("\"1.5Ex\""), std::string::npos) << e.what();
    }
}

// Doubles print the shortest digits that read back as the same value. The exponent form starts at
// 1e15 and again below 1e-5: 1e14 is written out and 1e15 is "1E+15", 1e-5 is "0.00001" and 1e-6
// is "1E-06". Negative zero loses its sign.
TEST(NumberText, FormatGDouble) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {1e16, "1E+16"},
        {1e15, "1E+15"},
        {123456789012345.0, "123456789012345"},
        {999999999999999.9, "999999999999999.9"},
        {1.2345678901234568e17, "1.2345678901234568E+17"},
        {1234567.5, "1234567.5"},
        {12345.678, "12345.678"},
        {100, "100"},
        {1e14, "100000000000000"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1.0 / 3, "0.3333333333333333"},
        {0.00025, "0.00025"},
        {1e-5, "0.00001"},
        {1e-6, "1E-06"},
        {2.5e-6, "2.5E-06"},
        {-1e-7, "-1E-07"},
        {-2.5, "-2.5"},
        {DBL_MAX, "1.7976931348623157E+308"},
        {5e-324, "5E-324"},
        {0.0, "0"},
        {-0.0, "0"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {kInf, "Infinity"},
        {-kInf, "-Infinity"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatG(c.value), c.text);
        EXPECT_EQ(NumberText(c.value), c.text);
        EXPECT_EQ(ValueText(c.value), c.text);
    }
}

// Floats switch to the exponent form at 1e7, much earlier than doubles: 9999999 is written out and
// 1e7 is "1E+07". They need their own overload, since 0.01f widened to a double would print as
// 0.00999999977 and more digits.
TEST(NumberText, FormatGFloat) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {0.01f, "0.01"},  // the float's own shortest digits, not the widened double's
        {0.05f, "0.05"},
        {1.35f, "1.35"},
        {1234567.0f, "1234567"},
        {9999999.0f, "9999999"},
        {1e7f, "1E+07"},
        {16777216.0f, "1.6777216E+07"},
        {3.4028235e38f, "3.4028235E+38"},
        {1e-5f, "0.00001"},
        {1e-6f, "1E-06"},
        {-0.0f, "0"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatG(c.value), c.text);
        EXPECT_EQ(NumberText(c.value), c.text);
        EXPECT_EQ(ValueText(c.value), c.text);
    }
}

TEST(NumberText, IntegersAndValues) {
    EXPECT_EQ(NumberText(-5), "-5");
    EXPECT_EQ(NumberText(5u), "5");
    // The expected text assumes a 64-bit long.
    EXPECT_EQ(NumberText(std::numeric_limits<long>::min()), "-9223372036854775808");
    EXPECT_EQ(NumberText(std::numeric_limits<long long>::max()), "9223372036854775807");
    EXPECT_EQ(NumberText(std::numeric_limits<unsigned long long>::max()), "18446744073709551615");
    EXPECT_EQ(NumberText(BigDouble(123456)), "1.235E5");
    // The same number as above in save form: ValueText gives the exact digits where NumberText
    // rounds to "1.235E5".
    EXPECT_EQ(ValueText(BigDouble(123456)), "123456");
    // Booleans are words here, although they would also convert to the integers 1 and 0.
    EXPECT_EQ(ValueText(true), "true");
    EXPECT_EQ(ValueText(false), "false");
    EXPECT_EQ(ValueText(-12), "-12");
    EXPECT_EQ(ValueText(7ul), "7");
    EXPECT_EQ(ValueText("能量点"), "能量点");
    EXPECT_EQ(ValueText(std::string("a b")), "a b");
    EXPECT_EQ(ValueText(std::string_view("x")), "x");
}

// Placeholders are filled in one pass, so text brought in by an argument is not scanned again.
// Doubled braces give a single brace, and anything that is not a plain index of a given argument
// stays as written, including an index too large for an integer.
TEST(NumberText, FormatText) {
    struct Case {
        // Holds the finished text, because the rows differ in the number and types of their
        // arguments and could not share one call in the loop.
        std::string got;
        const char* want;
    };
    const std::string name = "金币";
    const Case cases[] = {
        {FormatText("第{0}层", 3), "第3层"},
        {FormatText("{0}/{1}", BigDouble(123456), 7), "1.235E5/7"},
        {FormatText("+{0}", 2.5), "+2.5"},
        {FormatText("+{0}", 0.01f), "+0.01"},
        {FormatText("{1}{0}{1}", name, std::string_view("x")), "x金币x"},
        {FormatText("{0} {1} {2}", "a", 5u, 9LL), "a 5 9"},
        {FormatText("{0}", 'c'), "c"},
        {FormatText("{{0}} is {0}", 1), "{0} is 1"},
        {FormatText("}}{{", 1), "}{"},
        {FormatText("{2} left", 1), "{2} left"},  // no such argument: kept as written
        {FormatText("{0:N2} {a} {} { {0", 1), "{0:N2} {a} {} { {0"},
        {FormatText("a } b"), "a } b"},
        {FormatText("{99999999999999999999}", 1), "{99999999999999999999}"},
        {FormatText("{0}", "{1}"), "{1}"},  // arguments are not templates
        {FormatText("{10}{0}", 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, "ten"), "ten0"},
        {FormatText("no placeholders"), "no placeholders"},
        {FormatText("", 1), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}
