/*
 * Runs ParseCommandLine over argument lists and checks which of its two results is set: line, with
 * the subcommand, its arguments and the flag values, or error, with a message. Which flags are
 * accepted depends on the subcommand, and play is assumed when none is given.
 */
#include <gtest/gtest.h>

#include "platform/CommandLine.h"

using namespace idletree;

TEST(CommandLine, DefaultsToPlayAndTakesFlagsAnywhere) {
    auto p = ParseCommandLine({});
    ASSERT_TRUE(p.line);
    EXPECT_EQ(p.line->command, "play");

    // Flags stand before and after the subcommand here; a word that is neither a flag, a flag's
    // value nor the subcommand ends up in args.
    p = ParseCommandLine({"--seed", "7", "console", "script.txt", "--data-dir", "/tmp/x", "--clock",
                          "2026-01-02T03:04:05"});
    ASSERT_TRUE(p.line) << p.error->message;
    EXPECT_EQ(p.line->command, "console");
    EXPECT_EQ(p.line->args, std::vector<std::string>{"script.txt"});
    EXPECT_EQ(*p.line->seed, 7u);
    EXPECT_EQ(*p.line->dataDir, "/tmp/x");
    EXPECT_EQ(*p.line->clock, "2026-01-02T03:04:05");
}

TEST(CommandLine, RejectsBadInput) {
    // Covers unknown names, flags with no value, and values that are malformed or out of range:
    // 99999999999 does not fit in 32 bits, --clock wants a T between date and time, and --frames
    // refuses 0.
    const std::vector<std::vector<std::string>> bad = {
        {"--frobnicate"}, {"dance"}, {"--seed"}, {"--seed", "-1"}, {"--seed", "12x"},
        {"--seed", "99999999999"}, {"--clock", "2026-01-02 03:04:05"}, {"--data-dir"},
        {"--frames", "0"}, {"--frames", "ten"}, {"--screenshot"}, {"--key"},
    };
    for (const auto& argv : bad) {
        auto p = ParseCommandLine(argv);
        EXPECT_FALSE(p.line) << argv[0];
        EXPECT_TRUE(p.error) << argv[0];
    }
}

TEST(CommandLine, UsageListsEverySubcommand) {
    const std::string usage = UsageText();
    for (const auto& s : Subcommands()) EXPECT_NE(usage.find(s.synopsis), std::string::npos) << s.name;
}

// A flag the subcommand does not read is an error, not silently dropped: the console given a save
// key would play with the default one and set the saves aside as unreadable.
TEST(CommandLine, EachSubcommandTakesOnlyItsOwnFlags) {
    struct Case {
        std::vector<std::string> argv;
        const char* message;  // empty: accepted
    };
    // Whether a flag belongs can be judged only once the subcommand is known: in "--frames 3
    // console" the flag comes first, yet the error names console. With no subcommand the flag is
    // held against play.
    const Case cases[] = {
        {{"console", "--key", "abcdefgh"}, "--key is not a flag of console (it is one of save)"},
        {{"--frames", "3", "console"}, "--frames is not a flag of console (it is one of play)"},
        {{"console", "--out", "x"}, "--out is not a flag of console (it is one of save)"},
        {{"save", "check", "--clock", "2026-01-02T03:04:05"}, "--clock is not a flag of save (it is one of play and console)"},
        {{"--key", "abcdefgh"}, "--key is not a flag of play (it is one of save)"},
        {{"console", "--data-dir", "d", "--seed", "1", "--clock", "2026-01-02T03:04:05"}, ""},
        {{"save", "export", "--key", "abcdefgh", "--out", "x", "--data-dir", "d"}, ""},
        {{"--frames", "3", "--screenshot", "a.png", "--script", "s.txt", "--data-dir", "d"}, ""},
        {{"console", "--help"}, ""},
    };
    for (const Case& c : cases) {
        const auto p = ParseCommandLine(c.argv);
        if (*c.message == '\0') {
            EXPECT_TRUE(p.line) << c.argv[0] << ": " << (p.error ? p.error->message : "");
        } else {
            ASSERT_TRUE(p.error) << c.message;
            EXPECT_EQ(p.error->message, c.message);
        }
    }
}
