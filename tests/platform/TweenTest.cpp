/*
 * Drives timed value changes by hand and looks at what their setters and completions see. Making a
 * tween only registers it; each Tick then moves the registered tweens by the time given, calls
 * their setters and, at the end, their completions. The tests cover exact end values, delays,
 * easing curves, killing, and callbacks that change the set of tweens while it is being walked.
 * That set is process-wide, so the fixture empties it around each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/Tween.h"

using namespace idletree;

namespace {

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override { Tweens::Drop(); }
    // Setters capture the test's local variables by reference, so a tween left over would write to
    // variables that are gone.
    void TearDown() override { Tweens::Drop(); }

    // At the default 0.02 s a frame, 50 frames make one second; the counts in the tests rest on
    // that.
    static void Frames(int n, double dt = 0.02) {
        for (int i = 0; i < n; ++i) Tweens::Tick(dt);
    }
};

TEST_F(TweenTest, EndsExactlyAtTheTargetAndCompletesOnce) {
    // 100 + (0.3 - 100) * 1 is not 0.3 in single precision: the end must be set, not computed.
    float value = -1.0f;
    int sets = 0;
    int completed = 0;
    const TweenId id = Tweens::To(
        100.0f, 0.3f, 1.0, [&](float v) {
            value = v;
            ++sets;
        },
        {.ease = Ease::OutBack, .onComplete = [&] { ++completed; }});
    EXPECT_EQ(value, -1.0f);  // nothing is set before the first tick
    // 49 frames are 0.98 s, one short of the end.
    Frames(49);
    EXPECT_EQ(completed, 0);
    EXPECT_NE(value, 0.3f);
    EXPECT_TRUE(Tweens::IsActive(id));
    // Fifty times 0.02 summed in floating point need not be exactly 1, yet the tween has to end on
    // this frame and not one later.
    Frames(1);  // the fiftieth frame of 0.02 s ends a 1 s tween
    EXPECT_EQ(value, 0.3f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(sets, 50);
    EXPECT_FALSE(Tweens::IsActive(id));
    Frames(10);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(sets, 50);
    EXPECT_EQ(Tweens::Count(), 0u);
}

TEST_F(TweenTest, MoveFollowsItsCurveAfterTheDelayAndWaitsWhilePaused) {
    UIVec2 at{-1, -1};
    Tweens::Move({100, 200}, {100, 400}, 1.0, [&](UIVec2 p) { at = p; },
                 {.ease = Ease::Linear, .delay = 0.5});
    // 24 frames are 0.48 s of the 0.5 s delay, so the setter has not been called and the position
    // keeps its marker value.
    Frames(24);  // within the delay
    EXPECT_EQ(at, (UIVec2{-1, -1}));
    Frames(1);  // the delay is over: the move starts from its start value
    EXPECT_EQ(at, (UIVec2{100, 200}));
    // Half a second of a one-second linear move: 200 + (400 - 200) * 0.5 = 300.
    Frames(25);
    EXPECT_FLOAT_EQ(at.x, 100.0f);
    EXPECT_FLOAT_EQ(at.y, 300.0f);
    Frames(100, 0.0);  // paused
    EXPECT_FLOAT_EQ(at.y, 300.0f);
    Frames(25);
    EXPECT_EQ(at, (UIVec2{100, 400}));
}

TEST_F(TweenTest, EaseCurves) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // Values worked out from the curve formulas: OutExpo at 0.5 is 1 - 2^-5 = 0.96875, and InBack
    // at 0.5 is 2.70158 * 0.125 - 1.70158 * 0.25 = -0.0876975.
    const std::vector<Case> cases = {
        {Ease::Linear, 0.3f, 0.3f},      {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},    {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f}, {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},   {Ease::InOutExpo, 0.5f, 0.5f},
        {Ease::OutExpo, 0.5f, 0.96875f}, {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
        {Ease::InBack, 0.5f, -0.0876975f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5) << EaseName(c.ease) << " " << c.t;
    }
    // Walks the enum by number up to InOutBack, so a curve placed after that one would go
    // unchecked.
    for (int e = 0; e <= static_cast<int>(Ease::InOutBack); ++e) {
        const auto ease = static_cast<Ease>(e);
        EXPECT_EQ(EaseValue(ease, 0.0f), 0.0f) << EaseName(ease);
        // The ends must be exact. The plain OutExpo formula gives 1 - 2^-10, about 0.999, at t =
        // 1, so an end cannot be left to the formula.
        EXPECT_EQ(EaseValue(ease, 1.0f), 1.0f) << EaseName(ease);
        EXPECT_EQ(EaseValue(ease, 2.0f), 1.0f) << EaseName(ease);
        // NaN counts as the start of the curve; without that it would spread into the animated
        // value.
        EXPECT_EQ(EaseValue(ease, std::nanf("")), 0.0f) << EaseName(ease);
    }
    EXPECT_GT(EaseValue(Ease::OutBack, 0.7f), 1.0f);  // overshoots before settling
}

TEST_F(TweenTest, FadeKeepsAlphaWithinRange) {
    std::vector<float> seen;
    // Both curves would leave the range: OutBack rises past 1, and InBack first dips below 0,
    // which on a fade from 1 to 0 means an alpha above 1.
    Tweens::Fade(0.0f, 1.0f, 1.0, [&](float a) { seen.push_back(a); }, {.ease = Ease::OutBack});
    Tweens::Fade(1.0f, 0.0f, 1.0, [&](float a) { seen.push_back(a); }, {.ease = Ease::InBack});
    Frames(50);
    ASSERT_EQ(seen.size(), 100u);
    for (float a : seen) {
        EXPECT_GE(a, 0.0f);
        EXPECT_LE(a, 1.0f);
    }
    // Tweens are ticked in the order they were made, so the last frame adds the first fade's end
    // at 98 and the second's at 99.
    EXPECT_EQ(seen[98], 1.0f);
    EXPECT_EQ(seen[99], 0.0f);
}

TEST_F(TweenTest, ZeroOrBadDurationEndsOnTheFirstTick) {
    std::vector<float> seen;
    int completed = 0;
    for (double duration : {0.0, -1.0, std::nan("")}) {
        Tweens::To(0.0f, 5.0f, duration, [&](float v) { seen.push_back(v); },
                   {.onComplete = [&] { ++completed; }});
    }
    // Without a setter there is nothing to drive: no tween is made and the id is 0.
    EXPECT_EQ(Tweens::To(0.0f, 1.0f, 1.0, {}), 0u);
    // Even a tick of no length ends these three, each with its final value and one completion.
    Frames(1, 0.0);
    EXPECT_EQ(seen, (std::vector<float>{5.0f, 5.0f, 5.0f}));
    EXPECT_EQ(completed, 3);
}

TEST_F(TweenTest, KillByIdAndByTarget) {
    int labelA = 0;
    int labelB = 0;
    float a = 0, b = 0, c = 0;
    int completed = 0;
    auto count = [&] { ++completed; };
    // The target is only an address to group tweens by; two of the three share labelA.
    const TweenId ta = Tweens::To(0, 10, 1.0, [&](float v) { a = v; },
                                  {.onComplete = count, .target = &labelA});
    Tweens::To(0, 10, 1.0, [&](float v) { b = v; }, {.onComplete = count, .target = &labelA});
    const TweenId tc = Tweens::To(0, 10, 1.0, [&](float v) { c = v; },
                                  {.onComplete = count, .target = &labelB});
    Frames(10);
    EXPECT_TRUE(Tweens::Kill(tc));  // plain kill: the value stays, no completion
    EXPECT_FALSE(Tweens::Kill(tc));
    const float cAtKill = c;
    EXPECT_EQ(Tweens::KillTarget(&labelA, true), 2u);  // completing kill: final value, completion
    EXPECT_EQ(a, 10.0f);
    EXPECT_EQ(b, 10.0f);
    EXPECT_EQ(completed, 2);
    // This tween was already ended by its target, so it cannot be completed a second time.
    EXPECT_FALSE(Tweens::Kill(ta, true));
    // A null target matches nothing, so tweens made without a target cannot be swept away by
    // accident.
    EXPECT_EQ(Tweens::KillTarget(nullptr), 0u);
    Frames(100);
    EXPECT_EQ(c, cAtKill);
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(Tweens::Count(), 0u);
}

TEST_F(TweenTest, CallbacksMayKillAndMakeTweens) {
    std::vector<std::string> log;
    TweenId self = 0;
    int other = 0;
    // Kills itself from its own setter, with completion: the completion runs once.
    self = Tweens::To(0, 1, 1.0, [&](float) {
        log.push_back("set");
        // A completing kill calls this setter again with the final value. The nested Kill must
        // then do nothing, or the two would call each other without end; this gives "set" twice
        // and "complete" once.
        Tweens::Kill(self, true);
    }, {.onComplete = [&] { log.push_back("complete"); }});
    // A completion that starts the next move: it begins on the following tick.
    Tweens::To(0, 1, 0.02, [&](float) {}, {.onComplete = [&] {
        log.push_back("first done");
        Tweens::To(0, 1, 0.02, [&](float) { log.push_back("second set"); },
                   {.target = &other});
    }});
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"set", "set", "complete", "first done"}));
    // Only the tween made by the completion is left, and it has not been moved in the tick that
    // made it.
    EXPECT_EQ(Tweens::Count(), 1u);
    Frames(1);
    EXPECT_EQ(log.back(), "second set");
    EXPECT_EQ(Tweens::Count(), 0u);
}

TEST_F(TweenTest, DropFromInsideACallbackIsSafe) {
    int calls = 0;
    Tweens::To(0, 1, 1.0, [&](float) {
        ++calls;
        // The drop happens while Tick is walking the tweens and this very setter is running. The
        // walk must end there: the second tween is not called, so the count stays at one.
        Tweens::Drop();
    });
    Tweens::To(0, 1, 1.0, [&](float) { ++calls; });
    Frames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Tweens::Count(), 0u);
}

}  // namespace
