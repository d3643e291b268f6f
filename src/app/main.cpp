// idletree: subcommand dispatch.
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "app/console/Console.h"
#include "app/desktop/Desktop.h"
#include "app/savetool/SaveTool.h"
#include "app/sim/Sim.h"
#include "core/RandomHelper.h"
#include "persistence/DesTool.h"
#include "persistence/GamePath.h"
#include "persistence/SaveTransfer.h"
#include "platform/Clock.h"
#include "platform/CommandLine.h"
#include "platform/DateTime.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/SessionLock.h"

using namespace idletree;


int main(int argc, char** argv) {
    std::vector<std::string> words(argv + 1, argv + argc);
    // The simulator parses its own flags, those written before its name too.
    if (const std::size_t at = CommandPosition(words); at < words.size() && words[at] == "sim") {
        std::vector<std::string> simArgs(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(at));
        simArgs.insert(simArgs.end(), words.begin() + static_cast<std::ptrdiff_t>(at) + 1, words.end());
        return RunSim(simArgs);
    }
    const ParsedCommandLine parsed = ParseCommandLine(words);
    if (parsed.error) {
        fmt::print(stderr, "idletree: {}\n\n{}", parsed.error->message, UsageText());
        return 2;
    }
    const CommandLine& line = *parsed.line;
    // A named subcommand answers --help with its own summary.
    if (line.help && !(line.commandGiven && (line.command == "console" || line.command == "save"))) {
        fmt::print("{}", UsageText());
        // `play --help` also teaches the play script, which only play reads.
        if (line.commandGiven && line.command == "play") fmt::print("\n{}", PlayHelpText());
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
    // A console script that is not there is reported before anything is made on the disk.
    if (!line.help && line.command == "console" && !line.args.empty() && line.args[0] != "-") {
        std::error_code ec;
        const std::filesystem::path script(line.args[0]);
        if (!std::filesystem::exists(script, ec) || std::filesystem::is_directory(script, ec)) return RunConsole(line);
    }
    if (!line.help && (line.command == "console" || line.command == "play")) {
        // The game keeps its log and its saves in the data directory: without one it would run
        // with nowhere to write and lose the progress, so it does not start.
        const std::filesystem::path dir =
            line.dataDir ? std::filesystem::path(*line.dataDir) : FileSystem::DefaultDataDirectory();
        if (const FsStatus made = FileSystem::CreateDirectories(dir); !made) {
            fmt::print(stderr, "idletree: the data directory '{}' cannot be used: {}\n", dir.string(), made.error);
            return 1;
        }
        // The game's own directories inside it, which the start-up would only log about.
        Log::SetStderr(false);
        const GamePath layout(dir);  // creating it makes them
        const bool ready = layout.InitErrors().empty();
        Log::SetStderr(true);
        if (!ready) {
            fmt::print(stderr, "idletree: the data directory '{}' cannot be used: {}\n", dir.string(),
                       fmt::join(layout.InitErrors(), "; "));
            return 1;
        }
        if (const std::string busy = SessionLock::Acquire(dir); !busy.empty()) {
            fmt::print(stderr, "idletree: {}\n", busy);
            // A player who started the game again from the desktop reads it in a window.
            if (line.command == "play" && InteractivePlay(line)) {
                RunDesktop(line, "游戏已经在运行。\n同一份存档只能由一个游戏窗口使用，\n请回到已打开的窗口继续游戏。");
            }
            return 1;
        }
        // With a key DES cannot use the game would leave the saves unread, play from the defaults
        // and fail every save, with nothing on the screen to say so.
        const DesTool::KeyInForce key = DesTool::KeyFor(dir);
        std::string refusal;
        if (key.key.size() != 8) {
            refusal = fmt::format("the save key from {} is not 8 bytes long", key.source);
        } else {
            refusal = SaveTransfer::KeyRefusal(dir, key);
        }
        if (!refusal.empty()) {
            fmt::print(stderr,
                       "idletree: {}: the game does not start, so that the saves stay as they are; set the key they "
                       "were made with (README, \"The save key\"), or move them away to start a new game\n",
                       refusal);
            // A player who started the game from the desktop reads it in a window.
            if (line.command == "play" && InteractivePlay(line)) {
                RunDesktop(line, "存档无法用当前的存档密钥打开。\n为了保持存档原样，游戏没有启动。\n"
                                 "请设置存档所用的密钥（见 README 的“The save key”）。");
            }
            return 1;
        }
    }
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
