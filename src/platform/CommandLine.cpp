/*
 * Turns the argument words into a filled CommandLine or one error message, and builds the usage
 * text. ParseCommandLine walks the words once, checks the form of each value as it meets it, and
 * compares the flags with the chosen subcommand only at the end. Tables drive the rest:
 * Subcommands feeds both the usage text and the check for known commands, and FlagsByCommand says
 * which flags a command reads.
 */
#include "platform/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include <fmt/format.h>

namespace idletree {

const std::vector<SubcommandInfo>& Subcommands() {
    static const std::vector<SubcommandInfo> list = {
        {"play", "idletree [play]", "the game in a desktop window", true},
        {"console", "idletree console [FILE]", "the game headless, driven by commands from FILE or standard input", true},
        {"sim", "idletree sim ...", "balance simulator: a bot plays for N game hours, writes CSV and a chart", true},
        {"save", "idletree save decode FILE | encode [FILE] | check | export | import", "save-file tool: encrypted save <-> JSON, integrity check, one-line export and import", true},
    };
    return list;
}

std::string UsageText() {
    std::string out = "Usage: idletree [COMMAND] [ARGS...] [FLAGS]\n\nCommands:\n";
    for (const auto& s : Subcommands()) {
        // Long synopses put their summary on the next line, under the others.
        const std::string synopsis = s.synopsis;
        const std::string summary = fmt::format("{}{}", s.summary, s.available ? "" : " (not available yet)");
        // 26 is the width of the synopsis column. "idletree console [FILE]" has 23 characters and
        // shares its line with the summary; the save synopsis is longer, so its summary goes
        // below, padded to the same column.
        if (synopsis.size() <= 26) {
            out += fmt::format("  {:<26} {}\n", synopsis, summary);
        } else {
            out += fmt::format("  {}\n  {:<26} {}\n", synopsis, "", summary);
        }
    }
    out +=
        "\nFlags:\n"
        "  --data-dir DIR     the game's data directory (default ${XDG_DATA_HOME:-~/.local/share}/idletree)\n"
        "  --clock YYYY-MM-DDTHH:MM:SS\n"
        "                     start the local wall clock there; it then advances with frame time only\n"
        "  --seed N           seed of the random generator (0 to 4294967295)\n"
        "  --key KEY          save: the save files' key (default: $IDLETREE_SAVE_KEY, else the\n"
        "                     setting Save.DesKey, else the built-in key)\n"
        "  --frames N         play: run N frames, then close the window as a player would\n"
        "  --screenshot FILE  play: write a PNG of the last frame\n"
        "  --script FILE      play: drive the window with a play script (idletree play --help)\n"
        "  --in FILE          save import: read the save line from FILE\n"
        "  --out FILE         save export: write the save line to FILE\n"
        "  --help             this text\n"
        "  --version          the version\n";
    return out;
}

namespace {

// The available field is not looked at: it only adds a note to the usage text, so a listed command
// parses either way.
bool IsKnownCommand(const std::string& word) {
    for (const auto& s : Subcommands()) {
        if (word == s.name) return true;
    }
    return false;
}

// The flags each subcommand reads; any other is a mistake to report, not to ignore (a --key given
// to the console would otherwise play with the wrong key and set the saves aside).
struct CommandFlags {
    const char* command;
    std::vector<std::string_view> flags;
};

// A new flag needs an entry here, a branch in ParseCommandLine, a line in the usage text and, if
// it takes a value, a place in CommandPosition's list. A command without a row, such as sim, has
// its flags left unchecked by the final loop.
const std::vector<CommandFlags>& FlagsByCommand() {
    static const std::vector<CommandFlags> list = {
        {"play", {"--data-dir", "--clock", "--seed", "--frames", "--screenshot", "--script"}},
        {"console", {"--data-dir", "--clock", "--seed"}},
        {"save", {"--data-dir", "--key", "--in", "--out"}},
    };
    return list;
}

// The subcommands that read `flag`, for the error message.
std::string CommandsReading(std::string_view flag) {
    std::string out;
    for (const auto& c : FlagsByCommand()) {
        if (std::find(c.flags.begin(), c.flags.end(), flag) == c.flags.end()) continue;
        out += (out.empty() ? "" : " and ") + std::string(c.command);
    }
    return out;
}

bool ValidClock(const std::string& v) {
    // Shape check only; the clock itself validates the calendar date.
    if (v.size() != 19) return false;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const char c = v[i];
        // These are the five separator places among the 19 characters; the rest must be digits, so
        // 9999-99-99T99:99:99 passes here.
        const bool sep = i == 4 || i == 7 || i == 10 || i == 13 || i == 16;
        if (sep) {
            const char want = i == 10 ? 'T' : (i < 10 ? '-' : ':');
            if (c != want) return false;
        } else if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

}  // namespace

// Gives the index of the first word that is neither a flag nor a flag's value: for "--seed 7 play"
// it is 2. Without such a word the result is argv.size(), or one more when the last flag lacks its
// value, so callers must compare with >= before indexing.
std::size_t CommandPosition(const std::vector<std::string>& argv) {
    // The flags ParseCommandLine reads a value after.
    static const std::vector<std::string_view> kWithValue = {"--data-dir", "--clock", "--seed", "--key", "--frames",
                                                             "--screenshot", "--script", "--in", "--out"};
    std::size_t i = 0;
    while (i < argv.size() && argv[i].starts_with("-")) {
        i += std::find(kWithValue.begin(), kWithValue.end(), argv[i]) != kWithValue.end() ? 2 : 1;
    }
    return i;
}

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& argv) {
    CommandLine line;
    bool haveCommand = false;
    // Returning this drops whatever was already filled in, and only the first mistake is reported.
    auto fail = [](std::string msg) { return ParsedCommandLine{std::nullopt, CommandLineError{std::move(msg)}}; };

    std::vector<std::string> given;
    for (std::size_t i = 0; i < argv.size(); ++i) {
        // Stays bound to the flag after value() has moved i on, which the messages that print it
        // rely on.
        const std::string& a = argv[i];
        // The command may come after its flags, so they can be judged only after the loop. The
        // help and version flags are left out because they go with every command.
        if (a.starts_with("--") && a != "--help" && a != "--version") given.push_back(a);
        auto value = [&](std::string& out, bool anyText = false) -> bool {
            // A flag right after a flag is the next flag, not this one's value (a key may be any text).
            if (i + 1 >= argv.size() || (!anyText && argv[i + 1].starts_with("--"))) return false;
            out = argv[++i];
            return true;
        };
        if (a == "--help" || a == "-h") {
            line.help = true;
        } else if (a == "--version") {
            line.version = true;
        } else if (a == "--data-dir") {
            std::string v;
            if (!value(v) || v.empty()) return fail("--data-dir needs a directory");
            line.dataDir = v;
        } else if (a == "--clock") {
            std::string v;
            if (!value(v) || !ValidClock(v)) return fail("--clock needs a time of the form YYYY-MM-DDTHH:MM:SS");
            line.clock = v;
        } else if (a == "--frames") {
            std::string v;
            int n = 0;
            if (!value(v)) return fail("--frames needs a number");
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
            // Comparing p with the end rejects a number with a tail, such as 12x, which from_chars
            // would accept up to the x.
            if (ec != std::errc() || p != v.data() + v.size() || v.empty() || n < 1)
                return fail(fmt::format("--frames needs a whole number from 1, not '{}'", v));
            line.frames = n;
        } else if (a == "--screenshot") {
            std::string v;
            if (!value(v) || v.empty()) return fail("--screenshot needs a file");
            line.screenshot = v;
        } else if (a == "--script") {
            std::string v;
            if (!value(v) || v.empty()) return fail("--script needs a file");
            line.script = v;
        } else if (a == "--in" || a == "--out") {
            std::string v;
            if (!value(v) || v.empty()) return fail(fmt::format("{} needs a file", a));
            (a == "--in" ? line.inFile : line.outFile) = v;
        } else if (a == "--key") {
            std::string v;
            // Any text is taken, so "--key --help" makes --help the key; only a missing or empty
            // value fails.
            if (!value(v, true) || v.empty()) return fail("--key needs the save key");
            line.key = v;
        } else if (a == "--seed") {
            std::string v;
            std::uint32_t seed = 0;
            if (!value(v)) return fail("--seed needs a number");
            // For an unsigned type from_chars takes no minus sign, so -5 fails, and 4294967296 is
            // reported as out of range.
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), seed);
            if (ec != std::errc() || p != v.data() + v.size() || v.empty())
                return fail(fmt::format("--seed needs a whole number from 0 to 4294967295, not '{}'", v));
            line.seed = seed;
        } else if (a.size() > 1 && a[0] == '-' && a != "-") {
            return fail(fmt::format("unknown flag '{}'", a));
        } else if (!haveCommand) {
            // Only the first bare word must be a command; later ones are kept in order as its
            // arguments, even if they spell a command's name.
            if (!IsKnownCommand(a)) return fail(fmt::format("unknown command '{}'", a));
            line.command = a;
            line.commandGiven = true;
            haveCommand = true;
        } else {
            line.args.push_back(a);
        }
    }
    for (const auto& c : FlagsByCommand()) {
        if (line.command != c.command) continue;
        for (const std::string& flag : given) {
            if (std::find(c.flags.begin(), c.flags.end(), flag) != c.flags.end()) continue;
            return fail(fmt::format("{} is not a flag of {} (it is one of {})", flag, line.command, CommandsReading(flag)));
        }
    }
    return ParsedCommandLine{line, std::nullopt};
}

}  // namespace idletree
