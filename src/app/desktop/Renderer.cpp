#include "app/desktop/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include <SDL_opengl.h>
#include <imgui.h>

#include "app/desktop/Art.h"
#include "app/desktop/TextLayout.h"
#include "core/GameApp.h"
#include "platform/UIForm.h"
#include "platform/UIFormManager.h"
#include "screens/GameUIForm.h"
#include "screens/PopNumberComponent.h"

namespace idletree {

namespace {

using Rect = Renderer::Rect;

// The look of the game where the screens leave it to the renderer.
constexpr Rgba kButtonBody{61, 139, 90, 255};
constexpr Rgba kButtonDisabled{88, 94, 102, 255};
constexpr Rgba kBarFill{226, 83, 61, 255};
constexpr Rgba kTrack{20, 26, 24, 220};
constexpr Rgba kPanel{34, 48, 58, 245};
constexpr float kRadius = 18.0f;

// Where the main screen's widgets go (design units: x, y, width, height).
struct Slot {
    std::string_view name;
    Rect rect;
    int fontSize = 0;  // for a text left at the default size
};
constexpr Slot kMainScreen[] = {
    {"txt_gold", {110, 30, 420, 80}, 44},
    {"txt_diamond", {630, 30, 420, 80}, 44},
    {"txt_number", {30, 120, 1020, 70}, 48},
    {"txt_pointGen", {30, 185, 1020, 55}, 32},
    {"txt_level", {190, 280, 700, 100}, 64},
    {"txt_bestLevel", {190, 380, 700, 60}},
    {"txt_boss", {190, 450, 700, 60}},
    {"txt_bossTime", {190, 510, 700, 60}},
    {"img_monster", {240, 590, 600, 600}},
    {"btn_Attack", {240, 590, 600, 600}},
    {"img_health", {190, 1220, 700, 44}},
    {"txt_health", {190, 1270, 700, 60}},
    {"btn_OpenBoss", {130, 1400, 380, 110}},
    {"btn_OpenAutoAttack", {570, 1400, 380, 110}},
    {"btn_OpenSetting", {880, 290, 170, 100}},
    {"btn_OpenQiandaoUi", {880, 410, 170, 100}},
    {"btn_AdDiamond", {30, 290, 170, 150}},
    {"img_adDouble", {40, 1560, 110, 110}},
    {"txt_adDoubleTime", {20, 1670, 150, 50}},
    {"img_adAutoZF", {210, 1560, 110, 110}},
    {"txt_adAutoZFTime", {190, 1670, 150, 50}},
    {"img_adAutoEM", {380, 1560, 110, 110}},
    {"txt_adAutoEMTime", {360, 1670, 150, 50}},
    {"img_adAutoEMUpg", {550, 1560, 110, 110}},
    {"txt_adAutoEMUpgTime", {530, 1670, 150, 50}},
    {"img_adAutoJX", {720, 1560, 110, 110}},
    {"txt_adAutoJXTime", {700, 1670, 150, 50}},
    {"img_adAutoSP", {890, 1560, 110, 110}},
    {"txt_adAutoSPTime", {870, 1670, 150, 50}},
};
// Captions the main screen's toggles need: their labels only say on or off.
struct Caption {
    std::string_view widget;
    const char* text;
};
constexpr Caption kCaptions[] = {
    {"btn_OpenBoss", "挑战BOSS"},
    {"btn_OpenAutoAttack", "自动攻击"},
};
// Icons and words the main screen's counters stand beside.
struct Decoration {
    std::string_view widget;
    const char* icon;    // sprite left of the text, or null
    const char* prefix;  // drawn before the value, or null
    const char* suffix;
};
constexpr Decoration kDecorations[] = {
    {"txt_gold", "icon/gold", nullptr, nullptr},
    {"txt_diamond", "icon/diamond", nullptr, nullptr},
    {"txt_number", nullptr, "能量点 ", nullptr},
    {"txt_pointGen", nullptr, "+", " /秒"},
};
// The free cells of the main screen, below everything placed by name.
constexpr Rect kMainFlow{30, 1740, 1020, 170};
// A popup's panel.
constexpr Rect kPopupPanel{90, 460, 900, 1000};
// Buttons that close a form, in the order they are looked for.
constexpr std::string_view kCloseButtons[] = {"btn_Close", "btn_CloseBefore", "btn_Cancle"};

ImU32 Col(Rgba c, float alphaScale = 1.0f) {
    const float a = std::clamp(static_cast<float>(c.a) * alphaScale, 0.0f, 255.0f);
    return IM_COL32(c.r, c.g, c.b, static_cast<int>(a));
}

Rgba Darker(Rgba c, float f) {
    return {static_cast<std::uint8_t>(c.r * f), static_cast<std::uint8_t>(c.g * f), static_cast<std::uint8_t>(c.b * f),
            c.a};
}

bool FullScreen(const UIFormLogic& form) {
    return form.FormId() == UIFormId::GameUI || form.FormId() == UIFormId::SelectUI;
}

bool HasSize(const Widget& w) { return w.Size().x > 0.0f && w.Size().y > 0.0f; }

}  // namespace

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

bool Renderer::LoadFont(const FontFile& font, std::string& error) {
    ImGuiIO& io = ImGui::GetIO();
    m_ranges = GameGlyphRanges();
    ImFontConfig config;
    config.FontNo = font.faceIndex;
    config.OversampleH = 2;
    config.OversampleV = 1;
    m_fontPixels = 40.0f;
    m_font = io.Fonts->AddFontFromFileTTF(font.path.c_str(), m_fontPixels, &config, m_ranges.data());
    if (m_font == nullptr || !io.Fonts->Build()) {
        error = "cannot load the font file \"" + font.path + "\"; name another one in the setting \"UI.FontFile\" or "
                "install the Debian package fonts-wqy-microhei";
        m_font = nullptr;
        return false;
    }
    return true;
}

void Renderer::Shutdown() {
    for (auto& [name, texture] : m_textures) {
        if (texture != 0) glDeleteTextures(1, &texture);
    }
    m_textures.clear();
}

// --- layout ----------------------------------------------------------------------------------

float Renderer::AutoHeight(const Widget& w, float width) const {
    switch (w.Kind()) {
        case WidgetKind::Text: {
            const auto& text = static_cast<const Text&>(w);
            const float size = static_cast<float>(text.FontSize());
            std::size_t lines = 1;
            if (m_font != nullptr) {
                const float k = size / m_font->FontSize;
                lines = LayoutText(text.GetText(), text.Color(), width,
                                   [&](char32_t c) { return m_font->GetCharAdvance(static_cast<ImWchar>(c)) * k; })
                            .size();
            }
            return std::max(60.0f, static_cast<float>(lines) * size * 1.3f + 16.0f);
        }
        case WidgetKind::Button: return 110.0f;
        case WidgetKind::Image: return static_cast<const Image&>(w).Sprite().empty() ? 44.0f : 200.0f;
        case WidgetKind::Slider: return 80.0f;
        case WidgetKind::Toggle: return 80.0f;
        case WidgetKind::List: return 600.0f;
    }
    return 80.0f;
}

void Renderer::PlaceList(const UIFormLogic& form, ListContainer& list, Rect rect, bool popup) {
    // Entries stack downwards; an entry's widgets sit side by side.
    float y = rect.y;
    for (ListItem* item : list.Items()) {
        if (!item->Visible()) continue;
        const auto& all = item->Widgets().All();
        const float rowHeight = 120.0f;
        if (y + rowHeight > rect.y + rect.h) break;
        float x = rect.x;
        const float cell = all.empty() ? rect.w : rect.w / static_cast<float>(all.size());
        for (Widget* w : all) {
            const Rect r = HasSize(*w) ? Rect{rect.x + w->Position().x, y + w->Position().y, w->Size().x, w->Size().y}
                                       : Rect{x + 4.0f, y + 4.0f, cell - 8.0f, rowHeight - 8.0f};
            m_scene.push_back({w, r, &form, popup});
            x += cell;
        }
        y += rowHeight;
    }
}

void Renderer::PlaceSet(const UIFormLogic& form, const WidgetSet& set, Rect area, bool popup, bool mainScreen) {
    // Cells for widgets the screen left unplaced: one column in a popup, two on a full screen.
    const int columns = popup ? 1 : 2;
    const float gap = 16.0f;
    const float cellWidth = (area.w - gap * static_cast<float>(columns - 1)) / static_cast<float>(columns);
    int column = 0;
    float y = area.y;
    float rowHeight = 0.0f;
    for (Widget* w : set.All()) {
        Rect r;
        bool placed = false;
        if (HasSize(*w)) {
            r = {w->Position().x, w->Position().y, w->Size().x, w->Size().y};
            placed = true;
        } else if (mainScreen) {
            for (const auto& slot : kMainScreen) {
                if (slot.name == w->Name()) {
                    r = slot.rect;
                    placed = true;
                    break;
                }
            }
        }
        if (!placed && !(w->Position() == UIVec2{})) {
            // A position without a size (a moving button): a size by kind.
            r = {w->Position().x, w->Position().y, 200.0f, w->Kind() == WidgetKind::Text ? 80.0f : 160.0f};
            placed = true;
        }
        if (!placed) {
            if (!w->Visible()) continue;  // hidden widgets take no cell
            const float h = AutoHeight(*w, cellWidth);
            r = {area.x + static_cast<float>(column) * (cellWidth + gap), y, cellWidth, h};
            rowHeight = std::max(rowHeight, h);
            if (++column == columns) {
                column = 0;
                y += rowHeight + gap;
                rowHeight = 0.0f;
            }
        }
        m_scene.push_back({w, r, &form, popup});
        if (w->Kind() == WidgetKind::List) PlaceList(form, static_cast<ListContainer&>(*w), r, popup);
    }
}

void Renderer::BuildScene() {
    m_scene.clear();
    if (!UIFormManager::Exists()) return;
    for (UIFormLogic* form : UIFormManager::Instance().OpenForms()) {
        const bool popup = !FullScreen(*form);
        const bool mainScreen = form->FormId() == UIFormId::GameUI;
        const Rect area = popup ? Rect{kPopupPanel.x + 40, kPopupPanel.y + 40, kPopupPanel.w - 80, kPopupPanel.h - 80}
                                : (mainScreen ? kMainFlow : Rect{30, 200, 1020, 1700});
        // The form itself stands first in its run: it carries the popup's backdrop.
        m_scene.push_back({nullptr, popup ? kPopupPanel : Rect{}, form, popup});
        PlaceSet(*form, form->Widgets(), area, popup, mainScreen);
        for (const auto& panel : form->Panels()) {
            if (panel->Visible()) PlaceSet(*form, panel->Widgets(), area, popup, false);
        }
    }
}

// --- drawing ---------------------------------------------------------------------------------

void Renderer::DrawText(ImDrawList* dl, const CanvasAdaptive& fit, const Text& text, Rect rect,
                        const UIFormLogic* form, const std::string& name, float alphaScale) {
    if (m_font == nullptr || text.GetText().empty()) return;
    const float scale = fit.Scale();
    const float px = static_cast<float>(text.FontSize()) * scale;
    const float k = px / m_font->FontSize;
    int missing = 0;
    const auto advance = [&](char32_t c) {
        const ImFontGlyph* g = m_font->FindGlyphNoFallback(static_cast<ImWchar>(c));
        if (g == nullptr && c != '\n') ++missing;
        return m_font->GetCharAdvance(static_cast<ImWchar>(c)) * k;
    };
    const auto lines = LayoutText(text.GetText(), text.Color(), rect.w * scale, advance);
    const float lineHeight = px * 1.25f;
    const UIVec2 topLeft = fit.ToScreen({rect.x, rect.y});
    float y = topLeft.y + (rect.h * scale - lineHeight * static_cast<float>(lines.size())) * 0.5f +
              (lineHeight - px) * 0.5f;
    for (const auto& line : lines) {
        float x = topLeft.x;
        if (text.Alignment() == TextAlignment::Center) x += (rect.w * scale - line.width) * 0.5f;
        if (text.Alignment() == TextAlignment::Right) x += rect.w * scale - line.width;
        for (const auto& run : line.runs) {
            const char* b = run.utf8.data();
            const char* e = b + run.utf8.size();
            const float shadow = std::max(1.0f, px * 0.06f);
            dl->AddText(m_font, px, ImVec2(x + run.x + shadow, y + shadow), IM_COL32(0, 0, 0, static_cast<int>(140 * alphaScale * run.color.a / 255.0f)), b, e);
            dl->AddText(m_font, px, ImVec2(x + run.x, y), Col(run.color, alphaScale), b, e);
        }
        y += lineHeight;
    }
    m_texts.push_back({form ? form->ClassName() : std::string(), name, PlainText(text.GetText()), missing});
}

unsigned int Renderer::Texture(const std::string& sprite, bool boss) {
    const std::string key = sprite + (boss ? "#boss" : "");
    auto found = m_textures.find(key);
    if (found != m_textures.end()) return found->second;
    unsigned int texture = 0;
    const std::size_t slash = sprite.rfind('/');
    if (slash != std::string::npos) {
        constexpr int kSize = 256;
        std::vector<std::uint32_t> pixels;
        if (RenderSprite(std::string_view(sprite).substr(0, slash), std::string_view(sprite).substr(slash + 1), kSize,
                         pixels, boss) &&
            pixels.size() == static_cast<std::size_t>(kSize) * kSize) {
            glGenTextures(1, &texture);
            glBindTexture(GL_TEXTURE_2D, texture);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        }
    }
    m_textures.emplace(key, texture);
    return texture;
}

void Renderer::DrawImage(ImDrawList* dl, const CanvasAdaptive& fit, const Image& image, Rect rect,
                         const UIFormLogic* form) {
    const UIVec2 a = fit.ToScreen({rect.x, rect.y});
    const UIVec2 b = fit.ToScreen({rect.x + rect.w, rect.y + rect.h});
    const float fill = image.FillAmount();
    if (image.Sprite().empty()) {
        // No picture: a bar, filled from the left.
        const float r = (b.y - a.y) * 0.5f;
        dl->AddRectFilled(ImVec2(a.x, a.y), ImVec2(b.x, b.y), Col(kTrack), r);
        const Rgba tint = image.Tint() == Rgba::White() ? kBarFill : image.Tint();
        if (fill > 0.0f) dl->AddRectFilled(ImVec2(a.x, a.y), ImVec2(a.x + (b.x - a.x) * fill, b.y), Col(tint), r);
        dl->AddRect(ImVec2(a.x, a.y), ImVec2(b.x, b.y), IM_COL32(255, 255, 255, 90), r, 0, 2.0f);
        return;
    }
    // The boss wears its crown while the boss label is up.
    bool boss = false;
    if (form != nullptr && form->FormId() == UIFormId::GameUI && image.Name() == "img_monster") {
        if (const Widget* label = form->Widgets().Find("txt_boss")) boss = label->Shown();
    }
    const unsigned int texture = Texture(image.Sprite(), boss);
    // Sprites are square: fit the largest square, centred.
    const float side = std::min(b.x - a.x, b.y - a.y);
    const ImVec2 p0(a.x + (b.x - a.x - side) * 0.5f, a.y + (b.y - a.y - side) * 0.5f);
    const ImVec2 p1(p0.x + side * fill, p0.y + side);
    if (texture == 0) {
        // A picture the art does not have yet: a marked placeholder.
        dl->AddRectFilled(p0, ImVec2(p0.x + side, p1.y), IM_COL32(90, 70, 120, 200), side * 0.1f);
        dl->AddRect(p0, ImVec2(p0.x + side, p1.y), IM_COL32(255, 255, 255, 120), side * 0.1f, 0, 2.0f);
        return;
    }
    dl->AddImage(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(texture)), p0, p1, ImVec2(0, 0),
                 ImVec2(fill, 1), Col(image.Tint()));
}

