/*
 * Drives a process-wide refresh service with a fake clock and hand-made ticks, and records what
 * its handlers receive. A handler pair is registered under an hour of the day together with the
 * timestamp of its last refresh. When a check finds that a newer daily moment has passed, the
 * refresh handler gets that moment's timestamp, and the countdown handler gets the milliseconds
 * left until the next one. Ticks only decide when a check runs, while the clock decides what is
 * due, so the tests move the two separately.
 */
#include "time/TimeToRefreshControl.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "time/TimeHelper.h"

namespace idletree {
namespace {

using Control = TimeToRefreshControl;

// Expected moments go through the same conversion as the registered ones, so both sides compare as
// millisecond timestamps.
std::int64_t Stamp(DateTime t) { return TimeHelper::ToTimestampLong(t); }

constexpr std::int64_t kHourMs = 3'600'000;

// A screen-like owner of the two handlers.
struct Owner {
    std::vector<std::int64_t> refreshed;
    std::vector<std::int64_t> countdowns;
    void OnRefresh(std::int64_t stamp) { refreshed.push_back(stamp); }
    void OnCountdown(std::int64_t ms) { countdowns.push_back(ms); }

    // The delegate is built from this object's address, so an owner must stay alive and in place
    // for as long as it is registered and the service ticks.
    Control::RefreshDelegate Refresh() { return {this, &Owner::OnRefresh}; }
    Control::RefreshDelegate Countdown() { return {this, &Owner::OnCountdown}; }
    void Add(int hour, std::int64_t last) { Control::I().AddRefreshHandle(hour, last, Refresh(), Countdown()); }
    // Builds fresh delegates, so removal has to match on object and method, not on the delegate
    // instance that was added.
    void Remove(int hour) { Control::I().RemoveRefreshHandle(hour, Refresh(), Countdown()); }
};

class TimeToRefreshControlTest : public ::testing::Test {
protected:
    // The registry outlives a single test, so each one starts from a dropped service.
    void SetUp() override { Control::Drop(); }
    void TearDown() override {
        Control::Drop();
        Clock::UseReal();
    }

