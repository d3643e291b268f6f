/*
 * Drives the rewarded-video countdown with made-up frame times and records what the ad service
 * announces and pays. A test shows a video through AdService, which reaches the countdown through
 * the backend installed in SetUp, and then calls Tick or closes the video. The listeners and the
 * reward callback all append to g_seen, so one vector comparison checks both which events came and
 * in what order. The service, the messenger and g_seen outlive a test, so the fixture resets them
 * before and after.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

// The countdown lives with the window code, which the tests do not link; without its drawing it
// needs no window, so the test builds it in.
#define IDLETREE_AD_COUNTDOWN_ONLY
#include "app/desktop/AdOverlay.cpp"

#include "events/Constant.h"
#include "events/Messenger.h"
#include "platform/Log.h"

using namespace idletree;

namespace {

std::vector<std::string> g_seen;

void OnClose() { g_seen.push_back("ADRewardClose"); }
void OnComplete() { g_seen.push_back("ADRewardComplete"); }
void OnSuccess() { g_seen.push_back("ADRewardSuccess"); }

class AdCountdownTest : public ::testing::Test {
protected:
    using Seen = std::vector<std::string>;

    void SetUp() override {
        Reset();
        AdService::SetBackend(std::make_unique<DesktopAdBackend>(countdown));
        Messenger<>::AddListener(Constant::ADRewardClose, Callback<>(&OnClose));
        Messenger<>::AddListener(Constant::ADRewardComplete, Callback<>(&OnComplete));
        Messenger<>::AddListener(Constant::ADRewardSuccess, Callback<>(&OnSuccess));
        Log::StartCapture();
    }
    void TearDown() override {
        Reset();
        Log::StopCapture();
    }
    static void Reset() {
        // The backend works on this test's countdown member, so it has to go while the fixture
        // still exists.
        AdService::SetBackend(nullptr);
        AdService::Drop();
        MessengerInternal::Reset();
        g_seen.clear();
    }
    // Static, so that the captureless reward lambda of the last test can call it.
    static void Show() {
        AdService::FunctionDispatch("reward_show", [] { g_seen.push_back("paid"); });
    }

    AdCountdown countdown;
};

TEST_F(AdCountdownTest, RunningToTheEndPaysOnceInOrder) {
    Show();
    ASSERT_TRUE(countdown.Showing());
    ASSERT_TRUE(AdService::Pending());
    EXPECT_EQ(countdown.SecondsLeft(), 5);

    countdown.Tick(1.5);
    EXPECT_EQ(countdown.SecondsLeft(), 4);  // 3.5 s left shows as 4
    // 3.5 - 3.4 leaves 0.1 s, which rounds up to 1: the display does not reach 0 while the reward
    // is still unpaid.
    countdown.Tick(3.4);
    EXPECT_TRUE(countdown.Showing());
    EXPECT_EQ(countdown.SecondsLeft(), 1);
    EXPECT_TRUE(g_seen.empty());

    countdown.Tick(0.2);
    EXPECT_FALSE(countdown.Showing());
    EXPECT_FALSE(AdService::Pending());
    EXPECT_EQ(g_seen, (Seen{"ADRewardComplete", "ADRewardSuccess", "paid"}));

    // Further frames, and a late close, pay nothing more.
    countdown.Tick(10.0);
    EXPECT_FALSE(countdown.Close());
    EXPECT_EQ(g_seen.size(), 3u);
}

TEST_F(AdCountdownTest, ClosingEarlyNeverPays) {
    Show();
    countdown.Tick(4.9);
    EXPECT_TRUE(countdown.Close());
    EXPECT_FALSE(countdown.Showing());
    EXPECT_FALSE(AdService::Pending());
    countdown.Tick(5.0);
    EXPECT_EQ(g_seen, (Seen{"ADRewardClose"}));
}

TEST_F(AdCountdownTest, OddFrameTimesNeitherPayNorRewind) {
    Show();
    // Subtracting NaN or minus infinity would spoil the remaining time for good, and -1 would
    // lengthen it, so the full time must still be there afterwards.
    for (const double dt : {-1.0, 0.0, std::nan(""), -std::numeric_limits<double>::infinity()}) countdown.Tick(dt);
    EXPECT_TRUE(countdown.Showing());
    EXPECT_DOUBLE_EQ(countdown.Remaining(), AdCountdown::kSeconds);
    EXPECT_TRUE(g_seen.empty());
    // Infinity ends the video at once; the 5.0 after it must not pay a second time.
    for (const double dt : {std::numeric_limits<double>::infinity(), 5.0}) countdown.Tick(dt);
    EXPECT_EQ(g_seen, (Seen{"ADRewardComplete", "ADRewardSuccess", "paid"}));
}

TEST_F(AdCountdownTest, AVideoEndedElsewhereHidesUnpaid) {
    Show();
    ASSERT_TRUE(AdService::Close());  // the console's `ad close`
    g_seen.clear();
    countdown.Tick(6.0);
    EXPECT_FALSE(countdown.Showing());
    EXPECT_TRUE(g_seen.empty());
}

TEST_F(AdCountdownTest, TheRewardMayShowTheNextVideo) {
    AdService::FunctionDispatch("reward_show", [] {
        g_seen.push_back("paid");
        Show();
    });
    // The reward callback runs inside this Tick and starts a new video, so the tick must not hide
    // or shorten it afterwards.
    countdown.Tick(5.0);
    EXPECT_TRUE(countdown.Showing());
    EXPECT_TRUE(AdService::Pending());
    EXPECT_EQ(countdown.SecondsLeft(), 5);
    EXPECT_EQ(g_seen, (Seen{"ADRewardComplete", "ADRewardSuccess", "paid"}));
}

}  // namespace