void Renderer::DrawWidget(ImDrawList* dl, const CanvasAdaptive& fit, const Placed& p) {
    Widget& w = *p.widget;
    const Rect& r = p.rect;
    const float s = fit.Scale();
    const UIVec2 a = fit.ToScreen({r.x, r.y});
    const UIVec2 b = fit.ToScreen({r.x + r.w, r.y + r.h});
    switch (w.Kind()) {
        case WidgetKind::Text: {
            auto& text = static_cast<Text&>(w);
            if (p.form == nullptr || p.form->FormId() != UIFormId::GameUI || HasSize(w)) {
                DrawText(dl, fit, text, r, p.form, w.Name());
                break;
            }
            // The main screen's own look for the labels it leaves at their defaults.
            Text shown(w.Name(), text.GetText());
            shown.SetColor(text.Color());
            shown.SetAlignment(text.Alignment());
            shown.SetFontSize(text.FontSize());
            for (const auto& slot : kMainScreen) {
                if (slot.name == w.Name() && slot.fontSize > 0 && text.FontSize() == Text("").FontSize()) {
                    shown.SetFontSize(slot.fontSize);
                }
            }
            for (const auto& d : kDecorations) {
                if (d.widget != w.Name()) continue;
                if (d.icon != nullptr) {
                    Image icon("icon", d.icon);
                    DrawImage(dl, fit, icon, {r.x - 80, r.y + (r.h - 70) * 0.5f, 70, 70}, p.form);
                    shown.SetAlignment(TextAlignment::Left);
                }
                shown.SetText(std::string(d.prefix ? d.prefix : "") + text.GetText() + (d.suffix ? d.suffix : ""));
            }
            DrawText(dl, fit, shown, r, p.form, w.Name());
            break;
        }
        case WidgetKind::Image:
            DrawImage(dl, fit, static_cast<Image&>(w), r, p.form);
            break;
        case WidgetKind::Button: {
            auto& button = static_cast<Button&>(w);
            const bool live = button.Interactable();
            // A button without a label over a picture is just its tap area.
            const bool bare = button.GetText().empty() && button.Color() == Rgba::White();
            if (!bare) {
                const Rgba body = !live ? kButtonDisabled : (button.Color() == Rgba::White() ? kButtonBody : button.Color());
                dl->AddRectFilled(ImVec2(a.x, a.y + 4 * s), ImVec2(b.x, b.y + 4 * s), Col(Darker(body, 0.5f)), kRadius * s);
                dl->AddRectFilled(ImVec2(a.x, a.y), ImVec2(b.x, b.y), Col(body), kRadius * s);
                dl->AddRect(ImVec2(a.x, a.y), ImVec2(b.x, b.y), IM_COL32(255, 255, 255, live ? 110 : 50), kRadius * s, 0,
                            2.0f);
                DrawText(dl, fit, button.Label(), r, p.form, w.Name(), live ? 1.0f : 0.55f);
            }
            if (p.form != nullptr && p.form->FormId() == UIFormId::GameUI) {
                for (const auto& caption : kCaptions) {
                    if (caption.widget != w.Name()) continue;
                    Text label(std::string(caption.widget), caption.text);
                    label.SetFontSize(32);
                    label.SetColor({230, 236, 220, 255});
                    DrawText(dl, fit, label, {r.x, r.y - 56, r.w, 50}, p.form, w.Name() + ":caption");
                }
            }
            break;
        }
        case WidgetKind::Slider: {
            auto& slider = static_cast<Slider&>(w);
            const float range = slider.MaxValue() - slider.MinValue();
            const float t = range > 0.0f ? (slider.Value() - slider.MinValue()) / range : 0.0f;
            const float cy = (a.y + b.y) * 0.5f;
            const float th = (b.y - a.y) * 0.18f;
            const Rgba body = slider.Interactable() ? (slider.Color() == Rgba::White() ? kButtonBody : slider.Color())
                                                    : kButtonDisabled;
            dl->AddRectFilled(ImVec2(a.x, cy - th), ImVec2(b.x, cy + th), Col(kTrack), th);
            dl->AddRectFilled(ImVec2(a.x, cy - th), ImVec2(a.x + (b.x - a.x) * t, cy + th), Col(body), th);
            dl->AddCircleFilled(ImVec2(a.x + (b.x - a.x) * t, cy), (b.y - a.y) * 0.32f, IM_COL32(240, 240, 240, 255));
            break;
        }
        case WidgetKind::Toggle: {
            auto& toggle = static_cast<Toggle&>(w);
            const float h = (b.y - a.y) * 0.7f;
            const float cy = (a.y + b.y) * 0.5f;
            const ImVec2 p0(a.x, cy - h * 0.5f);
            const ImVec2 p1(a.x + h * 1.8f, cy + h * 0.5f);
            const Rgba on = toggle.Interactable() ? kButtonBody : kButtonDisabled;
            dl->AddRectFilled(p0, p1, toggle.On() ? Col(on) : Col(kTrack), h * 0.5f);
            const float knobX = toggle.On() ? p1.x - h * 0.5f : p0.x + h * 0.5f;
            dl->AddCircleFilled(ImVec2(knobX, cy), h * 0.42f, IM_COL32(240, 240, 240, 255));
            const float labelX = r.x + (p1.x - a.x) / s + 20.0f;
            auto label = Text(w.Name(), toggle.Label().GetText());
            label.SetFontSize(toggle.Label().FontSize());
            label.SetColor(toggle.Label().Color());
            label.SetAlignment(TextAlignment::Left);
            DrawText(dl, fit, label, {labelX, r.y, r.x + r.w - labelX, r.h}, p.form, w.Name());
            break;
        }
        case WidgetKind::List:
            break;  // its entries are placed on their own
    }
}

