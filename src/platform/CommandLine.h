#pragma once
// Parsing of the executable's command line: one subcommand, its arguments, and the common flags.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace idletree {

struct CommandLine {
    std::string command = "play";          // play, console, sim, save
    bool commandGiven = false;             // the command was named (not the default)
    std::vector<std::string> args;         // the subcommand's own words
    std::optional<std::string> dataDir;    // --data-dir DIR
    std::optional<std::string> clock;      // --clock YYYY-MM-DDTHH:MM:SS
    std::optional<std::uint32_t> seed;     // --seed N
    std::optional<std::string> key;        // --key KEY (the save tool's DES key)
    std::optional<int> frames;             // --frames N (play: run N frames, then close)
    std::optional<std::string> screenshot; // --screenshot FILE (play: a PNG of the last frame)
    std::optional<std::string> script;     // --script FILE (play: scripted input)
    std::optional<std::string> inFile;     // --in FILE (save import: the line to import)
    std::optional<std::string> outFile;    // --out FILE (save export: where to write the line)
    bool help = false;
    bool version = false;
};

struct CommandLineError {
    std::string message;
};

// Parses argv. Flags may stand before or after the subcommand. On a bad flag or value the
// result holds an error and no command line.
struct ParsedCommandLine {
    std::optional<CommandLine> line;
    std::optional<CommandLineError> error;
};
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& argv);

// Where the subcommand's name stands: after the flags written before it, with their values. The
// simulator parses its own flags, so main finds its name this way.
std::size_t CommandPosition(const std::vector<std::string>& argv);

// The usage text printed by --help and, on stderr, after an error.
std::string UsageText();

// Subcommands and whether this build offers them yet.
struct SubcommandInfo {
    const char* name;
    const char* synopsis;
    const char* summary;
    bool available;
};
const std::vector<SubcommandInfo>& Subcommands();

}  // namespace idletree