    // The fixture installs no fake clock itself: a test calls this before Second(), which
    // dereferences the current fake.
    static FakeClock& ClockAt(DateTime t) { return Clock::UseFake(t); }
    // One second of frames: the service checks once.
    static void Second() {
        // The clock moves before the tick, so the check already sees the new time.
        Clock::CurrentFake()->Add(1);
        Control::I().Tick(1.0f);
    }
};

TEST_F(TimeToRefreshControlTest, RunsAboutOncePerSecondOfRealTime) {
    ClockAt(DateTime(2026, 3, 15, 12, 0, 0));
    Owner owner;
    owner.Add(0, Stamp(DateTime(2026, 3, 15)));
    // The first tick checks at once (a refresh due at the start runs before the player can act),
    // then one check per second gathered.
    Control::I().Tick(0.3f);
    ASSERT_EQ(owner.countdowns.size(), 1u);
    for (int i = 0; i < 5; ++i) Control::I().Tick(0.3f);  // 1.5 s more
    ASSERT_EQ(owner.countdowns.size(), 2u);
    // Only ticks were fed and the clock stayed at 12:00, hence exactly 12 hours.
    EXPECT_EQ(owner.countdowns[0], 12 * kHourMs);  // to the next midnight
    EXPECT_TRUE(owner.refreshed.empty());
}

TEST_F(TimeToRefreshControlTest, MidnightRefreshFiresOnceAfterMidnightAndNotAgainThatDay) {
    FakeClock& clock = ClockAt(DateTime(2026, 3, 15, 23, 59, 58));
    Owner owner;
    // At 23:59:59 the latest midnight is still the 15th's, equal to this stamp, so nothing is due
    // yet.
    owner.Add(0, Stamp(DateTime(2026, 3, 15)));  // refreshed yesterday, seen from the 16th
    Second();                                    // 23:59:59
    EXPECT_TRUE(owner.refreshed.empty());
    EXPECT_EQ(owner.countdowns.back(), 1000);
    Second();  // 00:00:00 on the 16th
    ASSERT_EQ(owner.refreshed.size(), 1u);
    EXPECT_EQ(owner.refreshed[0], Stamp(DateTime(2026, 3, 16)));
    // The countdown already aims at the midnight after the one just handled: a full 24 hours, not
    // 0.
    EXPECT_EQ(owner.countdowns.back(), 24 * kHourMs);
    for (int hour = 1; hour < 24; ++hour) {
        clock.Set(DateTime(2026, 3, 16, hour, 59, 59));
        Control::I().Tick(1.0f);
    }
    EXPECT_EQ(owner.refreshed.size(), 1u);
    EXPECT_EQ(owner.countdowns.back(), 1000);
    Second();
    EXPECT_EQ(owner.refreshed.size(), 2u);
    EXPECT_EQ(owner.refreshed[1], Stamp(DateTime(2026, 3, 17)));
}

struct EarlyCase {
    DateTime now;
    DateTime moment;  // the refresh due at hour 6 when the clock reads `now`
};

TEST_F(TimeToRefreshControlTest, BeforeTheHourTheRefreshDueIsYesterdays) {
    // The rows cross a short February, a leap day, a year end and a 30-day month; the 06:00:00 row
    // shows that the exact hour already counts as reached.
    const EarlyCase cases[] = {
        {DateTime(2026, 3, 1, 5, 0, 0), DateTime(2026, 2, 28, 6, 0, 0)},
        {DateTime(2024, 3, 1, 5, 0, 0), DateTime(2024, 2, 29, 6, 0, 0)},
        {DateTime(2026, 1, 1, 5, 0, 0), DateTime(2025, 12, 31, 6, 0, 0)},
        {DateTime(2026, 5, 1, 5, 59, 0), DateTime(2026, 4, 30, 6, 0, 0)},
        {DateTime(2026, 3, 1, 6, 0, 0), DateTime(2026, 3, 1, 6, 0, 0)},
        {DateTime(2026, 3, 31, 23, 0, 0), DateTime(2026, 3, 31, 6, 0, 0)},
    };
    for (const EarlyCase& c : cases) {
        SCOPED_TRACE(c.now.ToIso());
        // The previous row's owner is gone by now, so its handlers must not stay registered.
        Control::Drop();
        // Second() adds the second back, so the check runs exactly at `now`.
        ClockAt(c.now.AddSeconds(-1));
        Owner owner;
        owner.Add(6, 0);  // never refreshed
        Second();
        ASSERT_EQ(owner.refreshed.size(), 1u);
        EXPECT_EQ(owner.refreshed[0], Stamp(c.moment));
        // The next refresh is one day after the due one. First row: 1 March 06:00 minus 05:00
        // gives 3,600,000 ms.
        EXPECT_EQ(owner.countdowns.back(), Stamp(c.moment.AddDays(1)) - Stamp(c.now));
        Second();
        EXPECT_EQ(owner.refreshed.size(), 1u);
    }
}

TEST_F(TimeToRefreshControlTest, DaysAwayGiveOneRefresh) {
    FakeClock& clock = ClockAt(DateTime(2026, 3, 15, 8, 0, 0));
    Owner owner;
    owner.Add(0, Stamp(DateTime(2026, 3, 15)));
    Second();
    EXPECT_TRUE(owner.refreshed.empty());
    // Five midnights pass unseen; only the latest is reported, not one call for each missed day.
    clock.Set(DateTime(2026, 3, 20, 7, 0, 0));
    Second();
    Second();
    ASSERT_EQ(owner.refreshed.size(), 1u);
    EXPECT_EQ(owner.refreshed[0], Stamp(DateTime(2026, 3, 20)));
}

TEST_F(TimeToRefreshControlTest, HandlersShareAnEntryPerHourAndAnItemPerMoment) {
    ClockAt(DateTime(2026, 3, 15, 8, 0, 0));
    Owner a, b, c;
    a.Add(0, 0);
    b.Add(0, 0);
    // Same hour but another last-refresh stamp, so this makes a second item, while a and b share
    // the first.
    c.Add(0, Stamp(DateTime(2026, 3, 15)));
    Control::I().AddRefreshHandle(6, 0, a.Refresh());  // no countdown handler
    const auto& registry = Control::Registry();
    ASSERT_EQ(registry.size(), 2u);
    EXPECT_EQ(registry[0].hour, 0);
    ASSERT_EQ(registry[0].refreshDatas.size(), 2u);
    EXPECT_EQ(registry[0].refreshDatas[0].refreshDelegate.size(), 2u);
    EXPECT_EQ(registry[1].hour, 6);

    Second();
    // At 08:00 both hours are due for a, and the hour-0 entry is served before the hour-6 one.
    EXPECT_EQ(a.refreshed, (std::vector<std::int64_t>{Stamp(DateTime(2026, 3, 15)), Stamp(DateTime(2026, 3, 15, 6, 0, 0))}));
    EXPECT_EQ(b.refreshed.size(), 1u);
    EXPECT_TRUE(c.refreshed.empty());
    EXPECT_EQ(a.countdowns.size(), 1u);  // only the hour-0 one has a countdown handler
    EXPECT_EQ(c.countdowns.size(), 1u);
}

TEST_F(TimeToRefreshControlTest, RemovedHandlersAreNeverCalledAgain) {
    FakeClock& clock = ClockAt(DateTime(2026, 3, 15, 8, 0, 0));
    Owner owner, other;
    other.Add(0, Stamp(DateTime(2026, 3, 15)));
    // Shares hour and stamp with `other`, so the removal must take out one handler and leave its
    // neighbour in the same item.
    owner.Add(0, Stamp(DateTime(2026, 3, 15)));
    owner.Remove(0);
    Second();
    EXPECT_TRUE(owner.countdowns.empty());
    EXPECT_EQ(other.countdowns.size(), 1u);

    // Registered again under another moment, behind an item emptied earlier: removing must still
    // take it out of the later item.
    Owner lone;
    lone.Add(0, Stamp(DateTime(2026, 3, 10)));
    lone.Remove(0);  // item of the 10th now empty
    lone.Add(0, Stamp(DateTime(2026, 3, 14)));
    lone.Remove(0);
    // By the 17th a handler left under the 14th would be overdue, so a missed removal would show
    // up as a call.
    clock.Set(DateTime(2026, 3, 17, 1, 0, 0));
    Second();
    EXPECT_TRUE(lone.refreshed.empty());
    EXPECT_TRUE(lone.countdowns.empty());
    EXPECT_EQ(other.refreshed.size(), 1u);
}

TEST_F(TimeToRefreshControlTest, HandlersMayChangeTheRegistryWhileCalled) {
    ClockAt(DateTime(2026, 3, 15, 8, 0, 0));
    struct SelfRemover {
        int calls = 0;
        void OnRefresh(std::int64_t) {
            ++calls;
            // Removes the very handler that is running, from the list it is being called from.
            TimeToRefreshControl::I().RemoveRefreshHandle(0, {this, &SelfRemover::OnRefresh});
            // A new hour and a new moment: both grow the lists being walked.
            TimeToRefreshControl::I().AddRefreshHandle(3, 0, {this, &SelfRemover::OnOther});
            // Stamp 1 differs from the 0 used below, so this adds an item to hour 0 instead of
            // joining the existing one.
            TimeToRefreshControl::I().AddRefreshHandle(0, 1, {this, &SelfRemover::OnOther});
        }
        void OnOther(std::int64_t) {}
    } remover;
    Control::I().AddRefreshHandle(0, 0, {&remover, &SelfRemover::OnRefresh});
    Second();
    Second();
    EXPECT_EQ(remover.calls, 1);
}

TEST_F(TimeToRefreshControlTest, DroppingTheServiceEmptiesTheRegistry) {
    ClockAt(DateTime(2026, 3, 15, 8, 0, 0));
    Owner owner;
    owner.Add(0, 0);
    EXPECT_TRUE(Control::Exists());
    Control::Drop();
    EXPECT_FALSE(Control::Exists());
    EXPECT_TRUE(Control::Registry().empty());
    // Ticking goes through I() again after the drop; the old registration must not come back with
    // it.
    Second();
    EXPECT_TRUE(owner.refreshed.empty());
}

}  // namespace
}  // namespace idletree
