/*
 * Sends AdService the command strings it understands and checks which events and rewards follow.
 * The Messenger listeners and the reward callbacks append to one list, so a single comparison
 * covers both what ran and in what order. A show command leaves a video pending until Complete,
 * Close or Drop ends it; with nothing pending, Complete and Close return false. The service, the
 * Messenger and the list are shared by all tests, so the fixture resets them before and after each
 * one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "events/Constant.h"
#include "events/Messenger.h"
#include "platform/AdService.h"
#include "platform/Log.h"

using namespace idletree;

namespace {

// Global because the listeners are plain functions and can't capture a list of their own.
std::vector<std::string> g_seen;

void OnClose() { g_seen.push_back("ADRewardClose"); }
void OnComplete() { g_seen.push_back("ADRewardComplete"); }
void OnSuccess() { g_seen.push_back("ADRewardSuccess"); }

class AdServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Reset();
        Messenger<>::AddListener(Constant::ADRewardClose, Callback<>(&OnClose));
        Messenger<>::AddListener(Constant::ADRewardComplete, Callback<>(&OnComplete));
        Messenger<>::AddListener(Constant::ADRewardSuccess, Callback<>(&OnSuccess));
        Log::StartCapture();
    }
    void TearDown() override {
        Reset();
        Log::StopCapture();
    }
    // SetUp adds the three listeners again for every test, so the earlier ones must be gone first
    // or one event could be recorded twice.
    static void Reset() {
        AdService::SetBackend(nullptr);
        AdService::Drop();
        MessengerInternal::Reset();
        g_seen.clear();
    }
    static std::function<void()> Reward(std::string name) {
        // Captures the name by value, since the callback runs later, when the parameter of Reward
        // no longer exists.
        return [name] { g_seen.push_back(name); };
    }
    using Seen = std::vector<std::string>;
};

TEST_F(AdServiceTest, InitAndPreloadShowNothing) {
    AdService::FunctionDispatch("msdk_init");
    // Preloading takes a callback but must neither run it nor leave a video pending.
    AdService::FunctionDispatch("reward_express_v", Reward("never"));
    EXPECT_FALSE(AdService::Pending());
    AdService::FunctionDispatch("reward_unknown", Reward("never"));
    EXPECT_FALSE(AdService::Pending());
    EXPECT_TRUE(g_seen.empty());
    ASSERT_TRUE(Log::LastCaptured().has_value());
    EXPECT_EQ(Log::LastCaptured()->level, LogLevel::Warning);
    // An unknown command is not an error for the caller, so the warning has to name it.
    EXPECT_NE(Log::LastCaptured()->text.find("reward_unknown"), std::string::npos);
}

TEST_F(AdServiceTest, CompleteRaisesCompleteThenSuccessThenPays) {
    AdService::FunctionDispatch("reward_show", Reward("paid"));
    EXPECT_TRUE(AdService::Pending());
    // Showing raises no event by itself; everything waits for Complete or Close.
    EXPECT_TRUE(g_seen.empty());
    EXPECT_TRUE(AdService::Complete());
    EXPECT_EQ(g_seen, (Seen{"ADRewardComplete", "ADRewardSuccess", "paid"}));
    EXPECT_FALSE(AdService::Pending());

    std::string error;
    EXPECT_FALSE(AdService::Complete(&error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(g_seen.size(), 3u);  // paid once
}

TEST_F(AdServiceTest, CloseRaisesCloseAndNeverPays) {
    AdService::FunctionDispatch("reward_show", Reward("paid"));
    EXPECT_TRUE(AdService::Close());
    EXPECT_EQ(g_seen, (Seen{"ADRewardClose"}));
    EXPECT_FALSE(AdService::Pending());
    std::string error;
    EXPECT_FALSE(AdService::Close(&error));
    EXPECT_FALSE(error.empty());
    // Closing also discards the reward, so a late Complete finds nothing to pay.
    EXPECT_FALSE(AdService::Complete());
    EXPECT_EQ(g_seen, (Seen{"ADRewardClose"}));
}

TEST_F(AdServiceTest, AShowWhileOneIsPendingIsIgnored) {
    AdService::FunctionDispatch("reward_show", Reward("first"));
    AdService::FunctionDispatch("reward_show", Reward("second"));
    EXPECT_TRUE(AdService::Complete());
    // The second request neither replaces the first reward nor queues behind it.
    EXPECT_EQ(g_seen, (Seen{"ADRewardComplete", "ADRewardSuccess", "first"}));
    EXPECT_FALSE(AdService::Pending());
    // A show without a callback still makes a video pending, which pays nothing.
    AdService::FunctionDispatch("reward_show");
    EXPECT_TRUE(AdService::Pending());
    EXPECT_TRUE(AdService::Complete());
    // Three entries from the first video plus the Complete and Success events of the second; no
    // reward name is added.
    EXPECT_EQ(g_seen.size(), 5u);
}

TEST_F(AdServiceTest, TheRewardMayAskForTheNextVideo) {
    AdService::FunctionDispatch("reward_show", [] {
        g_seen.push_back("first");
        // Runs inside the first Complete. The service must clear the pending video before it calls
        // the reward: otherwise this show would be ignored as a second one, or be wiped when
        // Complete finishes.
        AdService::FunctionDispatch("reward_show", Reward("second"));
    });
    AdService::Complete();
    EXPECT_TRUE(AdService::Pending());
    AdService::Complete();
    EXPECT_EQ(g_seen, (Seen{"ADRewardComplete", "ADRewardSuccess", "first", "ADRewardComplete",
                            "ADRewardSuccess", "second"}));
}

TEST_F(AdServiceTest, TheBackendIsToldAndMayHaveNoVideo) {
    struct Backend : AdBackend {
        // Refers to the test's own vector, so the calls can still be read once the service owns
        // the backend.
        std::vector<std::string>& log;
        bool available = true;
        explicit Backend(std::vector<std::string>& l) : log(l) {}
        void Init() override { log.push_back("init"); }
        void Preload() override { log.push_back("preload"); }
        bool ShowRewarded() override {
            log.push_back("show");
            return available;
        }
    };
    std::vector<std::string> log;
    auto backend = std::make_unique<Backend>(log);
    // Ownership moves to the service on the next line. This pointer stays usable until the backend
    // is replaced, which happens in TearDown.
    Backend* raw = backend.get();
    AdService::SetBackend(std::move(backend));
    AdService::FunctionDispatch("msdk_init");
    AdService::FunctionDispatch("reward_express_v");
    // When ShowRewarded returns false nothing becomes pending, and the next request asks the
    // backend again, hence two "show" entries.
    raw->available = false;
    AdService::FunctionDispatch("reward_show", Reward("paid"));
    EXPECT_FALSE(AdService::Pending());
    raw->available = true;
    AdService::FunctionDispatch("reward_show", Reward("paid"));
    EXPECT_TRUE(AdService::Pending());
    EXPECT_EQ(log, (Seen{"init", "preload", "show", "show"}));
    AdService::Complete();
    EXPECT_EQ(g_seen.back(), "paid");
}

TEST_F(AdServiceTest, DropForgetsThePendingVideo) {
    AdService::FunctionDispatch("reward_show", Reward("paid"));
    AdService::Drop();
    EXPECT_FALSE(AdService::Pending());
    EXPECT_FALSE(AdService::Complete());
    // The listeners are still registered, so an empty list proves that dropping raises no close
    // event.
    EXPECT_TRUE(g_seen.empty());
}

}  // namespace
