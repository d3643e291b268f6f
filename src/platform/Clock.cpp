#include "platform/Clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

namespace idletree {

namespace {

struct ClockState {
    RealClock real;
    FakeClock fake;
    bool useFake = false;
};

ClockState& State() {
    // Never destroyed: anything that runs during static destruction may still ask the time.
    static ClockState* state = new ClockState();
    return *state;
}

}  // namespace

DateTime Clock::TimestampEpoch() {
    static const DateTime epoch(1970, 1, 1, 8, 0, 0);
    return epoch;
}

std::int64_t Clock::ToTimestampMs(DateTime t) {
    return (t - TimestampEpoch()).Ticks() / TimeSpan::TicksPerMillisecond;
}

DateTime Clock::FromTimestampMs(std::int64_t ms) {
    // Saturates: a timestamp beyond the calendar gives its first or last moment.
    constexpr std::int64_t kMaxMs = DateTime::MaxTicks / TimeSpan::TicksPerMillisecond;
    ms = std::clamp(ms, -kMaxMs, kMaxMs);
    return TimestampEpoch().AddTicks(ms * TimeSpan::TicksPerMillisecond);
}

Clock& Clock::Current() {
    ClockState& s = State();
    if (s.useFake) return s.fake;
    return s.real;
}

FakeClock& Clock::UseFake(DateTime start) {
    ClockState& s = State();
    s.fake = FakeClock(start);
    s.useFake = true;
    return s.fake;
}

void Clock::UseReal() { State().useFake = false; }

FakeClock* Clock::CurrentFake() {
    ClockState& s = State();
    return s.useFake ? &s.fake : nullptr;
}

DateTime RealClock::Now() const {
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    const std::int64_t sinceUnix =
        std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch()).count();
    // Floor division, so a sub-second part is never negative.
    std::int64_t seconds = sinceUnix / TimeSpan::TicksPerSecond;
    std::int64_t sub = sinceUnix % TimeSpan::TicksPerSecond;
    if (sub < 0) {
        sub += TimeSpan::TicksPerSecond;
        --seconds;
    }
    const std::time_t secs = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (localtime_r(&secs, &local) != nullptr) {
        // A leap second reads as the second before it.
        auto t = DateTime::TryCreate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                     local.tm_min, std::min(local.tm_sec, 59));
        if (t) return t->AddTicks(sub);
    }
    // No local time to be had: UTC is the best remaining guess.
    return DateTime(1970, 1, 1).AddTicks(sinceUnix);
}

void FakeClock::Advance(double seconds) {
    if (!(seconds > 0) || !std::isfinite(seconds)) return;
    const double ticks = seconds * static_cast<double>(TimeSpan::TicksPerSecond) + carryTicks_;
    // A hair of tolerance, so sums like 60 × 1/60 s that land a rounding error short of a whole
    // tick still count it; the carry may then go a hair negative.
    const double whole = std::floor(ticks + 1e-6);
    carryTicks_ = ticks - whole;
    // Beyond the calendar the clock simply stops at its end.
    if (whole >= static_cast<double>(DateTime::MaxTicks)) {
        now_ = DateTime::MaxValue();
        return;
    }
    now_ = now_.AddTicks(static_cast<std::int64_t>(whole));
}

void FakeClock::Set(DateTime t) {
    now_ = t;
    carryTicks_ = 0;
}

void FakeClock::Add(double seconds) {
    if (!std::isfinite(seconds)) return;
    now_ = now_.AddSeconds(seconds);
}

}  // namespace idletree
