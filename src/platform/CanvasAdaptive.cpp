/*
 * Computes one scale and a centring offset that map the design rectangle onto the window. Awake
 * must run first, as it sets the design ratio that Fit compares with the screen's; Update then
 * chooses between a full fit, a mere rescale and nothing. Fit picks the match weight, and Place
 * derives from it the values ToScreen and ToDesign use.
 */
#include "platform/CanvasAdaptive.h"

#include <cmath>

#include "platform/Log.h"

namespace idletree {

CanvasAdaptive::CanvasAdaptive(float designWidth, float designHeight)
    : m_designWidth(designWidth), m_designHeight(designHeight) {}

CanvasAdaptive::~CanvasAdaptive() {
    // The pending log line reads this object.
    if (m_logCall != 0) DelayedCalls::Cancel(m_logCall);
}

void CanvasAdaptive::Awake(int screenWidth, int screenHeight) {
    m_whRatioConst = m_designWidth / m_designHeight;
    Fit(screenWidth, screenHeight);
}

void CanvasAdaptive::Update(int screenWidth, int screenHeight) {
    // A minimised window reports no size: keep the last fit.
    if (screenWidth <= 0 || screenHeight <= 0) return;
    const float r = static_cast<float>(screenWidth) / static_cast<float>(screenHeight);
    // Exact comparison works because both ratios come from the same division. The stored one
    // starts at 0, so the first real size gets a fit even if Awake was given none.
    if (r != m_aspectWhRatio) {
        Fit(screenWidth, screenHeight);
    } else if (screenWidth != m_screenWidth || screenHeight != m_screenHeight) {
        // Same shape, new size: the scale follows without a new fit.
        Place(screenWidth, screenHeight);
    }
}

void CanvasAdaptive::Fit(int screenWidth, int screenHeight) {
    ++m_fitCount;
    if (screenWidth <= 0 || screenHeight <= 0) return;
    const float r = static_cast<float>(screenWidth) / static_cast<float>(screenHeight);
    // With the 1080 x 1920 design (0.5625) and the default factors, a 1080 x 2400 screen has ratio
    // 0.45: width decides, the scale is 1 and 240 pixels stay free above and below.
    if (m_whRatioConst >= r) {
        m_match = m_widthControlsHeightFactor;
        m_mode = AspectMode::WidthControlsHeight;
    } else {
        m_match = m_heightControlsWidthFactor;
        m_mode = AspectMode::HeightControlsWidth;
    }
    m_fitterRatio = r;
    m_aspectWhRatio = r;
    Place(screenWidth, screenHeight);

    // A new fit restarts the one-second wait, so a quick run of fits logs one line, with the size
    // current when it fires.
    if (m_logCall != 0) DelayedCalls::Cancel(m_logCall);
    m_logCall = DelayedCalls::Schedule(1.0, [this] {
        m_logCall = 0;
        Log::Info("DesignResolutionInfo:{{designWidth={}, designHeight={} , scaleX=0，scaleY=0，scaleWidth={}, "
                  "scaleHeight={}}}",
                  m_designWidth, m_designHeight, m_screenWidth, m_screenHeight);
    });
}

void CanvasAdaptive::Place(int screenWidth, int screenHeight) {
    m_screenWidth = screenWidth;
    m_screenHeight = screenHeight;
    const float w = static_cast<float>(screenWidth);
    const float h = static_cast<float>(screenHeight);
    // A canvas scaler blends the two scales in log space.
    const float byWidth = std::log(w / m_designWidth);
    const float byHeight = std::log(h / m_designHeight);
    // A weight of 0.5 gives the geometric mean: scales 1 and 4 blend to 2.
    m_scale = std::exp(byWidth + (byHeight - byWidth) * m_match);
    m_offsetX = (w - m_designWidth * m_scale) * 0.5f;
    m_offsetY = (h - m_designHeight * m_scale) * 0.5f;
}

UIVec2 CanvasAdaptive::ToScreen(UIVec2 design) const {
    return {m_offsetX + design.x * m_scale, m_offsetY + design.y * m_scale};
}

UIVec2 CanvasAdaptive::ToDesign(UIVec2 screen) const {
    return {(screen.x - m_offsetX) / m_scale, (screen.y - m_offsetY) / m_scale};
}

}  // namespace idletree
