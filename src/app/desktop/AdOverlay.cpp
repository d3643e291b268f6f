/*
 * Counts a rewarded video down, draws it over the window and routes presses to its close button.
 * ShowRewarded starts the countdown, Tick lowers the time each frame and completes the video at
 * zero, and Close ends it early. They share m_showing, which also decides whether anything is
 * drawn and whether a press is taken. The drawing and pointer part is left out when
 * IDLETREE_AD_COUNTDOWN_ONLY is defined.
 */
#include "app/desktop/AdOverlay.h"

#include <cmath>
#include <string>
#include <utility>

namespace idletree {

void AdCountdown::Start(double seconds) {
    m_showing = true;
    // A negative or NaN length fails the comparison and becomes 0, so the next Tick completes a
    // video that is still pending.
    m_remaining = seconds > 0.0 ? seconds : 0.0;
}

void AdCountdown::Tick(double dt) {
    if (!m_showing) return;
    if (!AdService::Pending()) {
        m_showing = false;
        return;
    }
    // A NaN or infinite dt would spoil m_remaining and a negative one would add time, so such a
    // frame leaves the count as it is.
    if (std::isfinite(dt) && dt > 0.0) m_remaining -= dt;
    if (m_remaining > 0.0) return;
    // Hidden before paying: the reward's handlers may show the next video at once.
    m_showing = false;
    AdService::Complete();
}

bool AdCountdown::Close() {
    if (!m_showing) return false;
    m_showing = false;
    AdService::Close();
    return true;
}

int AdCountdown::SecondsLeft() const {
    if (!m_showing || m_remaining <= 0.0) return 0;
    // Rounded up: 4.2 seconds left reads 5, and 0.1 still reads 1.
    return static_cast<int>(std::ceil(m_remaining));
}

bool DesktopAdBackend::ShowRewarded() {
    m_countdown.Start();
    return true;
}

}  // namespace idletree

// The tests build the countdown in without the window code (they do not link ImGui).
#ifndef IDLETREE_AD_COUNTDOWN_ONLY

#include <imgui.h>

namespace idletree {

namespace {

struct DesignRect {
    float x, y, w, h;
    // The left and top edges are inside, the right and bottom ones outside: the close button takes
    // x from 800 up to, but not including, 1040.
    bool Contains(UIVec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
};

// Design units, like the screens: the message in the middle, the close button at the top right.
constexpr DesignRect kCloseButton{800, 60, 240, 110};
constexpr float kMessageY = 820.0f;
constexpr float kSecondsY = 960.0f;

void CentredText(ImDrawList* dl, ImFont* font, float px, float cx, float y, ImU32 colour, const std::string& text) {
    const ImVec2 size = font->CalcTextSizeA(px, 1.0e9f, 0.0f, text.c_str());
    dl->AddText(font, px, ImVec2(cx - size.x * 0.5f, y), colour, text.c_str());
}

}  // namespace

void AdOverlay::Draw(const CanvasAdaptive& fit, int width, int height) const {
    if (!m_countdown.Showing()) return;
    ImDrawList* dl = ImGui::GetForegroundDrawList();
    ImFont* font = ImGui::GetFont();
    const float s = fit.Scale();
    dl->AddRectFilled(ImVec2(0, 0), ImVec2(static_cast<float>(width), static_cast<float>(height)),
                      IM_COL32(0, 0, 0, 225));

    const float cx = fit.ToScreen({540, 0}).x;
    CentredText(dl, font, 64 * s, cx, fit.ToScreen({0, kMessageY}).y, IM_COL32(255, 255, 255, 255), "广告播放中…");
    CentredText(dl, font, 96 * s, cx, fit.ToScreen({0, kSecondsY}).y, IM_COL32(255, 214, 90, 255),
                std::to_string(m_countdown.SecondsLeft()) + "秒");

    const UIVec2 a = fit.ToScreen({kCloseButton.x, kCloseButton.y});
    const UIVec2 b = fit.ToScreen({kCloseButton.x + kCloseButton.w, kCloseButton.y + kCloseButton.h});
    dl->AddRectFilled(ImVec2(a.x, a.y), ImVec2(b.x, b.y), IM_COL32(88, 94, 102, 255), 18 * s);
    dl->AddRect(ImVec2(a.x, a.y), ImVec2(b.x, b.y), IM_COL32(255, 255, 255, 110), 18 * s, 0, 2.0f);
    const float px = 48 * s;
    CentredText(dl, font, px, (a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f - px * 0.5f, IM_COL32(255, 255, 255, 255), "关闭");
}

bool AdOverlay::PointerDown(const CanvasAdaptive& fit, float x, float y) {
    m_closePressed = false;
    if (!m_countdown.Showing()) return false;
    m_closePressed = kCloseButton.Contains(fit.ToDesign({x, y}));
    return true;
}

bool AdOverlay::PointerUp(const CanvasAdaptive& fit, float x, float y) {
    // Read and cleared in one step, so the flag does not outlive its press even when the countdown
    // ended before the release.
    const bool pressed = std::exchange(m_closePressed, false);
    if (!m_countdown.Showing()) return false;
    if (pressed && kCloseButton.Contains(fit.ToDesign({x, y}))) m_countdown.Close();
    return true;
}

}  // namespace idletree

#endif  // IDLETREE_AD_COUNTDOWN_ONLY
