/*
 * Feeds short scripts to ParsePlayScript and checks the steps it returns, without carrying any of
 * them out. A good script gives a list of steps whose filled fields depend on the kind; a bad one
 * gives a false result and a message that starts with the line number. The tests cover the step
 * kinds with their arguments, the rejected forms, and the ways to name a form to open.
 */
#include <gtest/gtest.h>

#include <string>

// The script reader lives with the window code, which the tests do not link; it needs no window.
#include "app/desktop/PlayScript.cpp"

using namespace idletree;

TEST(PlayScript, ReadsEveryStepWithItsArguments) {
    std::string error;
    const auto steps = ParsePlayScript(
        "# a comment\n"
        "frames 3\n"
        "key escape   # trailing comment\n"
        "\n"
        "tap NodeLayerUIForm btn_ClickB 7\n"
        "slide SettingUIForm sld_musicVolume 0.25\n"
        "drag 1 2 3.5 4\n"
        "expect setting Setting.SoundMuted true\n"
        "expect layout\n"
        "touch NodeUIForm btn_OpenNodeLayerZF\n",
        error);
    ASSERT_TRUE(steps) << error;
    // Ten lines give eight steps: the comment line and the blank one produce none.
    ASSERT_EQ(steps->size(), 8u);
    EXPECT_EQ((*steps)[0].kind, PlayStep::Kind::Frames);
    EXPECT_EQ((*steps)[0].numbers.at(0), 3.0f);
    EXPECT_EQ((*steps)[1].text, "escape");
    EXPECT_EQ((*steps)[1].line, 3);
    EXPECT_EQ((*steps)[2].form, "NodeLayerUIForm");
    EXPECT_EQ((*steps)[2].key, 7);
    // 0.25 is exact in binary, so comparing floats for equality is sound here.
    EXPECT_EQ((*steps)[3].numbers.at(0), 0.25f);
    EXPECT_EQ((*steps)[4].numbers.size(), 4u);
    EXPECT_EQ((*steps)[5].value, "true");
    EXPECT_EQ((*steps)[6].kind, PlayStep::Kind::ExpectLayout);
    EXPECT_EQ((*steps)[7].kind, PlayStep::Kind::Touch);
    EXPECT_EQ((*steps)[7].widget, "btn_OpenNodeLayerZF");
    // The index after the widget is optional; without one the key stays unset, unlike the 7 of the
    // tap above.
    EXPECT_FALSE((*steps)[7].key);
}

TEST(PlayScript, BadLinesAreRejectedWithTheirLineNumber) {
    struct Case {
        const char* script;
        // Only the start of the expected message, so its tail can be reworded without touching the
        // table.
        const char* error;
    };
    // Some rows guard less obvious limits: "nan" can be read as a float yet is refused as a
    // coordinate, a slider stops short of 1.5, and a known form id is still refused when its
    // arguments do not fit. The "click 10" row puts its mistake on the second line to show that
    // the count moves on.
    const Case cases[] = {
        {"frames 0", "line 1: frames takes"},
        {"frames two", "line 1: frames takes"},
        {"key ctrl", "line 1: key takes"},
        {"key 5", "line 1: key takes"},
        {"expect focus GameUIForm", "line 1: expect focus takes"},
        {"expect help maybe", "line 1: expect help takes on or off"},
        {"expect hint", "line 1: expect hint takes on or off"},
        {"expect window 540", "line 1: expect window takes W H"},
        {"frames 1\nclick 10", "line 2: click takes"},
        {"tap GameUIForm", "line 1: tap takes"},
        {"touch GameUIForm", "line 1: touch takes"},
        {"tap GameUIForm btn_X key", "line 1: tap takes"},
        {"slide SettingUIForm sld_musicVolume 1.5", "line 1: slide takes"},
        {"resize 10 10", "line 1: resize takes"},
        {"expect", "line 1: expect takes"},
        {"expect nothing", "line 1: unknown expectation 'nothing'"},
        {"jump 3", "line 1: unknown step 'jump'"},
        {"click nan 3", "line 1: click takes"},
        {"open", "line 1: open takes"},
        {"open 999", "line 1: open: '999' is not a form id"},
        {"open abc", "line 1: open: 'abc' is not a form id"},
        {"open 213", "line 1: open 213: tap the button"},
        {"open 205 0", "line 1: open 205 takes ICON AMOUNT"},
        {"open 205 x 10", "line 1: open 205 takes ICON AMOUNT"},
        {"open 204 lots", "line 1: open 204: bad amount"},
        {"open 206 1", "line 1: open 206 takes no argument"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ParsePlayScript(c.script, error)) << c.script;
        // rfind with position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.script << " -> " << error;
    }
}

TEST(PlayScript, OpenTakesAFormByNumberOrNameWithItsUserData) {
    std::string error;
    // A form name is turned into its number, so OfflineUI comes back as "204". The arguments stay
    // text, and 2.5E3 keeps its spelling.
    const auto steps = ParsePlayScript("open 205 1 2.5E3\nopen OfflineUI 100\nopen 206\n", error);
    ASSERT_TRUE(steps) << error;
    ASSERT_EQ(steps->size(), 3u);
    EXPECT_EQ((*steps)[0].kind, PlayStep::Kind::Open);
    EXPECT_EQ((*steps)[0].text, "205");
    EXPECT_EQ((*steps)[0].args, (std::vector<std::string>{"1", "2.5E3"}));
    EXPECT_EQ((*steps)[1].text, "204");
    EXPECT_EQ((*steps)[1].args, (std::vector<std::string>{"100"}));
    EXPECT_TRUE((*steps)[2].args.empty());
}

TEST(PlayScript, ReadsTheKeyboardAndComfortSteps) {
    std::string error;
    const auto steps = ParsePlayScript(
        "key shift+tab\nkey 3\nexpect focus GameUIForm/GuYongComponent btn_Unlock 0\nexpect focus none\n"
        "expect help on\nexpect hint off\nexpect window 600 900\n",
        error);
    ASSERT_TRUE(steps) << error;
    ASSERT_EQ(steps->size(), 7u);
    EXPECT_EQ((*steps)[0].text, "shift+tab");
    EXPECT_EQ((*steps)[1].text, "3");
    EXPECT_EQ((*steps)[2].kind, PlayStep::Kind::ExpectFocus);
    EXPECT_EQ((*steps)[2].form, "GameUIForm/GuYongComponent");
    // Index 0 is a real target, the first one, and must not be taken for a missing index.
    EXPECT_EQ((*steps)[2].key, 0);
    // "none" leaves the target empty: no focus is expected.
    EXPECT_EQ((*steps)[3].kind, PlayStep::Kind::ExpectFocus);
    EXPECT_TRUE((*steps)[3].form.empty());
    EXPECT_EQ((*steps)[4].kind, PlayStep::Kind::ExpectHelp);
    EXPECT_EQ((*steps)[4].value, "on");
    EXPECT_EQ((*steps)[5].kind, PlayStep::Kind::ExpectHint);
    EXPECT_EQ((*steps)[5].value, "off");
    EXPECT_EQ((*steps)[6].numbers, (std::vector<float>{600, 900}));
}
