// Big-number texts found by fuzzing.
#include <gtest/gtest.h>

#include <string>

#include "core/BigDouble.h"

namespace idletree {
namespace {

// Amounts from 1e-6 to 1e21 are saved as their double's shortest digits ("5.555555555555556E+19");
// reading that text split at the "E" gave a mantissa a few units off, so the amount moved with
// every save and load.
TEST(FuzzFindings, SaveTextsOfDoubleSizedAmountsReadBackExactly) {
    const char* texts[] = {
        "55555555555555555555", "123456789012345678901", "0.30000000000000004", "98765.4321",
        "1.0000000000000002",   "0.0000012345678901234", "-7777777777777777777", "3.3333333333333335E+19",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const BigDouble x = BigDouble::Parse(text);
        const std::string saved = x.ToString("E");
        const BigDouble back = BigDouble::Parse(saved);
        EXPECT_EQ(back.Mantissa(), x.Mantissa()) << saved;
        EXPECT_EQ(back.Exponent(), x.Exponent()) << saved;
        EXPECT_EQ(back.ToString("E"), saved);
    }
}

// What was stored before keeps its meaning: large amounts still read mantissa and exponent
// apart, and a display text reads as its number.
TEST(FuzzFindings, OtherExponentTextsReadAsBefore) {
    const BigDouble big = BigDouble::Parse("1.2345678901234567E25");
    EXPECT_EQ(big.Mantissa(), 1.2345678901234567);
    EXPECT_EQ(big.Exponent(), 25);
    const BigDouble tiny = BigDouble::Parse("2.5E-7");
    EXPECT_EQ(tiny.Mantissa(), 2.5);
    EXPECT_EQ(tiny.Exponent(), -7);
    EXPECT_EQ(BigDouble::Parse("1.235E5").ToDouble(), 123500.0);
    EXPECT_EQ(BigDouble::Parse("1E+16").ToString("E"), "1E+16");
    EXPECT_EQ(BigDouble::TryParse("1.5E"), std::nullopt);
}

}  // namespace
}  // namespace idletree
