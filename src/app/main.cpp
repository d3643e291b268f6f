// idletree: subcommand dispatch.
#include <cstdio>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/console/Console.h"
#include "app/desktop/Desktop.h"
#include "app/savetool/SaveTool.h"
#include "core/RandomHelper.h"
#include "platform/Clock.h"
#include "platform/CommandLine.h"
#include "platform/DateTime.h"

using namespace idletree;

int main(int argc, char** argv) {
    std::vector<std::string> words(argv + 1, argv + argc);
    const ParsedCommandLine parsed = ParseCommandLine(words);
    if (parsed.error) {
        fmt::print(stderr, "idletree: {}\n\n{}", parsed.error->message, UsageText());
        return 2;
    }
    const CommandLine& line = *parsed.line;
    // A named subcommand answers --help with its own summary.
    if (line.help && !(line.commandGiven && (line.command == "console" || line.command == "save"))) {
        fmt::print("{}", UsageText());
        return 0;
    }
    if (line.version) {
        fmt::print("idletree {}\n", IDLETREE_VERSION);
        return 0;
    }
    if (line.clock) {
        std::string error;
        const auto start = DateTime::TryParseIso(*line.clock, error);
        if (!start) {
            fmt::print(stderr, "idletree: --clock: {}\n\n{}", error, UsageText());
            return 2;
        }
        Clock::UseFake(*start);
    }
    if (line.seed) RandomHelper::SetSeed(*line.seed);
    if (line.command == "console") return RunConsole(line);
    if (line.command == "save") return RunSaveTool(line);
    if (line.command == "play") return RunDesktop(line);
    for (const auto& s : Subcommands()) {
        if (line.command == s.name && !s.available) {
            fmt::print(stderr, "idletree: '{}' is not available in this build yet.\n", s.name);
            return 1;
        }
    }
    return 0;
}
