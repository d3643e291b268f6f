/*
 * Checks how scheduled calls come due on a logical clock that the tests advance by hand through
 * Tick, so frames can be played without real waiting. The queue and its clock are static, so the
 * fixture drops them before and after each test. Tests schedule named calls through Note, tick,
 * and compare the names that landed in ran with the expected order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/DelayedCall.h"

using namespace idletree;

namespace {

class DelayedCallTest : public ::testing::Test {
protected:
    void SetUp() override { DelayedCalls::Drop(); }
    void TearDown() override { DelayedCalls::Drop(); }

    // The closure holds the fixture's address, so TearDown must drop pending calls before ran goes
    // away. The name is captured by value because the call runs after Note has returned.
    DelayedCallId Note(double delay, std::string name) {
        return DelayedCalls::Schedule(delay, [this, name] { ran.push_back(name); });
    }

    std::vector<std::string> ran;
};

TEST_F(DelayedCallTest, DueCallsRunInDueOrderTiesInSchedulingOrder) {
    Note(0.05, "b1");
    Note(0.01, "a");
    Note(0.05, "b2");
    Note(0.02, "a2");
    Note(0.5, "later");
    // At 0.1 s the calls for 0.01, 0.02 and both for 0.05 are due; b1 precedes b2 only because it
    // was scheduled first. The 0.5 s call stays and makes the count 1.
    DelayedCalls::Tick(0.1);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "a2", "b1", "b2"}));
    EXPECT_EQ(DelayedCalls::Count(), 1u);
}

TEST_F(DelayedCallTest, WaitsOnLogicalTimeAndNotWhilePaused) {
    Note(0.1, "death");
    // Four frames give 0.08 s, short of the 0.1 s delay.
    for (int frame = 1; frame <= 4; ++frame) DelayedCalls::Tick(0.02);
    // Paused: frames go on with no logical time.
    for (int frame = 0; frame < 10; ++frame) DelayedCalls::Tick(0.0);
    EXPECT_TRUE(ran.empty());
    // The fifth frame of 0.02 s reaches 0.1 s exactly, whatever the floating-point sum says.
    DelayedCalls::Tick(0.02);
    EXPECT_EQ(ran, (std::vector<std::string>{"death"}));
}

TEST_F(DelayedCallTest, ComesDueOnTheExactFrameOverLongRuns) {
    // Summed as doubles, 500 frames of 0.02 s fall short of 10 s: the call must not slip a frame.
    for (double delay : {0.3, 0.7, 10.0}) {
        DelayedCalls::Drop();
        ran.clear();
        Note(delay, "due");
        // Rounding guards against a quotient just below the whole number, which a bare cast would
        // cut down. A delay of 0.3 s means 15 frames: silent for 14 ticks, run on the 15th.
        const int frames = static_cast<int>(std::lround(delay / 0.02));
        for (int i = 1; i < frames; ++i) DelayedCalls::Tick(0.02);
        EXPECT_TRUE(ran.empty()) << delay;
        DelayedCalls::Tick(0.02);
        EXPECT_EQ(ran.size(), 1u) << delay;
    }
}

TEST_F(DelayedCallTest, CallScheduledFromACallWaitsForTheNextTick) {
    // If calls scheduled here ran within the same Tick, one that schedules itself again with no
    // delay would never let Tick return.
    DelayedCalls::Schedule(0.0, [this] {
        ran.push_back("first");
        Note(0.0, "scheduled inside");
        Note(-1.0, "negative delay");
    });
    Note(0.01, "already due");
    DelayedCalls::Tick(0.02);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "already due"}));
    DelayedCalls::Tick(0.0);  // no delay: due on the next tick, even paused
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "already due", "scheduled inside",
                                             "negative delay"}));
}

TEST_F(DelayedCallTest, CancelStopsACallAlsoFromAnEarlierCallOfTheSameTick) {
    const DelayedCallId second = Note(0.02, "second");
    // One Tick of 1.0 makes both calls due, so the cancel has to work while that Tick is still
    // going through them.
    DelayedCalls::Schedule(0.01, [this, second] {
        ran.push_back("first");
        EXPECT_TRUE(DelayedCalls::Cancel(second));
    });
    const DelayedCallId third = Note(0.03, "third");
    EXPECT_TRUE(DelayedCalls::IsScheduled(third));
    EXPECT_TRUE(DelayedCalls::Cancel(third));
    EXPECT_FALSE(DelayedCalls::Cancel(third));
    DelayedCalls::Tick(1.0);
    EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
    EXPECT_FALSE(DelayedCalls::Cancel(second));  // gone
    EXPECT_EQ(DelayedCalls::Count(), 0u);
}

TEST_F(DelayedCallTest, OddInputIsHandled) {
    EXPECT_EQ(DelayedCalls::Schedule(0.1, {}), 0u);
    Note(std::nan(""), "nan delay");
    Note(std::numeric_limits<double>::infinity(), "never");
    // Neither step moves the clock, yet due calls still run: a NaN delay counts as no delay.
    DelayedCalls::Tick(std::nan(""));
    DelayedCalls::Tick(-5.0);
    EXPECT_EQ(DelayedCalls::Now(), 0.0);
    EXPECT_EQ(ran, (std::vector<std::string>{"nan delay"}));
    DelayedCalls::Tick(1e12);
    EXPECT_EQ(ran.size(), 1u);
    EXPECT_EQ(DelayedCalls::Count(), 1u);
}

TEST_F(DelayedCallTest, AThrowingCallLeavesTheOthersScheduled) {
    DelayedCalls::Schedule(0.01, [] { throw std::runtime_error("boom"); });
    Note(0.02, "after");
    // The clock has advanced although Tick threw: the next tick adds 0 s and still runs the call
    // due at 0.02. The throwing call itself is gone.
    EXPECT_THROW(DelayedCalls::Tick(0.05), std::runtime_error);
    EXPECT_EQ(DelayedCalls::Count(), 1u);
    DelayedCalls::Tick(0.0);
    EXPECT_EQ(ran, (std::vector<std::string>{"after"}));
}

TEST_F(DelayedCallTest, DropForgetsCallsButNotIds) {
    const DelayedCallId old = Note(0.1, "old");
    DelayedCalls::Tick(0.05);
    DelayedCalls::Drop();
    EXPECT_EQ(DelayedCalls::Now(), 0.0);
    // The clock is back at 0, so this call is due at 0.1 and not at 0.15. Its id differs from the
    // old one, so a stale id kept across Drop can not cancel it.
    const DelayedCallId fresh = Note(0.1, "fresh");
    EXPECT_NE(fresh, old);
    EXPECT_FALSE(DelayedCalls::Cancel(old));
    DelayedCalls::Tick(0.1);
    EXPECT_EQ(ran, (std::vector<std::string>{"fresh"}));
}

}  // namespace
