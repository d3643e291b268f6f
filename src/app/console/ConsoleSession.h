#pragma once
// One run of the console: the game started headless in a data directory, and the commands that
// drive it. Commands report failures as ConsoleError; the caller turns them into
// "error: LINE: message" and stops.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace idletree {

class ConsoleError : public std::runtime_error {
public:
    // A NUL byte typed into a line is shown as \0: what() is read up to the first NUL, which
    // would cut the message there.
    explicit ConsoleError(const std::string& message) : std::runtime_error(ShowNul(message)) {}
    explicit ConsoleError(const char* message) : ConsoleError(std::string(message)) {}

private:
    static std::string ShowNul(const std::string& message);
};

// Splits a command line into words. A word in double quotes may hold spaces (\" and \\ inside
// stand for " and \); elsewhere quotes are part of the word, so map values such as
// {1:"0",2:"1.5E5"} stay one word. Throws ConsoleError for an unterminated quote.
std::vector<std::string> SplitCommandWords(std::string_view line);

// What `idletree console --help` prints.
std::string ConsoleHelpText();

class ConsoleSession {
public:
    // Frames of the start-up and of openings: 0.02 s each, at most this many.
    static constexpr double kFrameSeconds = 0.02;
    static constexpr int kMaxStartFrames = 1000;

    explicit ConsoleSession(std::filesystem::path dataDirectory);
    ~ConsoleSession();
    ConsoleSession(const ConsoleSession&) = delete;
    ConsoleSession& operator=(const ConsoleSession&) = delete;

    // Runs the start-up chain until the main screen has opened. Throws ConsoleError naming the
    // step it is stuck in.
    void Start();

    // Runs one command (words as split above, at least one). Returns the line to print for a
    // command that yields a value.
    std::optional<std::string> Execute(const std::vector<std::string>& words);

private:
    struct Watch {
        std::int64_t count = 0;
        std::optional<std::string> last;
    };
    using Args = std::vector<std::string>;
    // The line a command prints, if it yields a value.
    using Result = std::optional<std::string>;

    Result Get(const Args& a);
    Result Set(const Args& a);
    Result Frames(const Args& a);
    Result Wait(const Args& a);
    Result Pause(const Args& a);
    Result ClockCommand(const Args& a);
    Result Reset(const Args& a);
    Result Buy(const Args& a);
    Result Chall(const Args& a);
    Result Tap(const Args& a);
    Result Save(const Args& a);
    Result Restart(const Args& a);
    Result Focus(const Args& a);
    Result Ad(const Args& a);
    Result Open(const Args& a);
    Result Click(const Args& a);
    Result Ui(const Args& a);
    Result Slide(const Args& a);
    Result Toggle(const Args& a);
    Result Setting(const Args& a);
    Result Sound(const Args& a);
    Result WatchCommand(const Args& a);
    Result Count(const Args& a);
    Result Last(const Args& a);

    // Runs frames until no form opening is pending (after an open or a click that opened one).
    void RunUntilOpened();

    std::filesystem::path m_dataDirectory;
    // Shared with the bus's broadcast hook, which outlives restarts.
    std::shared_ptr<std::map<std::string, Watch, std::less<>>> m_watches;
};

}  // namespace idletree
