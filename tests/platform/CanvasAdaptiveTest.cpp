/*
 * Checks how CanvasAdaptive fits a 1080 by 1920 design onto screens of other shapes. Awake makes
 * the first fit and queues a log line in DelayedCalls; Update is then fed later sizes and refits
 * when width over height changes. The tests move the queue by hand with Tick and read the outcome
 * through Log's capture. Queue and capture are shared by the process, so the fixture resets both
 * around each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/CanvasAdaptive.h"
#include "platform/DelayedCall.h"
#include "platform/Log.h"

using namespace idletree;

namespace {

class CanvasAdaptiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A call left over from an earlier test could otherwise fire on this test's Tick and add
        // to the captured lines.
        DelayedCalls::Drop();
        Log::StartCapture();
    }
    void TearDown() override {
        DelayedCalls::Drop();
        Log::StopCapture();
    }
    // Counts the captured lines that contain the text, not its occurrences: a line holding it
    // twice adds 1.
    static int LinesWith(const std::string& part) {
        int n = 0;
        for (const auto& line : Log::Captured()) n += line.text.find(part) != std::string::npos;
        return n;
    }
};

struct FitCase {
    int width;
    int height;
    CanvasAdaptive::AspectMode mode;
    float match;
    float scale;
};

TEST_F(CanvasAdaptiveTest, NarrowScreensKeepTheWidthWideOnesTheHeight) {
    // The design ratio is 0.5625. At or below it the width decides: 720x1600 is 0.45, so the scale
    // is 720 / 1080 and the design takes 1280 pixels of height. Above it the height decides:
    // 800x1000 is 0.8, so the scale is 1000 / 1920.
    const FitCase cases[] = {
        {540, 960, CanvasAdaptive::AspectMode::WidthControlsHeight, 0.0f, 0.5f},   // the design's own shape
        {720, 1600, CanvasAdaptive::AspectMode::WidthControlsHeight, 0.0f, 720.0f / 1080.0f},
        {1920, 1080, CanvasAdaptive::AspectMode::HeightControlsWidth, 1.0f, 1080.0f / 1920.0f},
        {800, 1000, CanvasAdaptive::AspectMode::HeightControlsWidth, 1.0f, 1000.0f / 1920.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        CanvasAdaptive fit;
        fit.Awake(c.width, c.height);
        const float r = static_cast<float>(c.width) / static_cast<float>(c.height);
        EXPECT_FLOAT_EQ(fit.whRatioConst(), 1080.0f / 1920.0f);
        EXPECT_EQ(fit.FitterMode(), c.mode);
        EXPECT_FLOAT_EQ(fit.MatchWidthOrHeight(), c.match);
        EXPECT_FLOAT_EQ(fit.FitterRatio(), r);
        EXPECT_FLOAT_EQ(fit.AspectWhRatio(), r);
        EXPECT_NEAR(fit.Scale(), c.scale, 1e-5);
        // The whole design is on the screen, centred.
        const UIVec2 topLeft = fit.ToScreen({0.0f, 0.0f});
        const UIVec2 bottomRight = fit.ToScreen({1080.0f, 1920.0f});
        EXPECT_GE(topLeft.x, -0.01f);
        EXPECT_GE(topLeft.y, -0.01f);
        EXPECT_LE(bottomRight.x, c.width + 0.01f);
        EXPECT_LE(bottomRight.y, c.height + 0.01f);
        // Left and right margins are equal: at 800x1000 the design is 562.5 wide, which leaves
        // 118.75 on each side.
        EXPECT_NEAR(topLeft.x, c.width - bottomRight.x, 0.01f);
        const UIVec2 back = fit.ToDesign(fit.ToScreen({300.0f, 700.0f}));
        EXPECT_NEAR(back.x, 300.0f, 1e-3);
        EXPECT_NEAR(back.y, 700.0f, 1e-3);
    }
}

TEST_F(CanvasAdaptiveTest, MatchWeightsAreSettable) {
    CanvasAdaptive fit;
    // Both weights go in before Awake. The screen's shape picks between them: 0.5 for the tall
    // screen, 0.25 once Update makes it wide.
    fit.SetwidthControlsHeightFactor(0.5f);
    fit.SetheightControlsWidthFactor(0.25f);
    EXPECT_TRUE(fit.isHeightCtrWidthFixedWidth());
    fit.Awake(720, 1600);
    EXPECT_FLOAT_EQ(fit.MatchWidthOrHeight(), 0.5f);
    // Halfway in log space between the width's and the height's scale.
    EXPECT_NEAR(fit.Scale(), std::sqrt((720.0f / 1080.0f) * (1600.0f / 1920.0f)), 1e-5);
    fit.Update(1600, 720);
    EXPECT_FLOAT_EQ(fit.MatchWidthOrHeight(), 0.25f);
}

TEST_F(CanvasAdaptiveTest, LogsTheResolutionOneSecondAfterAFit) {
    CanvasAdaptive fit;
    fit.Awake(540, 960);
    // 0.9 stays short of the second; 0.2 more makes 1.1, past it.
    DelayedCalls::Tick(0.9);
    EXPECT_EQ(LinesWith("DesignResolutionInfo"), 0);
    DelayedCalls::Tick(0.2);
    ASSERT_EQ(LinesWith("DesignResolutionInfo"), 1);
    EXPECT_EQ(LinesWith("DesignResolutionInfo:{designWidth=1080, designHeight=1920 , scaleX=0，scaleY=0，"
                        "scaleWidth=540, scaleHeight=960}"),
              1);
    EXPECT_EQ(Log::LastCaptured()->level, LogLevel::Info);
}

TEST_F(CanvasAdaptiveTest, RefitsOnlyWhenTheRatioChanges) {
    CanvasAdaptive fit;
    fit.Awake(540, 960);
    EXPECT_EQ(fit.FitCount(), 1);
    fit.Update(540, 960);
    fit.Update(1080, 1920);  // same shape, bigger: rescaled, not refitted
    EXPECT_EQ(fit.FitCount(), 1);
    EXPECT_FLOAT_EQ(fit.Scale(), 1.0f);
    // A zero height gives no usable ratio, so this size has to be skipped and the last fit kept.
    fit.Update(0, 0);  // minimised
    EXPECT_EQ(fit.FitCount(), 1);
    fit.Update(960, 540);  // turned on its side
    EXPECT_EQ(fit.FitCount(), 2);
    EXPECT_EQ(fit.FitterMode(), CanvasAdaptive::AspectMode::HeightControlsWidth);
    EXPECT_FLOAT_EQ(fit.AspectWhRatio(), 960.0f / 540.0f);
}

TEST_F(CanvasAdaptiveTest, APendingLogLineDiesWithTheComponent) {
    {
        // The inner scope destroys the component while its log line is still queued, and that has
        // to take the queued call away with it.
        CanvasAdaptive fit;
        fit.Awake(540, 960);
    }
    EXPECT_EQ(DelayedCalls::Count(), 0u);
    DelayedCalls::Tick(2.0);
    EXPECT_EQ(LinesWith("DesignResolutionInfo"), 0);
}

}  // namespace
