#include <gtest/gtest.h>

#include "platform/CommandLine.h"

using namespace idletree;

TEST(CommandLine, DefaultsToPlayAndTakesFlagsAnywhere) {
    auto p = ParseCommandLine({});
    ASSERT_TRUE(p.line);
    EXPECT_EQ(p.line->command, "play");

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
