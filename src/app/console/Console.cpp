#include "app/console/Console.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include <fmt/format.h>

#include "app/console/ConsoleSession.h"
#include "core/FieldTable.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"

namespace idletree {

namespace {

void PrintLine(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    // Flushed at once, so that values and errors keep their order on a terminal.
    std::fflush(stdout);
}

void PrintError(const std::string& where, const std::string& message) {
    fmt::print(stderr, "error: {}: {}\n", where, message);
    std::fflush(stderr);
}

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

}  // namespace

int RunConsole(const CommandLine& line) {
    if (line.help) {
        fmt::print("{}", ConsoleHelpText());
        return 0;
    }
    if (line.args.size() > 1) {
        fmt::print(stderr, "idletree console: one script at most, not {} words\n\n{}", line.args.size(), ConsoleHelpText());
        return 2;
    }
    std::ifstream file;
    std::istream* in = &std::cin;
    std::string source = "standard input";
    if (!line.args.empty() && line.args[0] != "-") {
        source = "'" + line.args[0] + "'";
        // A directory opens like a file and then fails at the first read, which would look like
        // an empty script.
        std::error_code ec;
        if (std::filesystem::is_directory(line.args[0], ec)) {
            fmt::print(stderr, "idletree console: cannot read {}: it is a directory\n", source);
            return 2;
        }
        file.open(line.args[0], std::ios::binary);
        if (!file) {
            fmt::print(stderr, "idletree console: cannot read {}: {}\n", source, std::strerror(errno));
            return 2;
        }
        in = &file;
    }

    // Standard output carries the values and standard error the errors; the game's log goes to
    // its file in the data directory (LocalFile/Log/).
    Log::SetStderr(false);
    ConsoleSession session(line.dataDir ? std::filesystem::path(*line.dataDir) : FileSystem::DefaultDataDirectory());
    try {
        session.Start();
    } catch (const std::exception& e) {
        PrintError("start-up", e.what());
        return 1;
    }

    std::string text;
    int number = 0;
    errno = 0;
    while (std::getline(*in, text)) {
        ++number;
        std::string_view view = text;
        if (number == 1 && view.starts_with("\xEF\xBB\xBF")) view.remove_prefix(3);  // a byte-order mark
        if (!view.empty() && view.back() == '\r') view.remove_suffix(1);
        view = Trimmed(view);
        if (view.empty() || view.front() == '#') continue;
        try {
            const auto words = SplitCommandWords(view);
            if (auto value = session.Execute(words)) PrintLine(*value);
        } catch (const std::exception& e) {
            // Stop where the script went wrong; nothing is saved on the way out.
            PrintError(std::to_string(number), e.what());
            return 1;
        }
        errno = 0;
    }
    // The end of the input or a failed read: a file stream marks the failure, standard input
    // (read through stdio) leaves it in stdin's error flag.
    if (in->bad() || (in == &std::cin && std::ferror(stdin))) {
        const int error = errno;
        const std::string where = number > 0 ? " after line " + std::to_string(number) : std::string();
        fmt::print(stderr, "idletree console: cannot read {}{}: {}\n", source, where,
                   error != 0 ? std::strerror(error) : "a read error");
        return 2;
    }
    return 0;
}

}  // namespace idletree
