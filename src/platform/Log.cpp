/*
 * Sends log lines through one spdlog logger whose outputs are picked from a single shared state:
 * stderr, a file, a capture ring and an early ring. The setters change that state and then call
 * Rebuild, which makes the change take effect, while Write and Enabled just consult the logger.
 * Until a log file opens, lines also collect in the early ring, and AddFileSink replays them into
 * that file.
 */
#include "platform/Log.h"

#include <algorithm>
#include <memory>

#include <spdlog/logger.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

namespace idletree {

namespace {

constexpr const char* kPattern = "[%Y-%m-%d %H:%M:%S.%e] [%l] %v";

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return spdlog::level::debug;
        case LogLevel::Info: return spdlog::level::info;
        case LogLevel::Warning: return spdlog::level::warn;
        case LogLevel::Error: return spdlog::level::err;
        case LogLevel::Off: break;
    }
    return spdlog::level::off;
}

// Not an exact inverse of ToSpd: trace folds into Debug and critical into Error, since LogLevel
// has no match for them.
LogLevel FromSpd(spdlog::level::level_enum level) {
    switch (level) {
        case spdlog::level::trace:
        case spdlog::level::debug: return LogLevel::Debug;
        case spdlog::level::info: return LogLevel::Info;
        case spdlog::level::warn: return LogLevel::Warning;
        case spdlog::level::err:
        case spdlog::level::critical: return LogLevel::Error;
        default: return LogLevel::Off;
    }
}

struct LogState {
    LogLevel level = LogLevel::Info;
    bool stderrOn = true;
    std::shared_ptr<spdlog::sinks::sink> stderrSink;
    std::shared_ptr<spdlog::sinks::sink> fileSink;
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> capture;
    // The lines logged before the first log file opens (the settings are read before the data
    // directory's log is known): that file gets them first, so it tells the whole start.
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> early;
    std::shared_ptr<spdlog::logger> logger;

    static constexpr std::size_t kEarlyLines = 200;

    LogState() {
        stderrSink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        stderrSink->set_pattern(kPattern);
        early = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(kEarlyLines);
        logger = std::make_shared<spdlog::logger>("idletree");
        // Every line goes straight out: a crash must not swallow the lines before it.
        logger->flush_on(spdlog::level::trace);
        Rebuild();
    }

    // Sinks and their levels after any change; the logger's own level is the lowest any sink
    // wants, so lines nobody keeps are not even formatted.
    void Rebuild() {
        // This is the logger's own vector, so refilling it adds or drops outputs. With level
        // Warning, stderr on and a capture running, stderr gets warn and the capture debug, so
        // lowest ends as debug: a Debug line passes the logger, stays in the capture and is
        // stopped by stderr's own level. With no sink the logger stays at off.
        auto& sinks = logger->sinks();
        sinks.clear();
        spdlog::level::level_enum lowest = spdlog::level::off;
        auto add = [&](const std::shared_ptr<spdlog::sinks::sink>& sink, spdlog::level::level_enum lvl) {
            sink->set_level(lvl);
            sinks.push_back(sink);
            lowest = std::min(lowest, lvl);
        };
        if (stderrOn) add(stderrSink, ToSpd(level));
        if (fileSink) add(fileSink, ToSpd(level));
        if (capture) add(capture, spdlog::level::debug);
        if (early) add(early, ToSpd(level));
        logger->set_level(lowest);
    }
};

LogState& State() {
    // Never destroyed: code running during static destruction may still log.
    static LogState* state = new LogState();
    return *state;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    // Off is a threshold, not a line's level: as spdlog's highest value it would pass the logger's
    // check even with everything silenced.
    if (level == LogLevel::Off) return;
    State().logger->log(ToSpd(level), spdlog::string_view_t(text.data(), text.size()));
}

void Log::SetLevel(LogLevel level) {
    State().level = level;
    State().Rebuild();
}

LogLevel Log::Level() { return State().level; }

bool Log::Enabled(LogLevel level) {
    return level != LogLevel::Off && State().logger->should_log(ToSpd(level));
}

bool Log::AddFileSink(const std::string& path, std::string* error) {
    LogState& s = State();
    try {
        // False means append, so text already in the file stays. A failed open throws here, before
        // the state is touched, so the previous file and the early ring remain in use.
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, false);
        sink->set_pattern(kPattern);
        if (s.early) {
            sink->set_level(ToSpd(s.level));
            // Replayed straight into the new sink, not through the logger, so stderr does not show
            // these lines twice. The level in force now filters them again.
            for (const auto& msg : s.early->last_raw()) {
                if (sink->should_log(msg.level)) sink->log(msg);
            }
            // The logger's flush_on does not cover lines that bypassed the logger.
            sink->flush();
            s.early.reset();
        }
        s.fileSink = sink;
    } catch (const spdlog::spdlog_ex& e) {
        if (error) *error = e.what();
        Log::Error("Can not open the log file '{}': {}", path, e.what());
        return false;
    }
    // Also takes the early ring out of the logger's list, which still shared ownership of it after
    // the reset.
    s.Rebuild();
    return true;
}

void Log::RemoveFileSink() {
    State().fileSink.reset();
    State().Rebuild();
}

void Log::SetStderr(bool enabled) {
    State().stderrOn = enabled;
    State().Rebuild();
}

void Log::StartCapture(std::size_t maxLines) {
    State().capture = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(std::max<std::size_t>(maxLines, 1));
    State().Rebuild();
}

void Log::StopCapture() {
    State().capture.reset();
    State().Rebuild();
}

std::vector<LogLine> Log::Captured() {
    std::vector<LogLine> out;
    if (!State().capture) return out;
    for (const auto& msg : State().capture->last_raw()) {
        // Copies the text, since payload is just a view into msg's buffer.
        out.push_back(LogLine{FromSpd(msg.level), std::string(msg.payload.data(), msg.payload.size())});
    }
    return out;
}

std::optional<LogLine> Log::LastCaptured() {
    if (!State().capture) return std::nullopt;
    auto last = State().capture->last_raw(1);
    if (last.empty()) return std::nullopt;
    return LogLine{FromSpd(last.back().level), std::string(last.back().payload.data(), last.back().payload.size())};
}

}  // namespace idletree
