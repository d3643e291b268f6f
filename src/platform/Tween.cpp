#include "platform/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

#include "platform/ChangeCount.h"

namespace idletree {

namespace {

constexpr double kBack = 1.70158;
constexpr double kBackInOut = kBack * 1.525;

double Curve(Ease ease, double t) {
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.0 - std::cos(t * std::numbers::pi / 2.0);
        case Ease::OutSine: return std::sin(t * std::numbers::pi / 2.0);
        case Ease::InOutSine: return -(std::cos(std::numbers::pi * t) - 1.0) / 2.0;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1.0 - (1.0 - t) * (1.0 - t);
        case Ease::InOutQuad:
            return t < 0.5 ? 2.0 * t * t : 1.0 - std::pow(-2.0 * t + 2.0, 2.0) / 2.0;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1.0 - std::pow(1.0 - t, 3.0);
        case Ease::InOutCubic:
            return t < 0.5 ? 4.0 * t * t * t : 1.0 - std::pow(-2.0 * t + 2.0, 3.0) / 2.0;
        case Ease::InExpo: return t <= 0.0 ? 0.0 : std::pow(2.0, 10.0 * t - 10.0);
        case Ease::OutExpo: return t >= 1.0 ? 1.0 : 1.0 - std::pow(2.0, -10.0 * t);
        case Ease::InOutExpo:
            if (t <= 0.0) return 0.0;
            if (t >= 1.0) return 1.0;
            return t < 0.5 ? std::pow(2.0, 20.0 * t - 10.0) / 2.0
                           : (2.0 - std::pow(2.0, -20.0 * t + 10.0)) / 2.0;
        case Ease::InBack: return (kBack + 1.0) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            const double u = t - 1.0;
            return 1.0 + (kBack + 1.0) * u * u * u + kBack * u * u;
        }
        case Ease::InOutBack:
            return t < 0.5
                       ? (std::pow(2.0 * t, 2.0) * ((kBackInOut + 1.0) * 2.0 * t - kBackInOut)) / 2.0
                       : (std::pow(2.0 * t - 2.0, 2.0) *
                              ((kBackInOut + 1.0) * (t * 2.0 - 2.0) + kBackInOut) +
                          2.0) /
                             2.0;
    }
    return t;
}

// Logical time in whole nanoseconds, as for delayed calls: a 1 s tween ticked in 0.02 s frames
// ends on the fiftieth frame, not one late because of rounding.
using Nanos = std::int64_t;
constexpr Nanos kNever = std::numeric_limits<Nanos>::max() / 4;

Nanos ToNanos(double seconds) {
    if (!(seconds > 0.0)) return 0;
    if (seconds >= 2.0e9) return kNever;
    return static_cast<Nanos>(std::llround(seconds * 1e9));
}

struct Entry {
    TweenId id = 0;
    TweenTarget target = nullptr;
    Ease ease = Ease::Linear;
    Nanos delay = 0;
    Nanos duration = 0;
    Nanos elapsed = 0;
    // Sets the value for a progress p in [0, 1] of the curve; `end` sets the final value exactly.
    std::function<void(float p, bool end)> apply;
    std::function<void()> onComplete;
    bool alive = true;
};

struct State {
    std::vector<std::unique_ptr<Entry>> tweens;
    TweenId nextId = 1;
    int ticking = 0;  // inside Tick: removals wait until it is done
};

State& S() {
    static State state;
    return state;
}

void RemoveDead(State& s) {
    std::erase_if(s.tweens, [](const std::unique_ptr<Entry>& e) { return !e->alive; });
}

TweenId Add(double duration, std::function<void(float, bool)> apply, TweenOptions options) {
    State& s = S();
    auto entry = std::make_unique<Entry>();
    entry->id = s.nextId++;
    entry->target = options.target;
    entry->ease = options.ease;
    entry->delay = ToNanos(options.delay);
    entry->duration = ToNanos(duration);
    entry->apply = std::move(apply);
    entry->onComplete = std::move(options.onComplete);
    const TweenId id = entry->id;
    s.tweens.push_back(std::move(entry));
    return id;
}

// Marks the tween finished, then sets its final value and runs its completion: the callbacks may
// kill, make or complete tweens, this one included, and it must not finish twice. Its functions
// stay in place until no Tick or Kill is running, so none is destroyed while it is being called.
void Finish(Entry& e) {
    e.alive = false;
    e.apply(1.0f, true);
    if (e.onComplete) {
        e.onComplete();
        ChangeCount::Note();
    }
}

float Lerp(float a, float b, float p) { return a + (b - a) * p; }

}  // namespace

float EaseValue(Ease ease, float t) {
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    return static_cast<float>(Curve(ease, static_cast<double>(t)));
}

