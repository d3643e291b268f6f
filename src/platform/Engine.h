#pragma once
// The frame driver. One call per frame, on the main thread, runs in this order: delayed calls and
// tweens (logical time, so they wait while paused), the timer module, the daily refresh service,
// the current procedure, the open forms in open order, then the form openings requested this
// frame. The fake wall clock, when in use, advances by the frame's real time first.
#include <cstdint>
#include <functional>

namespace idletree {

class Engine {
public:
    // Runs one frame of realDt seconds of real time; logical time is realDt × time scale, 0 while
    // paused. A negative or non-finite realDt counts as 0.
    static void Frame(double realDt);

    // The framework's game pause: logical time stops, real time runs on.
    static void SetPaused(bool paused);
    static bool Paused();
    static void SetTimeScale(double scale);
    static double TimeScale();

    // The app's focus (a desktop window's focus or minimise state). Listeners run in the order
    // they were added.
    static void SetFocus(bool hasFocus);
    static bool HasFocus();
    static int AddFocusListener(std::function<void(bool hasFocus)> listener);
    static void RemoveFocusListener(int id);

    // Whether anything shows or reads the forms' widgets: the window and the console do, the
    // simulator does not. While nothing does, forms may leave undone what only feeds their
    // widgets; the game's state and rules run as always.
    static void SetWatched(bool watched);
    static bool Watched();

    // Frames run since the last reset.
    static std::int64_t FrameCount();

    // Back to a fresh engine: not paused, scale 1, focused, watched, no listeners (process-state
    // reset).
    static void Reset();
};

}  // namespace idletree
