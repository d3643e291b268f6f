// The time services when the player's wall clock jumps: back a day, forward a year, across midnight.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "time/TimeHelper.h"
#include "time/TimeModule.h"
#include "time/TimeToRefreshControl.h"

namespace idletree {
namespace {

using Control = TimeToRefreshControl;

std::int64_t Stamp(DateTime t) { return TimeHelper::ToTimestampLong(t); }

struct Owner {
    std::vector<std::int64_t> refreshed;
    std::vector<std::int64_t> countdowns;
    void OnRefresh(std::int64_t stamp) { refreshed.push_back(stamp); }
    void OnCountdown(std::int64_t ms) { countdowns.push_back(ms); }
    void Add(int hour, std::int64_t last) {
        Control::I().AddRefreshHandle(hour, last, {this, &Owner::OnRefresh}, {this, &Owner::OnCountdown});
    }
};

class ClockFaultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Control::Drop();
        TimeModule::Drop();
    }
    void TearDown() override {
        Control::Drop();
        TimeModule::Drop();
        Clock::UseReal();
    }
    // The clock jumps to `t`, then one second of frames passes.
    static void At(DateTime t) {
        Clock::UseFake(t);
        Control::I().Tick(1.0f);
    }
};

// Each step moves the wall clock and says which day's refresh, if any, that second must bring.
TEST_F(ClockFaultsTest, DailyRefreshFiresOncePerCalendarDayWhateverTheClockDoes) {
    struct Step {
        DateTime clock;
        std::int64_t fires;  // the refresh moment expected, or 0 for none
    };
    const DateTime jan5(2026, 1, 5), jan6(2026, 1, 6), jan7(2026, 1, 7), nextYear(2027, 1, 6);
    const std::vector<Step> steps = {
        {DateTime(2026, 1, 5, 23, 59, 58), 0},
        {DateTime(2026, 1, 6, 0, 0, 0), Stamp(jan6)},  // across midnight during play
        {DateTime(2026, 1, 6, 0, 0, 1), 0},
        {DateTime(2026, 1, 5, 12, 0, 0), 0},           // back a day: nothing for a day already had
        {DateTime(2026, 1, 4, 0, 0, 5), 0},            // back past the day before: still nothing
        {DateTime(2026, 1, 6, 23, 0, 0), 0},           // forward again within the day it had
        {DateTime(2026, 1, 7, 0, 0, 1), Stamp(jan7)},  // the next day comes once
        {DateTime(2027, 1, 6, 9, 0, 0), Stamp(nextYear)},  // forward a year: one refresh, not 364
        {DateTime(2027, 1, 6, 21, 0, 0), 0},
        {DateTime(2026, 1, 7, 12, 0, 0), 0},           // back a year: nothing until it is caught up
        {DateTime(2026, 12, 31, 23, 0, 0), 0},
    };
    Owner owner;
    Clock::UseFake(steps[0].clock);
    owner.Add(0, Stamp(jan5));
    std::size_t seen = 0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        At(steps[i].clock);
        SCOPED_TRACE(steps[i].clock.ToIso());
        if (steps[i].fires != 0) {
            ASSERT_EQ(owner.refreshed.size(), seen + 1);
            EXPECT_EQ(owner.refreshed.back(), steps[i].fires);
            seen = owner.refreshed.size();
        } else {
            EXPECT_EQ(owner.refreshed.size(), seen);
        }
        // The time left never goes negative, however far the clock went back.
        ASSERT_FALSE(owner.countdowns.empty());
        EXPECT_GT(owner.countdowns.back(), 0);
    }
    At(DateTime(2027, 1, 7, 0, 0, 0));
    ASSERT_EQ(owner.refreshed.size(), seen + 1);
    EXPECT_EQ(owner.refreshed.back(), Stamp(DateTime(2027, 1, 7)));
}

// A refresh stored while the clock ran a year ahead is not repeated for the days in between once the
// clock is set right: that would be a second claim for a day already had.
TEST_F(ClockFaultsTest, RefreshStoredUnderAClockAheadWaitsForThatDay) {
    Owner owner;
    Clock::UseFake(DateTime(2026, 1, 5, 10, 0, 0));
    owner.Add(0, Stamp(DateTime(2027, 1, 5)));
    At(DateTime(2026, 1, 6, 0, 0, 1));
    At(DateTime(2027, 1, 5, 23, 59, 59));
    EXPECT_TRUE(owner.refreshed.empty());
    At(DateTime(2027, 1, 6, 0, 0, 0));
    ASSERT_EQ(owner.refreshed.size(), 1u);
    EXPECT_EQ(owner.refreshed[0], Stamp(DateTime(2027, 1, 6)));
}

// Periodic calls measure wall-clock time; moving the clock back must not silence them until the
// clock has caught up again.
TEST_F(ClockFaultsTest, PeriodicCallsGoOnAfterTheClockIsMovedBack) {
    FakeClock& clock = Clock::UseFake(DateTime(2026, 1, 5, 10, 0, 0));
    TimeModule& m = TimeModule::Instance();
    int seconds = 0, minutes = 0, millis = 0;
    m.SetEverySecond([&](int, int) { ++seconds; }, 1);
    m.SetEveryMinute([&](int, int) { ++minutes; }, 1);
    m.SetEveryMilliSecond([&](int, int) { ++millis; }, 1);
    const auto run = [&](int frames, float dt) {
        for (int i = 0; i < frames; ++i) {
            clock.Add(dt);
            m.Tick(dt, dt);
        }
    };
    run(61, 1.0f);
    const int s0 = seconds, m0 = minutes, ms0 = millis;
    EXPECT_GT(s0, 0);
    EXPECT_GT(m0, 0);
    clock.Add(-86'400);
    run(61, 1.0f);
    EXPECT_GE(seconds - s0, 59);
    EXPECT_GE(minutes - m0, 1);
    EXPECT_GE(millis - ms0, 59);
}

}  // namespace
}  // namespace idletree
