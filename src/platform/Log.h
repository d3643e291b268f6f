#pragma once
// The game's log: four levels, stderr by default, optionally a file, and a capture buffer that
// tests read back. Texts are written verbatim; only the format overloads format.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

namespace idletree {

enum class LogLevel { Debug, Info, Warning, Error, Off };

struct LogLine {
    LogLevel level;
    std::string text;
    bool operator==(const LogLine&) const = default;
};

class Log {
public:
    static void Write(LogLevel level, std::string_view text);

    static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }

    // Formatting forms; they need at least one argument, so a lone text always takes the verbatim
    // form above and braces in data are never read as a format.
    template <class A, class... Args>
    static void Debug(fmt::format_string<A, Args...> f, A&& a, Args&&... args) {
        Format(LogLevel::Debug, f, std::forward<A>(a), std::forward<Args>(args)...);
    }
    template <class A, class... Args>
    static void Info(fmt::format_string<A, Args...> f, A&& a, Args&&... args) {
        Format(LogLevel::Info, f, std::forward<A>(a), std::forward<Args>(args)...);
    }
    template <class A, class... Args>
    static void Warning(fmt::format_string<A, Args...> f, A&& a, Args&&... args) {
        Format(LogLevel::Warning, f, std::forward<A>(a), std::forward<Args>(args)...);
    }
    template <class A, class... Args>
    static void Error(fmt::format_string<A, Args...> f, A&& a, Args&&... args) {
        Format(LogLevel::Error, f, std::forward<A>(a), std::forward<Args>(args)...);
    }

    // The lowest level written to stderr and the file (default Info). Off silences both.
    static void SetLevel(LogLevel level);
    static LogLevel Level();
    // Whether a line of this level reaches any output (stderr, file or capture).
    static bool Enabled(LogLevel level);

    // Appends to the file as well (created with its directories when missing). Replaces an earlier
    // file. On failure returns false, keeps the other outputs and sets `error` when given.
    static bool AddFileSink(const std::string& path, std::string* error = nullptr);
    static void RemoveFileSink();

    // Turns the stderr output on or off (on by default).
    static void SetStderr(bool enabled);

    // Keeps the last `maxLines` lines of every level, whatever SetLevel says, until StopCapture.
    // Starting again empties the buffer.
    static void StartCapture(std::size_t maxLines = 1000);
    static void StopCapture();
    // Oldest first.
    static std::vector<LogLine> Captured();
    static std::optional<LogLine> LastCaptured();

private:
    template <class... Args>
    static void Format(LogLevel level, fmt::format_string<Args...> f, Args&&... args) {
        if (!Enabled(level)) return;
        Write(level, fmt::format(f, std::forward<Args>(args)...));
    }
};

}  // namespace idletree
