// idletree: subcommand dispatch.
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

#include "app/console/Console.h"
#include "app/desktop/Desktop.h"
#include "app/savetool/SaveTool.h"
#include "app/sim/Sim.h"
#include "core/RandomHelper.h"
#include "persistence/DesTool.h"
#include "persistence/GamePath.h"
#include "platform/Clock.h"
#include "platform/CommandLine.h"
#include "platform/DateTime.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/SessionLock.h"
#include "platform/SettingsStore.h"

using namespace idletree;

namespace {

// Where the subcommand stands: after the general flags written before it (and their values).
std::size_t CommandPosition(const std::vector<std::string>& words) {
    static const std::vector<std::string> kWithValue = {"--data-dir", "--clock",  "--seed", "--key", "--frames",
                                                        "--screenshot", "--script", "--in",   "--out"};
    std::size_t i = 0;
    while (i < words.size() && words[i].starts_with("-")) {
        const bool takesValue = std::find(kWithValue.begin(), kWithValue.end(), words[i]) != kWithValue.end();
        i += takesValue ? 2 : 1;
    }
    return i;
}

// What DesTool::CurrentKeyProblem will say once the game has started, found the same way (the
// environment, then the setting, then the built-in key) but without the settings store, which
// would set a damaged settings file aside before the game's log is open.
std::string SaveKeyProblem(const std::filesystem::path& dir) {
    const char* env = std::getenv(DesTool::KeyEnvironmentVariable);
    if (env != nullptr && *env != '\0') {
        return std::string_view(env).size() == 8 ? std::string() : DesTool::CurrentKeyProblem();
    }
    auto text = FileSystem::ReadText(dir / SettingsStore::FileName);
    if (!text) return {};
    const nlohmann::json settings = nlohmann::json::parse(*text.value, nullptr, false);
    // Settings the store cannot use give way to the defaults, and so to the built-in key.
    if (settings.is_discarded() || !settings.is_object()) return {};
    for (const auto& [name, value] : settings.items()) {
        if (!value.is_boolean() && !value.is_number() && !value.is_string()) return {};
    }
    const auto key = settings.find(SettingKey::DesKey);
    if (key == settings.end() || !key->is_string() || key->get<std::string>().size() == 8) return {};
    return "the save key from the setting Save.DesKey is not 8 bytes long";
}

}  // namespace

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
        // With a key DES cannot use the game would leave the saves unread, play from the defaults
        // and fail every save, with nothing on the screen to say so.
        if (const std::string busy = SessionLock::Acquire(dir); !busy.empty()) {
            fmt::print(stderr, "idletree: {}\n", busy);
            return 1;
        }
        if (const std::string problem = SaveKeyProblem(dir); !problem.empty()) {
            fmt::print(stderr, "idletree: {}: the game does not start, so that the saves stay as they are (README, \"The save key\")\n",
                       problem);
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
