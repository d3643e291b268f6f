#pragma once
// The desktop's stand-in for a rewarded video: a full-window overlay with a short countdown.
// Watching to the end pays (AdService::Complete); the close button before the end does not
// (AdService::Close). While it shows it takes every press.
#include "platform/AdService.h"
#include "platform/CanvasAdaptive.h"

namespace idletree {

// The countdown alone, with no window behind it.
class AdCountdown {
public:
    static constexpr double kSeconds = 5.0;

    // Shows the overlay for a video that has just become pending.
    void Start(double seconds = kSeconds);
    // Runs the countdown on by `dt` seconds; at the end it hides and completes the pending video.
    // A video that stopped pending some other way (the console, a reset) hides it unpaid.
    void Tick(double dt);
    // The player closed it early: hides and closes the pending video. False when not showing.
    bool Close();

    bool Showing() const { return m_showing; }
    // What is left, in seconds (0 once hidden).
    double Remaining() const { return m_showing ? m_remaining : 0.0; }
    // The whole seconds the overlay shows: 5, 4, ... 1.
    int SecondsLeft() const;

private:
    bool m_showing = false;
    double m_remaining = 0.0;
};

// The ad SDK's side on the desktop: every video can be shown, as the countdown.
class DesktopAdBackend : public AdBackend {
public:
    explicit DesktopAdBackend(AdCountdown& countdown) : m_countdown(countdown) {}
    bool ShowRewarded() override;

private:
    AdCountdown& m_countdown;
};

// Draws the countdown over everything and takes the presses while it shows.
class AdOverlay {
public:
    AdCountdown& Countdown() { return m_countdown; }
    bool Showing() const { return m_countdown.Showing(); }
    void Tick(double dt) { m_countdown.Tick(dt); }

    // Call between ImGui::NewFrame and ImGui::Render, after everything else is drawn.
    void Draw(const CanvasAdaptive& fit, int width, int height) const;
    // A press and its release in window pixels. True when the overlay took it (always, while it
    // shows); a press on the close button closes the video early when released on it too, so
    // that sliding off it keeps the video, and its reward.
    bool PointerDown(const CanvasAdaptive& fit, float x, float y);
    bool PointerUp(const CanvasAdaptive& fit, float x, float y);

private:
    AdCountdown m_countdown;
    bool m_closePressed = false;
};

}  // namespace idletree
