#pragma once
// Tweens: a float or a 2-D position moved from one value to another over logical time through a
// setter, with an ease curve, a delay and a completion callback. They wait while the game is
// paused, like delayed calls. Main thread only.
//
//   Tweens::Move(pos, {pos.x, pos.y + 200}, 1.0, [item](UIVec2 p) { item->SetPosition(p); },
//                {.ease = Ease::Linear, .target = item});
//   Tweens::Fade(1.0f, 0.0f, 1.0, [text](float a) { text->SetColor(WithAlpha(a)); },
//                {.ease = Ease::Linear, .onComplete = [item] { Return(item); }, .target = item});
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/Widgets.h"

namespace idletree {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
};

// The curve at t in [0, 1] (t outside is clamped): 0 at 0 and exactly 1 at 1. The Back curves
// overshoot in between.
float EaseValue(Ease ease, float t);
std::string_view EaseName(Ease ease);

// 0 is never a valid id.
using TweenId = std::uint64_t;
// Whatever object the tween animates (usually the widget); only compared, never dereferenced.
using TweenTarget = const void*;

struct TweenOptions {
    Ease ease = Ease::OutQuad;
    // Logical seconds before the value starts to move.
    double delay = 0.0;
    // Runs once, after the final value has been set (also when killed with complete = true).
    std::function<void()> onComplete = {};
    // Lets KillTarget find the tween; null: none.
    TweenTarget target = nullptr;
};

class Tweens {
public:
    Tweens() = delete;

    // Moves a float from `from` to `to` over `duration` logical seconds. The setter is first called
    // on the first Tick after the delay (the caller puts the start value in place itself) and last
    // with `to` exactly. A negative or NaN duration or delay counts as 0; an empty setter makes no
    // tween and returns 0. Tweens made from inside a tween's callback start on the next Tick.
    static TweenId To(float from, float to, double duration, std::function<void(float)> setter,
                      TweenOptions options = {});
    // A 2-D position in design units.
    static TweenId Move(UIVec2 from, UIVec2 to, double duration,
                        std::function<void(UIVec2)> setter, TweenOptions options = {});
    // An alpha: like To, with the values kept within [0, 1] (an overshooting curve cannot make a
    // colour's alpha invalid).
    static TweenId Fade(float fromAlpha, float toAlpha, double duration,
                        std::function<void(float)> setter, TweenOptions options = {});

    // Stops a running tween; with `complete`, first sets its final value and runs its completion.
    // False when there is no running tween by that id.
    static bool Kill(TweenId id, bool complete = false);
    // Kills every running tween of the target; returns how many.
    static std::size_t KillTarget(TweenTarget target, bool complete = false);

    static bool IsActive(TweenId id);
    static std::size_t Count();

    // The frame entry: advances every running tween, in the order they were made. A negative or
    // NaN dt counts as 0.
    static void Tick(double logicalDt);

    // Forgets every tween without calling anything (process-state reset).
    static void Drop();
};

}  // namespace idletree