void Renderer::Draw(const CanvasAdaptive& fit, int width, int height) {
    BuildScene();
    m_texts.clear();
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    const auto fw = static_cast<float>(width);
    const auto fh = static_cast<float>(height);
    // A forest-night backdrop over the whole window, the design area slightly lighter.
    dl->AddRectFilledMultiColor(ImVec2(0, 0), ImVec2(fw, fh), IM_COL32(24, 52, 44, 255), IM_COL32(24, 52, 44, 255),
                                IM_COL32(10, 22, 20, 255), IM_COL32(10, 22, 20, 255));
    const float s = fit.Scale();
    // The header band behind the counters.
    const UIVec2 h0 = fit.ToScreen({0, 0});
    const UIVec2 h1 = fit.ToScreen({1080, 250});
    dl->AddRectFilled(ImVec2(h0.x, h0.y), ImVec2(h1.x, h1.y), IM_COL32(0, 0, 0, 70));

    for (const Placed& p : m_scene) {
        if (p.widget == nullptr) {
            if (p.popup) {
                // A popup dims what is under it and sits on its own panel.
                dl->AddRectFilled(ImVec2(0, 0), ImVec2(fw, fh), IM_COL32(0, 0, 0, 150));
                const UIVec2 a = fit.ToScreen({p.rect.x, p.rect.y});
                const UIVec2 b = fit.ToScreen({p.rect.x + p.rect.w, p.rect.y + p.rect.h});
                dl->AddRectFilled(ImVec2(a.x, a.y), ImVec2(b.x, b.y), Col(kPanel), 28 * s);
                dl->AddRect(ImVec2(a.x, a.y), ImVec2(b.x, b.y), IM_COL32(140, 200, 160, 160), 28 * s, 0, 3.0f);
            }
            continue;
        }
        if (!p.widget->Shown()) continue;
        DrawWidget(dl, fit, p);
    }
}

