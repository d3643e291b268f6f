/*
 * Checks a gain that is the elapsed time in whole seconds times a speed, plus an extra share for
 * boosted periods, counted just where they overlap the time away. The last number of a period is
 * its extra rate in ten-thousandths, so 10000 doubles the gain.
 */
#include <gtest/gtest.h>

#include "core/BigNumExtension.h"
#include "platform/Log.h"

namespace idletree {
namespace {

const DateTime kStart(2026, 3, 1, 10, 0, 0);

TEST(OfflineGain, WholeSecondsTimesSpeed) {
    EXPECT_EQ(BigNumExtension::OfflineGain(kStart, kStart.AddHours(2.5), 3, {}), BigDouble(27000));
    // halves go to the even second
    EXPECT_EQ(BigNumExtension::OfflineGain(kStart, kStart.AddMilliseconds(2500), 1, {}), BigDouble(2));
    EXPECT_EQ(BigNumExtension::OfflineGain(kStart, kStart.AddMilliseconds(3500), 1, {}), BigDouble(4));
}

TEST(OfflineGain, BoostedPeriodsAddTheirClippedOverlap) {
    const DateTime end = kStart.AddSeconds(100);
    // At speed 2 the base is 200; the first period adds 10 × 2 × 1 = 20 and the second 10 × 2 ×
    // 0.5 = 10.
    const std::vector<OfflineAdd> adds = {
        {kStart.AddSeconds(-50), kStart.AddSeconds(10), 10000},  // 10 s inside, doubled
        {kStart.AddSeconds(90), kStart.AddSeconds(500), 5000},   // 10 s inside, half again
        {kStart.AddSeconds(200), kStart.AddSeconds(300), 10000}, // outside: nothing
    };
    EXPECT_EQ(BigNumExtension::OfflineGain(kStart, end, 2, adds), BigDouble(200 + 20 + 10));
}

TEST(OfflineGain, EmptyOrBackwardPeriodsAreSkippedWithAWarning) {
    const std::vector<std::vector<OfflineAdd>> cases = {
        {{kStart.AddSeconds(50), kStart.AddSeconds(50), 10000}},
        {{kStart.AddSeconds(60), kStart.AddSeconds(40), 10000}},
    };
    for (const auto& adds : cases) {
        Log::StartCapture();
        // The bad period costs nothing but itself: the base gain is still paid.
        EXPECT_EQ(BigNumExtension::OfflineGain(kStart, kStart.AddSeconds(100), 1, adds), BigDouble(100));
        ASSERT_TRUE(Log::LastCaptured());
        EXPECT_EQ(Log::LastCaptured()->text, "离线增量收益结束时间不能小于开始时间");
        Log::StopCapture();
    }
}

}  // namespace
}  // namespace idletree