std::string_view EaseName(Ease ease) {
    switch (ease) {
        case Ease::Linear: return "Linear";
        case Ease::InSine: return "InSine";
        case Ease::OutSine: return "OutSine";
        case Ease::InOutSine: return "InOutSine";
        case Ease::InQuad: return "InQuad";
        case Ease::OutQuad: return "OutQuad";
        case Ease::InOutQuad: return "InOutQuad";
        case Ease::InCubic: return "InCubic";
        case Ease::OutCubic: return "OutCubic";
        case Ease::InOutCubic: return "InOutCubic";
        case Ease::InExpo: return "InExpo";
        case Ease::OutExpo: return "OutExpo";
        case Ease::InOutExpo: return "InOutExpo";
        case Ease::InBack: return "InBack";
        case Ease::OutBack: return "OutBack";
        case Ease::InOutBack: return "InOutBack";
    }
    return "?";
}

TweenId Tweens::To(float from, float to, double duration, std::function<void(float)> setter,
                   TweenOptions options) {
    if (!setter) return 0;
    return Add(
        duration,
        [from, to, setter = std::move(setter)](float p, bool end) {
            setter(end ? to : Lerp(from, to, p));
        },
        std::move(options));
}

TweenId Tweens::Move(UIVec2 from, UIVec2 to, double duration, std::function<void(UIVec2)> setter,
                     TweenOptions options) {
    if (!setter) return 0;
    return Add(
        duration,
        [from, to, setter = std::move(setter)](float p, bool end) {
            setter(end ? to : UIVec2{Lerp(from.x, to.x, p), Lerp(from.y, to.y, p)});
        },
        std::move(options));
}

TweenId Tweens::Fade(float fromAlpha, float toAlpha, double duration,
                     std::function<void(float)> setter, TweenOptions options) {
    if (!setter) return 0;
    // NaN becomes 0 too: std::clamp would pass it through.
    auto unit = [](float a) { return a >= 0.0f ? std::min(a, 1.0f) : 0.0f; };
    return Add(
        duration,
        [from = unit(fromAlpha), to = unit(toAlpha), unit, setter = std::move(setter)](float p,
                                                                                     bool end) {
            setter(end ? to : unit(Lerp(from, to, p)));
        },
        std::move(options));
}

bool Tweens::Kill(TweenId id, bool complete) {
    State& s = S();
    auto found = std::find_if(s.tweens.begin(), s.tweens.end(), [id](const auto& e) {
        return e->alive && e->id == id;
    });
    if (found == s.tweens.end()) return false;
    Entry* entry = found->get();
    s.ticking++;
    struct Done {
        State& s;
        ~Done() {
            if (--s.ticking == 0) RemoveDead(s);
        }
    } done{s};
    if (complete) {
        Finish(*entry);
    } else {
        entry->alive = false;
    }
    return true;
}

std::size_t Tweens::KillTarget(TweenTarget target, bool complete) {
    if (target == nullptr) return 0;
    State& s = S();
    std::vector<TweenId> ids;
    for (const auto& e : s.tweens) {
        if (e->alive && e->target == target) ids.push_back(e->id);
    }
    std::size_t killed = 0;
    // By id: a completion may itself kill or make tweens of the same target.
    for (TweenId id : ids) killed += Kill(id, complete) ? 1 : 0;
    return killed;
}

bool Tweens::IsActive(TweenId id) {
    const State& s = S();
    return std::any_of(s.tweens.begin(), s.tweens.end(),
                       [id](const auto& e) { return e->alive && e->id == id; });
}

std::size_t Tweens::Count() {
    const State& s = S();
    return static_cast<std::size_t>(std::count_if(s.tweens.begin(), s.tweens.end(),
                                                  [](const auto& e) { return e->alive; }));
}

void Tweens::Tick(double logicalDt) {
    State& s = S();
    const Nanos dt = ToNanos(logicalDt);
    s.ticking++;
    struct Done {
        State& s;
        ~Done() {
            if (--s.ticking == 0) RemoveDead(s);
        }
    } done{s};
    // Tweens made during this Tick sit beyond `count` and start on the next one. Entries are only
    // removed once no Tick or Kill is running, so the indexes stay valid.
    const std::size_t count = s.tweens.size();
    for (std::size_t i = 0; i < count && i < s.tweens.size(); ++i) {
        Entry& e = *s.tweens[i];
        if (!e.alive) continue;
        e.elapsed = std::min(e.elapsed + dt, kNever * 2);
        if (e.elapsed < e.delay) continue;
        const Nanos run = e.elapsed - e.delay;
        if (run >= e.duration) {
            Finish(e);
            continue;
        }
        const double t = static_cast<double>(run) / static_cast<double>(e.duration);
        e.apply(EaseValue(e.ease, static_cast<float>(t)), false);
    }
}

void Tweens::Drop() {
    State& s = S();
    if (s.ticking > 0) {
        // Called from a tween's callback: the running Tick removes them when it returns.
        for (auto& e : s.tweens) e->alive = false;
        return;
    }
    auto tweens = std::move(s.tweens);
    s.tweens.clear();
    tweens.clear();
}

}  // namespace idletree
