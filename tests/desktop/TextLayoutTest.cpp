#include <gtest/gtest.h>

#include <string>
#include <vector>

// The layout lives with the window code, which the tests do not link; it has no dependency on the
// window, so the test builds it in.
#include "app/desktop/TextLayout.cpp"

using namespace idletree;

namespace {

// Every character one unit wide, so widths count characters.
float Unit(char32_t) { return 1.0f; }

std::vector<std::string> Lines(std::string_view text, float width, bool balanced = false) {
    std::vector<std::string> out;
    const auto lines = balanced ? LayoutTextBalanced(text, Rgba::White(), width, Unit)
                                : LayoutText(text, Rgba::White(), width, Unit);
    for (const auto& line : lines) {
        std::string s;
        for (const auto& run : line.runs) s += run.utf8;
        out.push_back(s);
    }
    return out;
}

TEST(RichText, ColourTagsColourTheirRunsAndNest) {
    const auto lines = LayoutText("a<color=#57BE85>b<color=red>c</color>d</color>e", Rgba::White(), 0.0f, Unit);
    ASSERT_EQ(lines.size(), 1u);
    const auto& runs = lines[0].runs;
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[0].utf8, "a");
    EXPECT_EQ(runs[0].color, Rgba::White());
    EXPECT_EQ(runs[1].color, (Rgba{0x57, 0xBE, 0x85, 255}));
    EXPECT_EQ(runs[2].color, Rgba::Red());
    EXPECT_EQ(runs[3].color, (Rgba{0x57, 0xBE, 0x85, 255}));
    EXPECT_EQ(runs[4].color, Rgba::White());
    EXPECT_FLOAT_EQ(runs[4].x, 4.0f);
    EXPECT_FLOAT_EQ(lines[0].width, 5.0f);
}

TEST(RichText, WhatIsNotAColourTagStaysText) {
    struct Case {
        const char* text;
        const char* plain;
    };
    const Case cases[] = {
        {"<color=#FFAA00AA>金币</color>", "金币"},
        {"<color=YELLOW>x</color>", "x"},
        {"<color=#GG0000>x</color>", "<color=#GG0000>x"},  // an unreadable colour is shown as written
        {"<color=##f2eadd>x</color>", "x"},                  // a doubled '#' still names the colour
        {"<color=###f2eadd>x</color>", "<color=###f2eadd>x"},
        {"<b>x</b>", "<b>x</b>"},
        {"1 < 2 > 0", "1 < 2 > 0"},
        {"</color>x", "x"},                                   // a stray close changes nothing
        {"<color=red>open", "open"},
        {"a\xFF" "b", "a\xEF\xBF\xBD" "b"},                   // invalid UTF-8 becomes U+FFFD
    };
    for (const auto& c : cases) EXPECT_EQ(PlainText(c.text), c.plain) << c.text;
}

TEST(LineBreaking, ChineseBreaksBetweenAnyTwoCharactersLatinAtSpaces) {
    EXPECT_EQ(Lines("能量点增加了很多", 3.0f), (std::vector<std::string>{"能量点", "增加了", "很多"}));
    EXPECT_EQ(Lines("gold per second", 9.0f), (std::vector<std::string>{"gold per", "second"}));
    EXPECT_EQ(Lines("金币x2 bonus", 5.0f), (std::vector<std::string>{"金币x2", "bonus"}));
    // A word longer than the line is cut where the width runs out.
    EXPECT_EQ(Lines("abcdefgh", 3.0f), (std::vector<std::string>{"abc", "def", "gh"}));
    // A number stays whole beside Chinese.
    EXPECT_EQ(Lines("第123层", 3.0f), (std::vector<std::string>{"第", "123", "层"}));
}

TEST(LineBreaking, PunctuationStaysWithItsText) {
    // Never before closing punctuation: the comma takes the character before it along.
    EXPECT_EQ(Lines("你好，世界。", 2.0f), (std::vector<std::string>{"你", "好，", "世", "界。"}));
    // Never after opening punctuation.
    EXPECT_EQ(Lines("看《书名》", 2.0f), (std::vector<std::string>{"看", "《书", "名》"}));
    EXPECT_EQ(Lines("win, then", 4.0f), (std::vector<std::string>{"win,", "then"}));
}

TEST(LineBreaking, NewlinesAndColoursAcrossBreaks) {
    EXPECT_EQ(Lines("一\n二三", 0.0f), (std::vector<std::string>{"一", "二三"}));
    EXPECT_EQ(Lines("", 5.0f), (std::vector<std::string>{""}));
    const auto lines = LayoutText("<color=red>红色文字</color>白", Rgba::White(), 3.0f, Unit);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].runs.size(), 2u);
    EXPECT_EQ(lines[1].runs[0].color, Rgba::Red());
    EXPECT_EQ(lines[1].runs[1].color, Rgba::White());
    EXPECT_FLOAT_EQ(lines[1].runs[1].x, 1.0f);
}

}  // namespace

// A centred caption is not left with a stub of a last line; one whose lines are even stays as
// it is, and so does a line that fits.
TEST(TextLayout, BalancedCaptionsEvenOutAStubLastLine) {
    const auto balanced = [](std::string_view text, float width) { return Lines(text, width, true); };
    EXPECT_EQ(Lines("看广告领钻石", 5.0f), (std::vector<std::string>{"看广告领钻", "石"}));
    EXPECT_EQ(balanced("看广告领钻石", 5.0f), (std::vector<std::string>{"看广告", "领钻石"}));
    EXPECT_EQ(balanced("用钻石立即获得收益", 7.0f), (std::vector<std::string>{"用钻石立即", "获得收益"}));
    EXPECT_EQ(balanced("一二三四五六七", 4.0f), Lines("一二三四五六七", 4.0f));  // 4 + 3: even enough
    EXPECT_EQ(balanced("看广告", 5.0f), (std::vector<std::string>{"看广告"}));
    // As many lines as the plain layout gives (5, 5, 1), evened out.
    EXPECT_EQ(balanced("甲乙丙丁戊己庚辛壬癸子", 5.0f), (std::vector<std::string>{"甲乙丙丁", "戊己庚辛", "壬癸子"}));
}

