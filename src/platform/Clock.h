#pragma once
// The local wall clock. Every "now" of the game is read here, so a run can be put on a fake clock
// that moves only with frame time (reproducible runs, tests).
#include <cstdint>

#include "platform/DateTime.h"

namespace idletree {

class FakeClock;

class Clock {
public:
    virtual ~Clock() = default;

    // The local wall-clock date-time.
    virtual DateTime Now() const = 0;
    // Milliseconds since 1970-01-01 08:00:00 of that local clock: the scale of every stored
    // timestamp.
    std::int64_t NowTimestampMs() const { return ToTimestampMs(Now()); }
    // Frame time passing; only a fake clock moves with it.
    virtual void Advance(double seconds) { (void)seconds; }
    virtual bool IsFake() const { return false; }

    // 1970-01-01 08:00:00, the origin of timestamps.
    static DateTime TimestampEpoch();
    // Whole milliseconds from the origin, truncated toward zero.
    static std::int64_t ToTimestampMs(DateTime t);
    static DateTime FromTimestampMs(std::int64_t ms);

    // The process-wide clock: the real one unless UseFake was called. A fake clock is not process
    // state: it keeps its time across ResetProcessState.
    static Clock& Current();
    // Switches to the fake clock, set to `start`. There is one fake clock; the reference stays valid.
    static FakeClock& UseFake(DateTime start);
    static void UseReal();
    // The fake clock when it is the current one, else null.
    static FakeClock* CurrentFake();

protected:
    Clock() = default;
    Clock(const Clock&) = default;
    Clock& operator=(const Clock&) = default;
};

// The machine's local time (its time zone applies).
class RealClock final : public Clock {
public:
    DateTime Now() const override;
};

// Stands still until told to move.
class FakeClock final : public Clock {
public:
    explicit FakeClock(DateTime start = DateTime()) : now_(start) {}

    DateTime Now() const override { return now_; }
    bool IsFake() const override { return true; }

    // Frame time: moves forward only (a negative or non-finite time is ignored). Fractions of a
    // tick are carried over, so many small frames add up exactly.
    void Advance(double seconds) override;
    // Jumps to `t`.
    void Set(DateTime t);
    // Moves by `seconds`, backward when negative (a non-finite amount is ignored).
    void Add(double seconds);

private:
    DateTime now_;
    double carryTicks_ = 0;  // fraction of a tick owed by Advance
};

}  // namespace idletree
