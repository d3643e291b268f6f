// Screen notations for big numbers: the three forms over a table of amounts, the switch that
// makes NumberText and FormatText use one, and what never changes with it (the display text,
// the save text, numbers that are not big numbers).
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "core/BigDouble.h"
#include "core/NumberText.h"

namespace idletree {
namespace {

class NotationTest : public ::testing::Test {
protected:
    void TearDown() override { ClearScreenNotation(); }
};

BigDouble Big(const char* saveText) { return BigDouble::Parse(saveText); }

TEST_F(NotationTest, EachNotationOverATableOfAmounts) {
    struct Case {
        BigDouble value;
        const char* scientific;
        const char* engineering;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {BigDouble(0.0), "0", "0"},
        {BigDouble(0.5), "0.5", "0.5"},
        {BigDouble(99999.0), "99999", "99999"},
        {BigDouble(99999.994), "99999.99", "99999.99"},  // still below 100,000: the display text
        {BigDouble(-5.25), "-5.25", "-5.25"},
        {BigDouble(1e5), "1.00e5", "100.00e3"},
        {BigDouble(123456.0), "1.23e5", "123.46e3"},
        {Big("1.2345E45"), "1.23e45", "1.23e45"},
        {Big("9.99996E5"), "1.00e6", "1.00e6"},  // rounding carries into the next exponent
        {Big("9.99996E7"), "1.00e8", "100.00e6"},
        {BigDouble(1e308), "1.00e308", "100.00e306"},
        {Big("1E1000"), "1.00e1000", "10.00e999"},
        {Big("-1.2345E45"), "-1.23e45", "-1.23e45"},
        {Big("-4.5678E100"), "-4.57e100", "-45.68e99"},
        {BigDouble::NaN, "NaN", "NaN"},
        {BigDouble(inf), "Infinity", "Infinity"},
        {BigDouble(-inf), "-Infinity", "-Infinity"},
    };
    for (const Case& c : cases) {
        const std::string display = c.value.ToString();
        EXPECT_EQ(NotationText(c.value, Notation::Default), display) << display;
        EXPECT_EQ(NotationText(c.value, Notation::Scientific), c.scientific) << display;
        EXPECT_EQ(NotationText(c.value, Notation::Engineering), c.engineering) << display;
    }
}

TEST_F(NotationTest, TheScreenNotationChangesOnlyBigNumbersInTexts) {
    const BigDouble big = Big("1.2345E45");
    const std::string display = big.ToString();
    const std::string save = big.ToString("E");
    ASSERT_FALSE(ScreenNotation().has_value());
    EXPECT_EQ(NumberText(big), display);

    SetScreenNotation(Notation::Scientific);
    EXPECT_EQ(NumberText(big), "1.23e45");
    EXPECT_EQ(FormatText("x{0} {1} {2} {3}", big, 123456, 1e20, 2.5f), "x1.23e45 123456 1E+20 2.5");
    // The display and save texts, and the console's value form, stay as they were.
    EXPECT_EQ(big.ToString(), display);
    EXPECT_EQ(big.ToString("E"), save);
    EXPECT_EQ(ValueText(big), save);

    SetScreenNotation(Notation::Engineering);
    EXPECT_EQ(FormatText("{0}", BigDouble(1e5)), "100.00e3");
    SetScreenNotation(Notation::Default);
    EXPECT_EQ(NumberText(big), display);
    ClearScreenNotation();
    EXPECT_FALSE(ScreenNotation().has_value());
    EXPECT_EQ(NumberText(BigDouble(1e5)), BigDouble(1e5).ToString());
}

TEST_F(NotationTest, SettingValuesReadBackAndUnknownOnesAreTheDefault) {
    for (const Notation n : {Notation::Default, Notation::Scientific, Notation::Engineering})
        EXPECT_EQ(NotationFromSetting(NotationSettingValue(n)), n);
    EXPECT_EQ(NotationSettingValue(Notation::Scientific), "scientific");
    for (const char* odd : {"", "Scientific", "eng", "标准"})
        EXPECT_EQ(NotationFromSetting(odd), Notation::Default) << odd;
}

}  // namespace
}  // namespace idletree