// --- input -----------------------------------------------------------------------------------

const Renderer::Placed* Renderer::HitTest(UIVec2 design) const {
    // A popup on top takes every press, on a widget or not.
    const UIFormLogic* top = nullptr;
    for (const Placed& p : m_scene) {
        if (p.widget == nullptr) top = p.form;
    }
    bool topIsPopup = false;
    for (const Placed& p : m_scene) {
        if (p.widget == nullptr && p.form == top) topIsPopup = p.popup;
    }
    for (auto it = m_scene.rbegin(); it != m_scene.rend(); ++it) {
        if (it->widget == nullptr) continue;
        if (topIsPopup && it->form != top) continue;
        Widget& w = *it->widget;
        const WidgetKind k = w.Kind();
        if (k != WidgetKind::Button && k != WidgetKind::Slider && k != WidgetKind::Toggle) continue;
        if (!w.Shown() || !w.Interactable() || !it->rect.Contains(design)) continue;
        return &*it;
    }
    return nullptr;
}

bool Renderer::PointerDown(const CanvasAdaptive& fit, float x, float y) {
    BuildScene();
    const UIVec2 design = fit.ToDesign({x, y});
    PopNumberComponent::SetPointerPosition(design);
    const Placed* hit = HitTest(design);
    if (hit == nullptr) return false;
    Widget& w = *hit->widget;
    switch (w.Kind()) {
        case WidgetKind::Button: return static_cast<Button&>(w).Click();
        case WidgetKind::Toggle: {
            auto& toggle = static_cast<Toggle&>(w);
            return toggle.Switch(!toggle.On());
        }
        case WidgetKind::Slider:
            m_dragForm = hit->form->SerialId();
            m_dragName = w.Name();
            PointerMove(fit, x, y);
            return true;
        default: return false;
    }
}

