/*
 * Drives one frame of the game and holds the switches that shape it: pause, time scale, focus and
 * whether it is watched. Frame turns real time into logical time, advances the wall clock, then
 * hands the step to the other systems in a fixed order. The setters change the shared state before
 * they notify others.
 */
#include "platform/Engine.h"

#include <cmath>
#include <utility>
#include <vector>

#include "platform/ChangeCount.h"
#include "platform/Clock.h"
#include "platform/DelayedCall.h"
#include "platform/Procedure.h"
#include "platform/Tween.h"
#include "platform/UIFormManager.h"
#include "time/TimeModule.h"
#include "time/TimeToRefreshControl.h"

namespace idletree {

namespace {

struct EngineState {
    bool paused = false;
    double timeScale = 1.0;
    bool focus = true;
    bool watched = true;
    std::int64_t frames = 0;
    std::int64_t shownSecond = 0;  // the wall clock's whole second when the frame last looked
    int nextListener = 1;
    std::vector<std::pair<int, std::function<void(bool)>>> focusListeners;
};

EngineState& State() {
    static EngineState state;
    return state;
}

}  // namespace

// The logical step is fixed once at the start, so pausing from inside a delayed call changes the
// steps only from the next frame on. A step of 0.02 s at scale 2 gives 0.04 logical seconds.
void Engine::Frame(double realDt) {
    EngineState& s = State();
    if (!std::isfinite(realDt) || realDt < 0) realDt = 0;
    const double logicalDt = s.paused ? 0.0 : realDt * s.timeScale;
    const auto logical = static_cast<float>(logicalDt);
    const auto real = static_cast<float>(realDt);
    ++s.frames;

    // Takes real time, so the clock keeps going during a pause.
    Clock::Current().Advance(realDt);
    // Countdowns and daily refreshes follow the wall clock.
    if (const std::int64_t second = Clock::Current().NowTimestampMs() / 1000; second != s.shownSecond) {
        s.shownSecond = second;
        ChangeCount::Note();
    }
    DelayedCalls::Tick(logicalDt);
    Tweens::Tick(logicalDt);
    TimeModule::Instance().Tick(logical, real);
    if (TimeToRefreshControl::Exists()) TimeToRefreshControl::I().Tick(real);
    if (ProcedureManager::Exists()) ProcedureManager::Instance().Update(logical, real);
    if (UIFormManager::Exists()) {
        UIFormManager::Instance().Update(logical, real);
        UIFormManager::Instance().CompleteOpens();
    }
}

void Engine::SetPaused(bool paused) {
    EngineState& s = State();
    // Repeats are dropped so that GamePause hears only real changes.
    if (s.paused == paused) return;
    s.paused = paused;
    ChangeCount::Note();
    TimeModule::Instance().GamePause(paused);
}

bool Engine::Paused() { return State().paused; }

void Engine::SetTimeScale(double scale) {
    // A bad scale leaves the old one in place. Zero is allowed and stops logical time without
    // counting as paused.
    if (std::isfinite(scale) && scale >= 0) State().timeScale = scale;
}

double Engine::TimeScale() { return State().timeScale; }

void Engine::SetFocus(bool hasFocus) {
    EngineState& s = State();
    // Only a change is news: a second "gained" would pay the time away once more.
    if (s.focus == hasFocus) return;
    s.focus = hasFocus;
    ChangeCount::Note();
    TimeModule::Instance().GameFocus(hasFocus);
    // A listener may add or remove listeners: walk a copy.
    const auto listeners = s.focusListeners;
    // A listener removed during this round is still called, and one added waits for the next
    // change.
    for (const auto& [id, listener] : listeners) listener(hasFocus);
}

bool Engine::HasFocus() { return State().focus; }

// Pass a callable function, since SetFocus calls each one unchecked.
int Engine::AddFocusListener(std::function<void(bool)> listener) {
    EngineState& s = State();
    const int id = s.nextListener++;
    s.focusListeners.emplace_back(id, std::move(listener));
    return id;
}

void Engine::RemoveFocusListener(int id) {
    auto& list = State().focusListeners;
    std::erase_if(list, [id](const auto& entry) { return entry.first == id; });
}

void Engine::SetWatched(bool watched) {
    State().watched = watched;
    ChangeCount::Note();  // watched again: what was left undone is due
}

bool Engine::Watched() { return State().watched; }

std::int64_t Engine::FrameCount() { return State().frames; }

// Drops the listeners too, and ids start again at 1, so ids handed out earlier must not be used
// afterwards.
void Engine::Reset() { State() = EngineState{}; }

}  // namespace idletree
