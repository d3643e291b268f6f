#pragma once
// Draws the widget model of every open form, in open order, with Dear ImGui's draw lists, and turns
// the pointer and keys into the widgets' own inputs (Click, Slide, Switch). Positions are design
// units (1080 x 1920, y down, a widget's position is its top-left corner) mapped to the window by
// the canvas fit. A widget the screen gave no size gets the renderer's layout: a place by name for
// the main screen, otherwise the next free cell of its form.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/desktop/Fonts.h"
#include "platform/CanvasAdaptive.h"
#include "platform/Widgets.h"

struct ImFont;
struct ImDrawList;

namespace idletree {

class UIFormLogic;

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Loads the font into ImGui's atlas (the ImGui context and its OpenGL backend must exist).
    bool LoadFont(const FontFile& font, std::string& error);
    // Frees the sprite textures (before the OpenGL context goes).
    void Shutdown();

    // Lays out and draws the open forms; call between ImGui::NewFrame and ImGui::Render.
    void Draw(const CanvasAdaptive& fit, int width, int height);

    // The pointer in window pixels. A press hits the topmost shown, interactable widget under it;
    // a slider follows the pointer while it is held. Return whether a widget took the input.
    bool PointerDown(const CanvasAdaptive& fit, float x, float y);
    void PointerMove(const CanvasAdaptive& fit, float x, float y);
    void PointerUp();

    // Space: the main screen's attack. Escape: the top form's own close button.
    bool PressAttack();
    bool PressClose();

    // What the last frame drew as text, for the screenshot report.
    struct DrawnText {
        std::string form;
        std::string widget;
        std::string text;
        int missingGlyphs = 0;
    };
    const std::vector<DrawnText>& LastTexts() const { return m_texts; }

    struct Rect {
        float x = 0, y = 0, w = 0, h = 0;
        bool Contains(UIVec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
    };

private:
    struct Placed {
        Widget* widget;
        Rect rect;  // design units
        const UIFormLogic* form;
        bool popup;
    };

    void BuildScene();
    void PlaceSet(const UIFormLogic& form, const WidgetSet& set, Rect area, bool popup, bool mainScreen);
    void PlaceList(const UIFormLogic& form, ListContainer& list, Rect rect, bool popup);
    float AutoHeight(const Widget& w, float width) const;

    void DrawWidget(ImDrawList* dl, const CanvasAdaptive& fit, const Placed& p);
    void DrawText(ImDrawList* dl, const CanvasAdaptive& fit, const Text& text, Rect rect, const UIFormLogic* form,
                  const std::string& name, float alphaScale = 1.0f);
    void DrawImage(ImDrawList* dl, const CanvasAdaptive& fit, const Image& image, Rect rect, const UIFormLogic* form);
    unsigned int Texture(const std::string& sprite, bool boss);

    const Placed* HitTest(UIVec2 design) const;

    ImFont* m_font = nullptr;
    float m_fontPixels = 40.0f;
    std::vector<unsigned short> m_ranges;
    std::vector<Placed> m_scene;
    std::vector<DrawnText> m_texts;
    // 0 marks a sprite the art cannot draw.
    std::map<std::string, unsigned int> m_textures;
    // The slider being dragged, found again by form and name each time (its form may close).
    int m_dragForm = -1;
    std::string m_dragName;
};

}  // namespace idletree
