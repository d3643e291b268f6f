#pragma once
// Keeps the UI canvas fitted to the screen's aspect ratio. A screen narrower than the design keeps
// the design's width and grows downwards; a wider one keeps the height and grows sideways, so the
// whole 1080 x 1920 design is always visible. Pure logic: the window feeds it its pixel size every
// frame and reads back the scale and where the design sits on the screen.
#include <cstdint>

#include "platform/DelayedCall.h"
#include "platform/Widgets.h"

namespace idletree {

class CanvasAdaptive {
public:
    // How the fitter derives the root's size.
    enum class AspectMode { WidthControlsHeight, HeightControlsWidth };

    explicit CanvasAdaptive(float designWidth = kDesignWidth, float designHeight = kDesignHeight);
    ~CanvasAdaptive();
    CanvasAdaptive(const CanvasAdaptive&) = delete;
    CanvasAdaptive& operator=(const CanvasAdaptive&) = delete;

    // When it wakes: takes the design ratio and fits to the screen.
    void Awake(int screenWidth, int screenHeight);
    // Every frame: fits again when the screen's ratio differs from the one last applied.
    void Update(int screenWidth, int screenHeight);
    // Fits now and logs the resolution line one second later.
    void Fit(int screenWidth, int screenHeight);

    float whRatioConst() const { return m_whRatioConst; }
    float AspectWhRatio() const { return m_aspectWhRatio; }
    float widthControlsHeightFactor() const { return m_widthControlsHeightFactor; }
    void SetwidthControlsHeightFactor(float factor) { m_widthControlsHeightFactor = factor; }
    float heightControlsWidthFactor() const { return m_heightControlsWidthFactor; }
    void SetheightControlsWidthFactor(float factor) { m_heightControlsWidthFactor = factor; }
    bool isHeightCtrWidthFixedWidth() const { return m_isHeightCtrWidthFixedWidth; }

    // The canvas scaler's match weight (0: width decides the scale, 1: height does).
    float MatchWidthOrHeight() const { return m_match; }
    // The aspect fitter's mode and ratio.
    AspectMode FitterMode() const { return m_mode; }
    float FitterRatio() const { return m_fitterRatio; }
    // Fits done so far (the first one at Awake).
    int FitCount() const { return m_fitCount; }

    // Screen pixels per design unit, blending the width and height scales by the match weight.
    float Scale() const { return m_scale; }
    // Where the design's top-left corner lands on the screen, in pixels; the design is centred in
    // the space the canvas has left over.
    float OffsetX() const { return m_offsetX; }
    float OffsetY() const { return m_offsetY; }
    // Design units <-> screen pixels.
    UIVec2 ToScreen(UIVec2 design) const;
    UIVec2 ToDesign(UIVec2 screen) const;

private:
    void Place(int screenWidth, int screenHeight);

    float m_designWidth;
    float m_designHeight;
    float m_whRatioConst = 0.0f;
    float m_aspectWhRatio = 0.0f;
    float m_widthControlsHeightFactor = 0.0f;
    float m_heightControlsWidthFactor = 1.0f;
    bool m_isHeightCtrWidthFixedWidth = true;
    float m_match = 0.0f;
    AspectMode m_mode = AspectMode::WidthControlsHeight;
    float m_fitterRatio = 1.0f;
    int m_fitCount = 0;
    float m_scale = 1.0f;
    float m_offsetX = 0.0f;
    float m_offsetY = 0.0f;
    int m_screenWidth = 0;
    int m_screenHeight = 0;
    DelayedCallId m_logCall = 0;
};

}  // namespace idletree