void Renderer::PointerMove(const CanvasAdaptive& fit, float x, float y) {
    if (m_dragForm < 0) return;
    BuildScene();
    const UIVec2 design = fit.ToDesign({x, y});
    for (const Placed& p : m_scene) {
        if (p.widget == nullptr || p.form->SerialId() != m_dragForm || p.widget->Name() != m_dragName) continue;
        if (p.widget->Kind() != WidgetKind::Slider) break;
        auto& slider = static_cast<Slider&>(*p.widget);
        const float t = p.rect.w > 0 ? std::clamp((design.x - p.rect.x) / p.rect.w, 0.0f, 1.0f) : 0.0f;
        slider.Slide(slider.MinValue() + (slider.MaxValue() - slider.MinValue()) * t);
        return;
    }
    PointerUp();  // its form has gone
}

void Renderer::PointerUp() {
    m_dragForm = -1;
    m_dragName.clear();
}

bool Renderer::PressAttack() {
    GameUIForm* main = GameApp::MainScreen();
    if (main == nullptr) return false;
    Button* attack = main->Widgets().Find<Button>("btn_Attack");
    return attack != nullptr && attack->Click();
}

bool Renderer::PressClose() {
    if (!UIFormManager::Exists()) return false;
    const auto forms = UIFormManager::Instance().OpenForms();
    if (forms.empty()) return false;
    UIFormLogic* top = forms.back();
    // The main screen and the layer selector stay whatever their widgets are called.
    if (FullScreen(*top)) return false;
    for (const auto name : kCloseButtons) {
        if (Button* button = top->Widgets().Find<Button>(name)) return button->Click();
    }
    return false;
}

}  // namespace idletree
