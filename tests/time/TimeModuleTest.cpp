#include "time/TimeModule.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/Log.h"

namespace idletree {
namespace {

class TimeModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        TimeModule::Drop();
        Clock::UseFake(DateTime(2026, 3, 15, 10, 0, 0));
        Log::StartCapture();
    }
    void TearDown() override {
        Log::StopCapture();
        TimeModule::Drop();
        Clock::UseReal();
    }

    static TimeModule& M() { return TimeModule::Instance(); }

    // One frame: the wall clock moves by the real time, then the module ticks.
    static void Frame(float real, float scaled) {
        Clock::CurrentFake()->Add(real);
        M().Tick(scaled, real);
    }
    static void Frame(float dt) { Frame(dt, dt); }
    static void Frames(int n, float dt) {
        for (int i = 0; i < n; ++i) Frame(dt);
    }

    static std::vector<std::string> Warnings() {
        std::vector<std::string> out;
        for (const LogLine& line : Log::Captured()) {
            if (line.level == LogLevel::Warning) out.push_back(line.text);
        }
        return out;
    }

    std::vector<std::string> calls;
};

TEST_F(TimeModuleTest, ClockReadsTheTimestampScaleAndOnlyGetTimeAddsTheServerOffset) {
    FakeClock& clock = *Clock::CurrentFake();
    clock.Set(DateTime(1970, 1, 2, 8, 0, 0));
    EXPECT_EQ(TimeModule::GetNowTimeLong(), 86'400'000);  // even before the module has woken
    M();
    EXPECT_EQ(TimeModule::startTime, TimeModule::defaultTime);
    EXPECT_EQ(TimeModule::GetNowTimeLong(), 86'400'000);
    EXPECT_EQ(TimeModule::GetNowTimeInt(), 86'400);
    EXPECT_DOUBLE_EQ(TimeModule::GetNowTime(), 86'400'000.0);
    EXPECT_EQ(TimeModule::now, DateTime(1970, 1, 2, 8, 0, 0));

    // The same moment as the stored timestamps, to the millisecond, at any time of day.
    clock.Set(DateTime(2026, 3, 15, 21, 58, 24, 123).AddTicks(9'999));
    EXPECT_EQ(TimeModule::GetNowTimeLong(), Clock::Current().NowTimestampMs());

    clock.Set(DateTime(1970, 1, 2, 8, 0, 0));
    M().SetServerTime(86'500);  // the server is 100 s ahead
    EXPECT_TRUE(TimeModule::isInit);
    EXPECT_DOUBLE_EQ(TimeModule::timeDifference, 100'000.0);
    EXPECT_DOUBLE_EQ(TimeModule::GetNowTime(), 86'500'000.0);
    EXPECT_DOUBLE_EQ(TimeModule::GetTime(DateTime(1970, 1, 1, 8, 0, 1)), 101'000.0);
    EXPECT_EQ(TimeModule::GetNowTimeLong(), 86'400'000);
    EXPECT_EQ(TimeModule::GetNowTimeInt(), 86'400);

    // Dropping puts the process-wide part back.
    TimeModule::Drop();
    EXPECT_FALSE(TimeModule::isInit);
    EXPECT_EQ(TimeModule::timeDifference, 0.0);
    EXPECT_TRUE(TimeModule::IsFocus);
}

TEST_F(TimeModuleTest, StartTimeAndMidnights) {
    Clock::CurrentFake()->Set(DateTime(2026, 3, 15, 10, 30, 0));
    TimeModule::SetStartTime(2026, 3, 14);
    EXPECT_EQ(TimeModule::startTime, DateTime(2026, 3, 14));
    EXPECT_EQ(TimeModule::GetNowTimeInt(), 86'400 + 10 * 3600 + 1800);
    EXPECT_EQ(TimeModule::GetToDayZeroTime(), 2 * 86'400);
    EXPECT_EQ(TimeModule::GetNextDayTwoTime(), 3 * 86'400);

    TimeModule::SetStartTime(2026, 2, 30);  // no such day: refused, nothing moves
    EXPECT_EQ(TimeModule::startTime, DateTime(2026, 3, 14));
    ASSERT_EQ(Warnings().size(), 1u);
}

TEST_F(TimeModuleTest, RealtimeSinceStartupCountsFrameRealTimeInMilliseconds) {
    M();
    Frame(0.25f, 0);  // logical time stopped: real time still counts
    Frame(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(M().RealtimeSinceStartup(), 750.0f);
}

TEST_F(TimeModuleTest, IdsAreSharedByEveryKindAndRefusedTimersTakeNone) {
    const auto complete = [](int) {};
    const auto every = [](int, int) {};
    EXPECT_EQ(M().SetCountDown(5, nullptr, every), -1);
    EXPECT_EQ(M().SetDeadLine(5, nullptr), -1);
    EXPECT_EQ(M().SetEverySecond(nullptr, 1), -1);
    EXPECT_EQ(M().SetEveryMinute(nullptr, 1), -1);
    EXPECT_EQ(M().SetCountDown(5, complete), 1);
    EXPECT_EQ(M().AddLoopTimer(1, [](int) {}, true, false), 2);
    EXPECT_EQ(M().AddBeatTimer(1, false, [] {}), 3);
    EXPECT_EQ(M().SetEveryMilliSecond(every, 10), 4);
    EXPECT_EQ(M().AddBeatEveryMinuteTimer(true, [] {}), 5);

    M().Shutdown();
    EXPECT_EQ(M().SetDeadLineMs(1, complete), 1);
}

TEST_F(TimeModuleTest, CountdownTellsTruncatedSecondsAndCompletesBeforeTheSecondCheck) {
    Frame(0);  // the first tick after waking starts the second clock
    M().SetCountDown(
        3, [&](int id) { calls.push_back("complete " + std::to_string(id)); },
        [&](int id, int left) { calls.push_back("every " + std::to_string(id) + " " + std::to_string(left)); });
    Frame(1.2f);  // 1.8 s left
    Frame(1.2f);  // 0.6 s left
    Frame(1.2f);  // due: completes, and its per-second handle goes with it
    Frames(5, 1.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"every 1 1", "every 1 0", "complete 1"}));
}

TEST_F(TimeModuleTest, DeadlinesOnTheModuleClock) {
    // Seconds, text seconds and ms on the module clock, whose origin is the timestamp origin.
    const std::int64_t nowMs = TimeModule::GetNowTimeLong();
    const int nowS = static_cast<int>(nowMs / 1000);
    const auto note = [&](std::string name) { return [&calls = calls, name](int) { calls.push_back(name); }; };
    M().SetDeadLine(nowS + 2, note("int"));
    M().SetDeadLineStr(" " + std::to_string(nowS + 1) + ".5 ", note("str"));
    M().SetDeadLineMs(static_cast<double>(nowMs) + 500, note("ms"));
    EXPECT_EQ(M().SetDeadLineStr("soon", note("bad")), -1);
    EXPECT_EQ(M().SetDeadLineStr("", note("bad")), -1);
    EXPECT_EQ(Warnings().size(), 2u);

    Frame(0.5f);
    EXPECT_EQ(calls, (std::vector<std::string>{"ms"}));
    Frame(1.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"ms", "str"}));
    Frame(0.5f);
    EXPECT_EQ(calls, (std::vector<std::string>{"ms", "str", "int"}));
}

TEST_F(TimeModuleTest, CompletionCallbacksMayRemoveAndAddTimers) {
    int victim = 0;
    M().SetCountDown(1, [&](int id) {
        calls.push_back("first");
        M().RemoveTime(id);      // itself: harmless
        M().RemoveTime(victim);  // due as well, but gone before its turn
        M().SetCountDown(0, [&](int) { calls.push_back("added"); });
    });
    victim = M().SetCountDown(1, [&](int) { calls.push_back("victim"); });
    M().SetCountDown(1, [&](int) { calls.push_back("last"); });
    Frame(1.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "last"}));
    Frame(0.1f);  // the countdown added during the walk is due at the next frame
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "last", "added"}));
    Frames(3, 1.0f);
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(TimeModuleTest, PeriodicHandlesGatherTheirIntervalAndDropTheRest) {
    Frame(0);  // start the second and millisecond clocks
    std::vector<int> seconds, millis, minutes;
    M().SetEverySecond([&](int, int time) { seconds.push_back(time); }, 3);
    M().SetEveryMilliSecond([&](int id, int) { millis.push_back(id); }, 250);
    M().SetEveryMinute([&](int, int) { minutes.push_back(1); }, 1);
    Frames(6, 0.1f);  // 100 ms steps: the 250 ms handle fires on every third
    EXPECT_EQ(millis.size(), 2u);
    EXPECT_TRUE(seconds.empty());

    Clock::CurrentFake()->Add(0.4);  // up to a whole second since the start
    Frames(1, 0);
    EXPECT_TRUE(seconds.empty());  // one second of three
    Frames(2, 1.0f);
    EXPECT_EQ(seconds, (std::vector<int>{0}));  // no completion time: 0 left
    Frames(2, 1.0f);
    EXPECT_EQ(seconds.size(), 1u);
    Frame(1.0f);
    EXPECT_EQ(seconds.size(), 2u);
    EXPECT_TRUE(minutes.empty());

    // The minute clock started when the first minute handle came, 6 s ago.
    Clock::CurrentFake()->Add(53);
    Frame(0);
    EXPECT_TRUE(minutes.empty());
    Frame(1.0f);
    EXPECT_EQ(minutes.size(), 1u);
}

TEST_F(TimeModuleTest, LoopTimersCountFrameTimeAndSkipLongRealFrames) {
    std::vector<int> real, scaled;
    const int a = M().AddLoopTimer(2, [&](int step) { real.push_back(step); }, true, false);
    const int b = M().AddLoopTimer(2, [&](int step) { scaled.push_back(step); }, true, true);
    ASSERT_EQ(Log::Captured().size(), 2u);
    EXPECT_EQ(Log::Captured()[0].text, "当前循环计时器个数：0");
    EXPECT_EQ(Log::Captured()[1].text, "当前循环计时器个数：0");  // the first is still pending
    EXPECT_EQ(M().GetLoopTimerValue(a), 0);  // pending until the next frame, and known already
    EXPECT_TRUE(Warnings().empty());

    Frame(1.0f, 0.5f);
    Frame(1.0f, 0.5f);
    EXPECT_EQ(real, (std::vector<int>{2}));
    EXPECT_TRUE(scaled.empty());
    Frame(1.5f, 3.0f);  // too long for the unscaled timer; the scaled one takes it whole
    EXPECT_EQ(M().GetLoopTimerValue(a), 2);
    EXPECT_EQ(M().GetLoopTimerValue(b), 4);
    EXPECT_EQ(real, (std::vector<int>{2}));
    EXPECT_EQ(scaled, (std::vector<int>{2}));

    // Out of focus nothing moves.
    M().GameFocus(false);
    Frame(1.0f);
    EXPECT_EQ(M().GetLoopTimerValue(a), 2);
    M().GameFocus(true);

    int heard = -1;
    M().PauseLoopTimer(a, [&](int t) { heard = t; });
    EXPECT_EQ(heard, 0);
    Frame(1.0f);
    EXPECT_EQ(M().GetLoopTimerValue(a), 2);
    M().PlayLoopTimer(a);
    Frame(0.75f);
    M().ResetLoopTimer(a, false);
    EXPECT_EQ(M().GetLoopTimerValue(a), 2);
    M().ResetLoopTimer(a, true);
    EXPECT_EQ(M().GetLoopTimerValue(a), 0);

    Frame(0.5f);
    M().RemoveLoopTimer(a, [&](int t) { heard = t; });
    EXPECT_EQ(heard, 0);  // 0.5 s truncated
    Frame(0.5f);
    Frame(0.5f);
    Frame(0.5f);
    EXPECT_EQ(real, (std::vector<int>{2}));  // removed before it could fire again

    M().RemoveLoopTimer(a);
    M().PlayLoopTimer(a);
    M().PauseLoopTimer(a);
    M().ResetLoopTimer(a, true);
    Frame(0.1f);
    const auto w = Warnings();
    ASSERT_EQ(w.size(), 4u);
    EXPECT_EQ(w[0], "PlayLoopTimer错误，未找到对应ID[1]的数据类");
    EXPECT_EQ(w[1], "PauseLoopTimer，未找到对应ID[1]的数据类");
    EXPECT_EQ(w[2], "ResetLoopTimer，未找到对应ID[1]的数据类");
    EXPECT_EQ(w[3], "RemoveLoopTimer，未找到对应ID[1]的数据类");
}

TEST_F(TimeModuleTest, GamePauseHandsPauseAwareLoopTimersTheirTime) {
    std::vector<int> aware, plain;
    const int a = M().AddLoopTimer(10, true, [&](int t) { aware.push_back(t); }, true, false);
    const int b = M().AddLoopTimer(10, [&](int t) { plain.push_back(t); }, true, false);
    Frames(7, 0.5f);  // 3.5 s
    M().GamePause(false);
    EXPECT_TRUE(aware.empty());
    M().GamePause(true);
    EXPECT_EQ(aware, (std::vector<int>{3}));
    EXPECT_TRUE(plain.empty());
    EXPECT_EQ(M().GetLoopTimerValue(a), 3);  // the total keeps counting
    EXPECT_EQ(M().GetLoopTimerValue(b), 3);
    Frames(13, 0.5f);  // the plain one reaches its 10 s; the other started again at the pause
    EXPECT_EQ(plain, (std::vector<int>{10}));
    EXPECT_EQ(aware, (std::vector<int>{3}));
}

TEST_F(TimeModuleTest, BeatTimerUpdatesEverySecondAndCompletesOnce) {
    std::vector<float> updates;
    int seconds = 0;
    int completes = 0;
    M().AddBeatTimer(
        2.5f, false, [&] { ++completes; }, [&](float t) { updates.push_back(t); }, [&] { ++seconds; });
    Frames(4, 0.5f);  // taken in and advanced by the next frame
    EXPECT_EQ(updates, (std::vector<float>{0.5f, 1.0f, 1.5f, 2.0f}));
    EXPECT_EQ(seconds, 2);
    Frame(2.0f);  // a long real frame is skipped by unscaled timers
    EXPECT_EQ(updates.size(), 4u);
    Frame(0.5f);
    EXPECT_EQ(completes, 1);
    Frames(6, 0.5f);  // its per-second companion goes with it
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(seconds, 2);
    EXPECT_EQ(updates.size(), 5u);
}

TEST_F(TimeModuleTest, RemovingABeatTimerInItsOwnCompletionIsHarmless) {
    int completes = 0;
    int id = 0;
    id = M().AddBeatTimer(0.5f, true, [&] {
        ++completes;
        M().RemoveBeatTimer(id);
        M().RemoveBeatTimer(id);
    });
    Frames(5, 0.5f);
    EXPECT_EQ(completes, 1);

    // A looping timer keeps the remainder of a long scaled frame; removal stops it next frame.
    int ticks = 0;
    const int loop = M().AddBeatEverySecondTimer(true, [&] { ++ticks; });
    Frame(0.1f, 0);
    Frame(0.1f, 2.5f);  // 2.5 → 1.5 left after the call
    Frame(0.1f, 0);     // 1.5 ≥ 1 → fires again, 0.5 left
    Frame(0.1f, 0);
    EXPECT_EQ(ticks, 2);
    M().RemoveBeatTimer(loop);
    Frame(0.1f, 5.0f);
    EXPECT_EQ(ticks, 2);

    // Out of focus nothing advances.
    int minutes = 0;
    M().AddBeatEveryMinuteTimer(true, [&] { ++minutes; });
    M().GameFocus(false);
    Frame(0.1f, 0);
    Frame(0.1f, 120.0f);
    EXPECT_EQ(minutes, 0);
    M().GameFocus(true);
    Frame(0.1f, 60.0f);
    EXPECT_EQ(minutes, 1);
}

// An id is good from the moment it is handed out: a timer removed or paused before its first
// frame never fires, and nothing warns that the id does not exist.
TEST_F(TimeModuleTest, TimersStoppedBeforeTheirFirstFrameNeverFire) {
    Log::StartCapture();
    int removedLoop = 0, pausedLoop = 0, removedBeat = 0, removedSecond = 0;
    M().RemoveLoopTimer(M().AddLoopTimer(1, [&](int) { ++removedLoop; }, true, false));
    const int paused = M().AddLoopTimer(1, [&](int) { ++pausedLoop; }, true, false);
    M().PauseLoopTimer(paused);
    M().RemoveBeatTimer(M().AddBeatTimer(0.5f, false, [&] { ++removedBeat; }));
    M().RemoveBeatTimer(M().AddBeatEverySecondTimer(false, [&] { ++removedSecond; }));
    Frames(250, 0.02f);  // 5 s
    EXPECT_EQ(removedLoop, 0);
    EXPECT_EQ(pausedLoop, 0);
    EXPECT_EQ(removedBeat, 0);
    EXPECT_EQ(removedSecond, 0);
    EXPECT_TRUE(Warnings().empty()) << Warnings().front();
    M().PlayLoopTimer(paused);
    Frames(60, 0.02f);
    EXPECT_EQ(pausedLoop, 1);
}

TEST_F(TimeModuleTest, ShutdownForgetsEveryTimer) {
    int called = 0;
    const auto any = [&](auto&&...) { ++called; };
    Frame(0);
    M().SetCountDown(1, any, any);
    M().SetEverySecond(any, 1);
    M().SetEveryMinute(any, 1);
    M().AddLoopTimer(1, any, true, false);
    M().AddBeatTimer(1, false, any, any, any);
    Frame(0.1f);  // the beat timer above is now in its table
    called = 0;
    M().AddBeatTimer(1, false, any, any, any);  // … and this one still pending
    M().Shutdown();
    Frames(70, 1.0f);
    EXPECT_EQ(called, 0);
}

}  // namespace
}  // namespace idletree
