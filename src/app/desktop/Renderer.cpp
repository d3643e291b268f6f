#include "app/desktop/Renderer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

#include <SDL_opengl.h>
#include <fmt/format.h>
#include <imgui.h>

#include "app/desktop/Art.h"
#include "app/desktop/AxisTicks.h"
#include "app/desktop/Palette.h"
#include "app/desktop/TextLayout.h"
#include "app/desktop/Utf8.h"
#include "core/GameApp.h"
#include "persistence/DataManagerPool.h"
#include "persistence/GlobalMgr.h"
#include "platform/SettingsStore.h"
#include "platform/UIForm.h"
#include "platform/UIFormManager.h"
#include "screens/GameUIForm.h"
#include "screens/PopNumberComponent.h"

namespace idletree {

namespace {

using Rect = Renderer::Rect;

// The look of the game where the screens leave it to the renderer.
using namespace palette;
constexpr float kRadius = 18.0f;
constexpr float kGap = 16.0f;
// A text the screen left at the default size reads at this size inside a list entry.
constexpr int kListFontSize = 34;
constexpr int kDefaultFontSize = 40;
// A drag shorter than this (design units) is still a tap.
constexpr float kTapSlop = 24.0f;
constexpr float kWheelStep = 150.0f;
// A page for the keys: most of a list's height, so that a line stays in view across the step.
constexpr float kPageStep = 600.0f;
constexpr const char* kUiScaleKey = "UI.Scale";
constexpr const char* kHintShownKey = "UI.HintShown";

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
    {"txt_pointGen", {30, 190, 1020, 55}, 32},
    {"txt_level", {240, 280, 600, 100}, 64},
    {"txt_bestLevel", {240, 380, 600, 60}},
    {"txt_boss", {240, 450, 600, 60}},
    {"txt_bossTime", {240, 510, 600, 60}},
    {"img_monster", {240, 590, 600, 600}},
    {"btn_Attack", {240, 590, 600, 600}},
    {"img_health", {190, 1220, 700, 44}},
    {"txt_health", {190, 1270, 700, 60}},
    {"btn_OpenBoss", {130, 1400, 380, 110}},
    {"btn_OpenAutoAttack", {570, 1400, 380, 110}},
    {"btn_OpenSetting", {880, 290, 170, 100}},
    {"btn_OpenQiandaoUi", {880, 410, 170, 100}},
    {"btn_AdDiamond", {30, 290, 190, 150}},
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
// The layer selector stands beside the monster: two columns, clear of the tap area.
constexpr Rect kSelectLeft{20, 600, 205, 130};
constexpr Rect kSelectRight{855, 600, 205, 130};
constexpr float kSelectStep = 145.0f;
constexpr int kSelectRows = 4;

// Captions the main screen's toggles need: their labels only say on or off.
struct Caption {
    std::string_view widget;
    const char* text;
};
constexpr Caption kCaptions[] = {
    {"btn_OpenBoss", "挑战首领"},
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
// Captions for hosted panels' amounts, which the panels set as bare values: the bank's own first,
// then those of any panel.
struct PanelCaption {
    std::string_view panel;  // empty: any panel
    std::string_view widget;
    const char* prefix;
    const char* suffix;
};
constexpr PanelCaption kPanelCaptions[] = {
    {"BankUI", "txt_points", "银行：", ""},
    {"BankUI", "txt_best", "最多：", ""},
    {"BankUI", "txt_total", "累计：", ""},
    {"BankUI", "txt_cost", "下一座银行：", " 金币"},
    {"CWUIForm", "txt_jiMul", "神官效果 x", ""},
    {"DuBoUIForm", "txt_jiMul", "神官效果 x", ""},
    {"", "txt_points", "当前：", ""},
    {"", "txt_best", "最高：", ""},
    {"", "txt_total", "总共：", ""},
    {"", "txt_cost", "下一项需要：", ""},
};
// The main screen's drawer for its hosted lists: tabs along the bottom, the open list above them,
// over the health bar, the combat toggles and the boost badges, and higher when it must.
constexpr Rect kDrawerTabs{20, 1745, 1040, 90};
constexpr Rect kDrawer{20, 1200, 1040, 535};
constexpr float kDrawerPad = 20.0f;
// When its panel needs more room the drawer rises, the monster shrinking above it (no smaller than
// kMinMonster, else it waits behind the drawer), but never over the level and the boss clock.
constexpr float kDrawerHighest = 600.0f;
constexpr float kMinMonster = 200.0f;
// The drawer's list shows its first row of entries whole (two cards side by side).
constexpr int kDrawerListRows = 1;
struct TabName {
    std::string_view panel;
    const char* label;
};
constexpr TabName kTabNames[] = {
    {"GadUI", "金币技能"},
    {"CWUIForm", "神官技能"},
    {"DuBoUIForm", "神官强化"},
    {"GuYongComponent", "雇员"},
};
// The free cells of the main screen, below everything placed by name.
constexpr Rect kMainFlow{30, 1845, 1020, 70};
// Popups: a panel sized to its content, or tall when it holds a list.
constexpr float kPopupX = 60;
constexpr float kPopupW = 960;
constexpr Rect kTallPopup{30, 100, 1020, 1720};
constexpr float kPopupPad = 36;
constexpr float kCloseRow = 120;
// An offer row's share of the width for its description, a setting's for its caption.
constexpr float kOfferText = 0.6f;
constexpr float kCaptionShare = 0.3f;
// Headings for the popups whose screens have no title of their own.
struct Heading {
    UIFormId form;
    const char* text;
};
constexpr Heading kHeadings[] = {
    {UIFormId::ADUI, "加速"},          {UIFormId::AdBoxUI, "神秘宝箱"},   {UIFormId::GetUI, "恭喜获得"},
    {UIFormId::EMUpgUI, "教士技能"},   {UIFormId::BKREUpgUI, "银行业务"}, {UIFormId::CWInfoUI, "收藏品"},
    {UIFormId::GadInfoUI, "道具"},      {UIFormId::StatsUI, "统计"},     {UIFormId::DialogForm, "确认"},
};
// Popups whose close button is one of their answers (take the gold, decline, done): it sits with
// the other buttons at the bottom rather than in the corner.
bool CloseIsAnAnswer(UIFormId id) {
    return id == UIFormId::OfflineUI || id == UIFormId::AdBoxUI || id == UIFormId::GetUI ||
           id == UIFormId::DialogForm;
}
// Captions for bare amounts in forms' own widgets and in list entries.
struct FormCaption {
    UIFormId form;
    std::string_view panel;  // the hosted panel, empty for the form's own widgets
    std::string_view widget;
    const char* prefix;
    const char* suffix;
};
constexpr FormCaption kFormCaptions[] = {
    {UIFormId::AdBoxUI, "", "txt_reward", "观看广告获得 ", " 能量点"},
    {UIFormId::CWInfoUI, "", "txt_number", "数量 ", ""},
    {UIFormId::GadInfoUI, "", "txt_level", "等级 ", ""},
    {UIFormId::GadInfoUI, "", "txt_buy", "价格 ", " 钻石"},
    {UIFormId::GadInfoUI, "", "txt_diamond", "拥有钻石 ", ""},
    {UIFormId::GameUI, "GuYongComponent", "txt_num", "", "号"},
    {UIFormId::GameUI, "GuYongComponent", "txt_cost", "需要 ", " 能量点"},
};
// The sign-in's grid: day cards in rows of four.
constexpr int kDayColumns = 4;
constexpr float kDayCardH = 250.0f;
// A picture's slot the screen has left empty (an icon, a star) is drawn as a frame, not a bar.
bool EmptySlot(const Widget& w) {
    if (w.Kind() != WidgetKind::Image || !static_cast<const Image&>(w).Sprite().empty()) return false;
    return w.Name().rfind("img_icon", 0) == 0 || w.Name().rfind("img_star", 0) == 0;
}
bool IsStar(const Widget& w) { return w.Kind() == WidgetKind::Image && w.Name().rfind("img_star", 0) == 0; }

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
// Placed by the screen itself (a moving button, a floating label): the layout leaves it alone.
bool ScreenPlaced(const Widget& w) { return HasSize(w) || !(w.Position() == UIVec2{}); }

bool IsCloseButton(const Widget& w) {
    if (w.Kind() != WidgetKind::Button) return false;
    const std::string& n = w.Name();
    return n.rfind("btn_Close", 0) == 0 || n == "btn_Cancle" || n == "btn_Cancel";
}

bool IsTitle(const Widget& w) {
    if (w.Kind() != WidgetKind::Text) return false;
    std::string lower = w.Name();
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower.find("title") != std::string::npos;
}

// A slider knob's radius, as a share of the slider's height.
constexpr float kSliderKnob = 0.32f;

bool IsControl(WidgetKind k) { return k == WidgetKind::Button || k == WidgetKind::Slider || k == WidgetKind::Toggle; }

// A button without a label over a picture is just its tap area.
bool Bare(const Widget& w) {
    if (w.Kind() != WidgetKind::Button) return false;
    const auto& b = static_cast<const Button&>(w);
    return b.GetText().empty() && b.Color() == Rgba::White();
}

// An owned list entry: an untinted backdrop with its tap area switched off. Its card gets a gold
// edge and a tick in the top right corner, which its first text keeps clear of.
constexpr float kTickRadius = 22.0f;
constexpr float kTickMargin = 12.0f;
constexpr float kTickRoom = 2 * kTickRadius + kTickMargin + 8.0f;

bool OwnedEntry(const ListItem& item) {
    bool untinted = false;
    bool tapOff = false;
    for (const Widget* w : item.Widgets().All()) {
        if (w->Kind() == WidgetKind::Image && static_cast<const Image*>(w)->Sprite().empty() &&
            static_cast<const Image*>(w)->Tint() == Rgba::White()) {
            untinted = true;
        }
        if (Bare(*w) && !w->Interactable()) tapOff = true;
    }
    return untinted && tapOff;
}

Rect Intersect(Rect a, Rect b) {
    const float x0 = std::max(a.x, b.x);
    const float y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w);
    const float y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool Overlap(Rect a, Rect b) {
    const Rect i = Intersect(a, b);
    return i.w > 1.0f && i.h > 1.0f;
}

const char* TabLabel(const std::string& panel) {
    for (const auto& t : kTabNames) {
        if (t.panel == panel) return t.label;
    }
    return panel.c_str();
}

bool HoldsList(const UIPanel& panel) {
    for (const Widget* w : panel.Widgets().All()) {
        if (w->Kind() == WidgetKind::List) return true;
    }
    return false;
}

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

float Renderer::OneWordSize(const std::string& text, float width, float size) const {
    // A number or a clock ("1119:06:39") wider than its box is drawn smaller on its one line, down
    // to half its size, rather than broken where no break belongs.
    if (m_font == nullptr || text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c > ' ' && c < 0x7f; }))
        return size;
    float w = 0;
    for (const char c : text) w += m_font->GetCharAdvance(static_cast<ImWchar>(c)) * size / m_font->FontSize;
    return w > width ? size * std::max(0.5f, width / w) : size;
}

float Renderer::TextHeight(const Text& text, float width, int fontSize, float scale) const {
    const float size = OneWordSize(
        text.GetText(), width, static_cast<float>(fontSize > 0 ? fontSize : text.FontSize()) * (scale > 0.0f ? scale : m_uiScale));
    std::size_t lines = 1;
    if (m_font != nullptr && !text.GetText().empty()) {
        const float k = size / m_font->FontSize;
        lines = LayoutText(text.GetText(), text.Color(), width,
                           [&](char32_t c) { return m_font->GetCharAdvance(static_cast<ImWchar>(c)) * k; })
                    .size();
    }
    return static_cast<float>(lines) * size * 1.25f;
}

float Renderer::FitScale(const Text& text, float width, float height, int fontSize) const {
    if (m_uiScale <= 1.0f) return m_uiScale;
    for (float k = m_uiScale; k > 1.0f + 1e-4f; k -= 0.05f) {
        if (TextHeight(text, width, fontSize, k) <= height + 2.0f) return k;
    }
    return 1.0f;
}

float Renderer::AutoHeight(const Widget& w, float width) const {
    switch (w.Kind()) {
        case WidgetKind::Text:
            return std::max(56.0f * m_uiScale, TextHeight(static_cast<const Text&>(w), width, 0) + 12.0f);
        case WidgetKind::Button: {
            const auto& b = static_cast<const Button&>(w);
            return std::max(110.0f * m_uiScale, TextHeight(b.Label(), width - 24.0f, 0) + 28.0f);
        }
        case WidgetKind::Image:
            if (IsStar(w)) return 90.0f;
            return static_cast<const Image&>(w).Sprite().empty() && !EmptySlot(w) ? 44.0f : 160.0f;
        case WidgetKind::Slider: return 80.0f * m_uiScale;
        case WidgetKind::Toggle: return 80.0f * m_uiScale;
        case WidgetKind::List: return 500.0f;
        case WidgetKind::Chart: return 640.0f;
    }
    return 80.0f;
}

std::string Renderer::ScrollKey(const UIFormLogic& form, const std::string& panel, const std::string& list) const {
    return std::to_string(form.SerialId()) + "/" + panel + "/" + list;
}

void Renderer::Push(Widget* w, Rect r, const UIFormLogic& form, bool popup, const std::string& panel) {
    Placed p;
    p.widget = w;
    p.rect = r;
    p.form = &form;
    p.popup = popup;
    p.panel = panel;
    AddFocusable(p);
    m_scene.push_back(std::move(p));
}

void Renderer::AddFocusable(const Placed& p) {
    if (p.widget == nullptr || !IsControl(p.widget->Kind())) return;
    Focusable f;
    f.id = {p.form->SerialId(), p.panel, p.widget->Name(), p.key};
    f.form = p.form;
    f.widget = p.widget;
    f.rect = p.rect;
    f.clip = p.clip;
    f.list = p.list;
    m_focusables.push_back(std::move(f));
}

std::vector<Renderer::ListCard> Renderer::LayoutCards(const UIFormLogic& form, const std::string& panel,
                                                    ListContainer& list, Rect rect, bool popup) const {
    const std::string key = ScrollKey(form, panel, list.Name());
    const float pad = 14.0f;
    const int columns = std::max(1, static_cast<int>((rect.w + kGap) / (470.0f + kGap)));
    const float cardW = (rect.w - kGap * static_cast<float>(columns - 1) - 2 * pad) / static_cast<float>(columns);

    // Cards at y = 0 for the top of the content; the caller moves them by the scroll.
    std::vector<ListCard> cards;
    float rowY = 0;
    float rowH = 0;
    int column = 0;
    for (ListItem* item : list.Items()) {
        if (!item->Visible()) continue;
        ListCard card{item, {}, {}};
        const float x0 = rect.x + pad + static_cast<float>(column) * (cardW + kGap);
        const float inner = 18.0f;
        float icon = 0;
        std::vector<Widget*> texts, buttons, others;
        for (Widget* w : item->Widgets().All()) {
            if (!w->Visible()) continue;
            switch (w->Kind()) {
                case WidgetKind::Text: texts.push_back(w); break;
                case WidgetKind::Button:
                    if (!Bare(*w)) buttons.push_back(w);
                    break;
                default: others.push_back(w); break;
            }
        }
        const auto part = [&](Widget* w, Rect r, int fontSize = 0) {
            Placed p;
            p.widget = w;
            p.rect = r;
            p.form = &form;
            p.popup = popup;
            p.panel = panel;
            p.key = item->Key();
            p.list = key;
            p.fontSize = fontSize;
            p.item = item;
            card.parts.push_back(std::move(p));
        };
        // A picture is the entry's icon at its left; an image without one is the card's backdrop.
        for (Widget* w : others) {
            if (w->Kind() == WidgetKind::Image && !static_cast<Image*>(w)->Sprite().empty() && icon == 0) icon = 110.0f;
        }
        // A button without a label is the whole card's tap area, under the card's other buttons.
        // The backdrop goes first, under everything else of the card.
        for (Widget* w : item->Widgets().All()) {
            const bool backdrop = w->Kind() == WidgetKind::Image && static_cast<Image*>(w)->Sprite().empty();
            if (w->Visible() && (Bare(*w) || backdrop)) part(w, {x0, 0, cardW, 0});
        }
        const float tx = x0 + inner + (icon > 0 ? icon + inner : 0.0f);
        const float tw = x0 + cardW - inner - tx;
        float y = inner;
        // The first text stays clear of an owned entry's tick.
        float width = OwnedEntry(*item) ? std::max(tw * 0.5f, tw - kTickRoom + inner) : tw;
        for (Widget* w : texts) {
            auto* t = static_cast<Text*>(w);
            const int size = t->FontSize() == kDefaultFontSize ? kListFontSize : t->FontSize();
            const float h = TextHeight(*t, width, size) + 6.0f;
            part(w, {tx, y, width, h}, size);
            y += h + 4.0f;
            width = tw;
        }
        for (Widget* w : others) {
            if (w->Kind() == WidgetKind::Image) {
                auto* image = static_cast<Image*>(w);
                if (!image->Sprite().empty()) part(w, {x0 + inner, inner, icon, icon});
            } else {
                part(w, {tx, y, tw, 80.0f});
                y += 84.0f;
            }
        }
        if (!buttons.empty()) {
            y = std::max(y, icon > 0 ? inner + icon + 8.0f : y) + 6.0f;
            const float bw = (cardW - 2 * inner - 12.0f * static_cast<float>(buttons.size() - 1)) /
                             static_cast<float>(buttons.size());
            float bh = 90.0f;
            for (Widget* w : buttons) {
                bh = std::max(bh, TextHeight(static_cast<Button*>(w)->Label(), bw - 16.0f, kListFontSize) + 24.0f);
            }
            float bx = x0 + inner;
            for (Widget* w : buttons) {
                part(w, {bx, y, bw, bh}, kListFontSize);
                bx += bw + 12.0f;
            }
            y += bh;
        }
        const float cardH = std::max(y + inner, icon > 0 ? icon + 2 * inner : 0.0f);
        card.rect = {x0, rowY, cardW, cardH};
        rowH = std::max(rowH, cardH);
        cards.push_back(std::move(card));
        if (++column == columns) {
            column = 0;
            // Every card of a row takes the row's height.
            for (auto it = cards.end() - std::min<std::ptrdiff_t>(columns, static_cast<std::ptrdiff_t>(cards.size()));
                 it != cards.end(); ++it) {
                it->rect.h = rowH;
            }
            rowY += rowH + kGap;
            rowH = 0;
        }
    }
    if (column != 0) {
        for (auto it = cards.end() - column; it != cards.end(); ++it) it->rect.h = rowH;
    }
    return cards;
}

float Renderer::ListRowsHeight(const UIFormLogic& form, const std::string& panel, ListContainer& list, float width,
                               int rows) const {
    const float pad = 14.0f;
    float bottom = 0;  // of the first `rows` rows
    float tallest = 0;  // of any row: each must fit whole at some scroll
    float rowTop = -1;
    int row = 0;
    for (const ListCard& card : LayoutCards(form, panel, list, {0, 0, width, 0}, false)) {
        if (card.rect.y != rowTop) {
            ++row;
            rowTop = card.rect.y;
        }
        if (row <= rows) bottom = std::max(bottom, card.rect.y + card.rect.h);
        tallest = std::max(tallest, card.rect.h);
    }
    // As PlaceList needs it: the first rows without scrolling (the top pad, the rows and the gap
    // after the last), and any later row whole once scrolled to.
    return bottom > 0 ? std::max(bottom, tallest) + kGap + pad : 0.0f;
}

void Renderer::PlaceList(const UIFormLogic& form, const std::string& panel, ListContainer& list, Rect rect,
                         bool popup) {
    const std::string key = ScrollKey(form, panel, list.Name());
    {
        Placed self;
        self.widget = &list;
        self.rect = rect;
        self.form = &form;
        self.popup = popup;
        self.panel = panel;
        self.list = key;
        m_scene.push_back(std::move(self));
    }
    const float pad = 14.0f;
    std::vector<ListCard> cards = LayoutCards(form, panel, list, rect, popup);
    // The content: the rows, each with the gap after it, and the bottom pad.
    float rowsEnd = 0;
    for (const ListCard& card : cards) rowsEnd = std::max(rowsEnd, card.rect.y + card.rect.h + kGap);
    const float content = rowsEnd + pad;
    Scroll& scroll = m_scroll[key];
    scroll.max = std::max(0.0f, content - rect.h);
    scroll.offset = std::clamp(scroll.offset, 0.0f, scroll.max);
    const float top = rect.y + pad - scroll.offset;
    for (ListCard& card : cards) {
        const Rect cr{card.rect.x, top + card.rect.y, card.rect.w, card.rect.h};
        // The keyboard reaches every entry, the ones scrolled out of sight too.
        for (const Placed& p : card.parts) {
            Placed at = p;
            at.rect = p.rect.h == 0 ? cr : Rect{p.rect.x, p.rect.y + cr.y, p.rect.w, p.rect.h};
            at.clip = rect;
            AddFocusable(at);
        }
        if (cr.y > rect.y + rect.h || cr.y + cr.h < rect.y) continue;  // scrolled out of sight
        Placed back;
        back.rect = cr;
        back.form = &form;
        back.popup = popup;
        back.panel = panel;
        back.key = card.item->Key();
        back.clip = rect;
        back.list = key;
        m_scene.push_back(std::move(back));
        for (Placed& p : card.parts) {
            if (p.rect.h == 0) {
                p.rect = cr;  // the backdrop
            } else {
                p.rect.y += cr.y;
            }
            p.clip = rect;
            m_scene.push_back(std::move(p));
        }
    }
}

float Renderer::PlaceFlow(const UIFormLogic& form, std::vector<std::pair<Widget*, std::string>> widgets, Rect area,
                          bool popup, bool growList, bool offerRows, int listRows) {
    // Rows in the screen's own order: a text or a control takes a row, a run of buttons shares rows
    // two by two, a run of pictures four by four, lists share what height is left.
    struct Row {
        std::vector<std::pair<Widget*, std::string>> items;
        float height = 0;
        bool list = false;
        bool offer = false;    // a description with its one button beside it
        bool pair = false;     // a caption ("…Label") with its value beside it
        bool control = false;  // a caption ("…Label") with the slider or button it names beside it
    };
    // The boosts form reads as a list of offers: each description beside its button.
    const bool offers = offerRows || form.FormId() == UIFormId::ADUI;
    std::vector<Row> rows;
    for (std::size_t index = 0; index < widgets.size(); ++index) {
        auto& entry = widgets[index];
        Widget* w = entry.first;
        const bool button = w->Kind() == WidgetKind::Button;
        const bool lone = index + 1 == widgets.size() || widgets[index + 1].first->Kind() != WidgetKind::Button;
        const bool captioned = !rows.empty() && rows.back().items.size() == 1 && !rows.back().pair &&
                               rows.back().items.front().first->Kind() == WidgetKind::Text &&
                               rows.back().items.front().first->Name().ends_with("Label");
        // A caption and the slider or the lone button it names share a line, the control wider.
        if (captioned && (w->Kind() == WidgetKind::Slider || (button && lone))) {
            rows.back().items.push_back(entry);
            rows.back().control = true;
            continue;
        }
        if (offers && button && lone && !rows.empty() && rows.back().items.size() == 1 &&
            rows.back().items.front().first->Kind() == WidgetKind::Text) {
            rows.back().items.push_back(entry);
            rows.back().offer = true;
            continue;
        }
        // A caption and the value it names read as one line.
        if (w->Kind() == WidgetKind::Text && captioned) {
            rows.back().items.push_back(entry);
            rows.back().pair = true;
            continue;
        }
        if (IsStar(*w)) {
            if (!rows.empty() && rows.back().items.size() < 5 && IsStar(*rows.back().items.front().first)) {
                rows.back().items.push_back(entry);
                continue;
            }
            Row row;
            row.items.push_back(entry);
            rows.push_back(std::move(row));
            continue;
        }
        const bool picture = w->Kind() == WidgetKind::Image && !static_cast<Image*>(w)->Sprite().empty();
        // A panel's amounts (now, best, in all) are short: they share a row.
        const auto amount = [](const Widget* x) {
            return x->Kind() == WidgetKind::Text &&
                   (x->Name() == "txt_points" || x->Name() == "txt_best" || x->Name() == "txt_total");
        };
        const std::size_t perRow = button ? 2 : (picture ? 4 : (amount(w) ? 3 : 1));
        if (perRow > 1 && !rows.empty() && !rows.back().list && rows.back().items.size() < perRow &&
            rows.back().items.front().first->Kind() == w->Kind() && (!amount(w) || amount(rows.back().items.front().first)) &&
            (!picture || !static_cast<Image*>(rows.back().items.front().first)->Sprite().empty())) {
            rows.back().items.push_back(entry);
            continue;
        }
        Row row;
        row.items.push_back(entry);
        row.list = w->Kind() == WidgetKind::List;
        rows.push_back(std::move(row));
    }
    // A cell's width: shared evenly, or the text's share of an offer or a captioned control.
    const auto cellWidth = [&](const Row& row, const Widget& w) {
        const float share = row.offer ? kOfferText : (row.control ? kCaptionShare : 0.0f);
        if (share == 0.0f) {
            return (area.w - kGap * static_cast<float>(row.items.size() - 1)) / static_cast<float>(row.items.size());
        }
        return (w.Kind() == WidgetKind::Text ? share : 1 - share) * (area.w - kGap);
    };
    float fixed = 0;
    int lists = 0;
    for (Row& row : rows) {
        if (row.list) {
            ++lists;
            continue;
        }
        for (auto& [w, panel] : row.items) row.height = std::max(row.height, AutoHeight(*w, cellWidth(row, *w)));
        fixed += row.height + kGap;
    }
    const float listH = lists == 0 ? 0.0f
                                   : std::max(160.0f, growList ? (area.h - fixed - kGap * static_cast<float>(lists)) /
                                                                     static_cast<float>(lists)
                                                               : 500.0f);
    float y = area.y;
    for (Row& row : rows) {
        if (row.list) {
            row.height = listH;
            if (!growList && listRows > 0) {
                const auto& [w, panel] = row.items.front();
                row.height = std::max(160.0f, ListRowsHeight(form, panel, static_cast<ListContainer&>(*w), area.w, listRows));
            }
        }
        float x = area.x;
        for (auto& [w, panel] : row.items) {
            const float cw = cellWidth(row, *w);
            const Rect r{x, y, cw, row.height};
            if (w->Kind() == WidgetKind::List) {
                PlaceList(form, panel, static_cast<ListContainer&>(*w), r, popup);
            } else {
                Push(w, r, form, popup, panel);
                if ((row.offer || row.control) && w->Kind() == WidgetKind::Text) m_scene.back().align = TextAlignment::Left;
                if (row.pair) m_scene.back().align = x == area.x ? TextAlignment::Left : TextAlignment::Right;
            }
            x += cw + kGap;
        }
        y += row.height + kGap;
    }
    return y;
}

// The form's own record in the scene: what a click on no widget of it lands on.
void Renderer::PushFormRecord(const UIFormLogic& form) {
    Placed record;
    record.form = &form;
    m_scene.push_back(record);
}

// A popup's panel (its backdrop and frame), drawn under its widgets and taking the presses on it.
void Renderer::PushPopupPanel(const UIFormLogic& form, Rect panel) {
    Placed record;
    record.rect = panel;
    record.form = &form;
    record.popup = true;
    m_scene.push_back(record);
}

void Renderer::PlaceMain(const UIFormLogic& form) {
    PushFormRecord(form);

    // The drawer's tabs: hosted panels that hold a list.
    m_drawerTabs.clear();
    for (const auto& panel : form.Panels()) {
        if (panel->Visible() && HoldsList(*panel)) m_drawerTabs.push_back(panel->Name());
    }
    if (std::find(m_drawerTabs.begin(), m_drawerTabs.end(), m_drawerOpen) == m_drawerTabs.end()) m_drawerOpen.clear();
    const bool drawer = !m_drawerOpen.empty();
    std::vector<std::pair<Widget*, std::string>> drawerWidgets;
    m_drawer = {};
    if (drawer) {
        const UIPanel* open = form.GetPanel(m_drawerOpen);
        for (Widget* w : open->Widgets().All()) {
            if (w->Visible()) drawerWidgets.emplace_back(w, open->Name());
        }
        m_drawer = MeasureDrawer(form, drawerWidgets);
    }

    std::vector<std::pair<Widget*, std::string>> flow;
    const auto placeSet = [&](const WidgetSet& set, const std::string& panel) {
        for (Widget* w : set.All()) {
            if (ScreenPlaced(*w)) {
                const Rect r = HasSize(*w) ? Rect{w->Position().x, w->Position().y, w->Size().x, w->Size().y}
                                           : Rect{w->Position().x, w->Position().y, 200.0f,
                                                  w->Kind() == WidgetKind::Text ? 80.0f : 160.0f};
                Push(w, r, form, false, panel);
                continue;
            }
            const Slot* slot = nullptr;
            if (panel.empty()) {
                for (const auto& s : kMainScreen) {
                    if (s.name == w->Name()) slot = &s;
                }
            }
            if (slot != nullptr) {
                Rect r = slot->rect;
                if (drawer && Overlap(r, m_drawer)) {
                    // Under the open drawer the widgets are out of reach; the monster stays in the
                    // fight above it, smaller, while there is room for it.
                    if (slot->name != "img_monster" && slot->name != "btn_Attack") continue;
                    const float side = std::min(r.w, m_drawer.y - kGap - r.y);
                    if (side < kMinMonster) continue;
                    r = {r.x + (r.w - side) * 0.5f, r.y, side, side};
                }
                Push(w, r, form, false, panel);
                m_scene.back().fontSize = slot->fontSize;
            } else if (w->Visible()) {
                flow.emplace_back(w, panel);
            }
        }
    };
    placeSet(form.Widgets(), {});
    for (const auto& panel : form.Panels()) {
        if (!panel->Visible() || HoldsList(*panel)) continue;
        placeSet(panel->Widgets(), panel->Name());
    }
    // Widgets the layout has no place for share the bottom row.
    if (!flow.empty()) {
        const float cellW = (kMainFlow.w - kGap * static_cast<float>(flow.size() - 1)) / static_cast<float>(flow.size());
        float x = kMainFlow.x;
        for (auto& [w, panel] : flow) {
            Push(w, {x, kMainFlow.y, cellW, kMainFlow.h}, form, false, panel);
            x += cellW + kGap;
        }
    }
    // The drawer's tabs take the keyboard as its buttons do.
    if (!m_drawerTabs.empty()) {
        const float tabW = (kDrawerTabs.w - kGap * static_cast<float>(m_drawerTabs.size() - 1)) /
                           static_cast<float>(m_drawerTabs.size());
        for (std::size_t i = 0; i < m_drawerTabs.size(); ++i) {
            Focusable f;
            f.id = {form.SerialId(), {}, "tab:" + m_drawerTabs[i], kNoKey};
            f.form = &form;
            f.rect = {kDrawerTabs.x + static_cast<float>(i) * (tabW + kGap), kDrawerTabs.y, tabW, kDrawerTabs.h};
            m_focusables.push_back(std::move(f));
        }
    }
    if (drawer) {
        // The drawer's backing, drawn like an entry's card before its widgets.
        Placed back;
        back.rect = m_drawer;
        back.form = &form;
        back.key = kNoKey + 1;
        m_scene.push_back(back);
        const Rect inside{m_drawer.x + kDrawerPad, m_drawer.y + kDrawerPad, m_drawer.w - 2 * kDrawerPad,
                          m_drawer.h - 2 * kDrawerPad};
        PlaceFlow(form, std::move(drawerWidgets), inside, false, true, true);
    }
}

Renderer::Rect Renderer::MeasureDrawer(const UIFormLogic& form,
                                       const std::vector<std::pair<Widget*, std::string>>& widgets) {
    // The panel laid out once off the screen to measure it; what that put in the scene goes again,
    // and the lists keep the scroll they had.
    const std::size_t mark = m_scene.size();
    const std::size_t focusMark = m_focusables.size();
    const auto scroll = m_scroll;
    const float bottom = PlaceFlow(form, widgets, {kDrawer.x + kDrawerPad, 0, kDrawer.w - 2 * kDrawerPad, 100000.0f},
                                   false, false, true, kDrawerListRows);
    m_scene.erase(m_scene.begin() + static_cast<std::ptrdiff_t>(mark), m_scene.end());
    m_focusables.resize(focusMark);
    m_scroll = scroll;
    const float lowest = kDrawer.y + kDrawer.h;
    // The measure leaves a gap after the last row, which the real layout's share for the lists
    // takes off again: kept, so the lists get back the height they were measured at.
    const float h = std::clamp(bottom + 2 * kDrawerPad, kDrawer.h, lowest - kDrawerHighest);
    return {kDrawer.x, lowest - h, kDrawer.w, h};
}

void Renderer::PlaceSelect(const UIFormLogic& form) {
    PushFormRecord(form);
    // Controls alternate left and right of the monster; a text takes the cell under the control
    // before it.
    std::vector<bool> used(2 * kSelectRows, false);
    int next = 0;
    int last = -1;
    const auto cell = [](int slot) {
        const Rect base = slot % 2 == 0 ? kSelectLeft : kSelectRight;
        return Rect{base.x, base.y + static_cast<float>(slot / 2) * kSelectStep, base.w, base.h};
    };
    for (Widget* w : form.Widgets().All()) {
        if (ScreenPlaced(*w)) {
            Push(w, {w->Position().x, w->Position().y, HasSize(*w) ? w->Size().x : 200.0f, HasSize(*w) ? w->Size().y : 120.0f},
                 form, false, {});
            continue;
        }
        if (!w->Visible()) continue;
        int slot = -1;
        if (w->Kind() == WidgetKind::Text && last >= 0 && last + 2 < 2 * kSelectRows && !used[last + 2]) {
            slot = last + 2;
        } else {
            while (next < 2 * kSelectRows && used[next]) ++next;
            slot = next;
        }
        if (slot >= 2 * kSelectRows) continue;  // no room left beside the monster
        used[slot] = true;
        const Rect r = cell(slot);
        if (w->Kind() != WidgetKind::Text) last = slot;
        if (!m_drawer.Empty() && Overlap(r, m_drawer)) continue;  // under the open drawer: out of reach
        Push(w, r, form, false, {});
        if (w->Kind() == WidgetKind::Text) m_scene.back().fontSize = std::min(static_cast<Text*>(w)->FontSize(), 26);
    }
}

template <class W>
W& Renderer::Extra(const std::string& role, WidgetKind kind) {
    auto& slot = m_extras[role];
    if (!slot || slot->Kind() != kind) slot = std::make_unique<W>(role);
    return static_cast<W&>(*slot);
}

Text& Renderer::ExtraText(const std::string& role, const std::string& text) {
    auto& t = Extra<Text>(role, WidgetKind::Text);
    t.SetText(text);
    return t;
}

Image& Renderer::ExtraImage(const std::string& role, const std::string& sprite) {
    auto& image = Extra<Image>(role, WidgetKind::Image);
    image.SetSprite(sprite);
    return image;
}

void Renderer::PlacePopup(const UIFormLogic& form) {
    std::vector<std::pair<Widget*, std::string>> widgets;
    std::vector<std::pair<Widget*, std::string>> absolute;
    Widget* close = nullptr;
    Widget* title = nullptr;
    bool list = false;
    const bool answer = CloseIsAnAnswer(form.FormId());
    const auto take = [&](const WidgetSet& set, const std::string& panel) {
        for (Widget* w : set.All()) {
            if (ScreenPlaced(*w)) {
                absolute.emplace_back(w, panel);
                continue;
            }
            if (!w->Visible()) continue;
            // A text the screen has not filled (yet) takes no line of a popup.
            if (w->Kind() == WidgetKind::Text && static_cast<Text*>(w)->GetText().empty()) continue;
            if (panel.empty() && close == nullptr && !answer && IsCloseButton(*w)) {
                close = w;
                continue;
            }
            if (panel.empty() && title == nullptr && IsTitle(*w)) {
                title = w;
                continue;
            }
            if (w->Kind() == WidgetKind::List) list = true;
            widgets.emplace_back(w, panel);
        }
    };
    take(form.Widgets(), {});
    for (const auto& panel : form.Panels()) {
        if (panel->Visible()) take(panel->Widgets(), panel->Name());
    }
    if (title == nullptr) {
        for (const auto& h : kHeadings) {
            if (h.form != form.FormId()) continue;
            // A dialog with nothing to agree to is a notice.
            const Widget* cancel = h.form == UIFormId::DialogForm ? form.Widgets().Find("btn_Cancel") : nullptr;
            if (cancel != nullptr && !cancel->Visible()) {
                title = &ExtraText("heading:notice", "提示");
            } else {
                title = &ExtraText("heading:" + std::to_string(ToInt(h.form)), h.text);
            }
        }
    }
    const float top = (close != nullptr || title != nullptr) ? kCloseRow : 0.0f;
    Rect panel;
    // A popup too tall for the screen at a large UI scale is laid out at the largest scale, down
    // to 1, at which it fits; its texts shrink into their boxes as they are drawn.
    const float chosenScale = m_uiScale;
    if (list) {
        panel = kTallPopup;
    } else {
        // Sized to its content: the flow laid out once to measure it, then again in place.
        constexpr float kMaxHeight = 1720.0f;
        float used = 0.0f;
        for (;;) {
            const std::size_t mark = m_scene.size();
            const std::size_t focusMark = m_focusables.size();
            used = PlaceFlow(form, widgets, {0, 0, kPopupW - 2 * kPopupPad, 100000.0f}, true, false);
            m_scene.erase(m_scene.begin() + static_cast<std::ptrdiff_t>(mark), m_scene.end());
            m_focusables.resize(focusMark);
            if (used + top + 2 * kPopupPad <= kMaxHeight || m_uiScale <= 1.0f + 1e-4f) break;
            m_uiScale = std::max(1.0f, m_uiScale - 0.05f);
        }
        const float h = std::min(kMaxHeight, used + top + 2 * kPopupPad);
        panel = {kPopupX, std::max(100.0f, 960.0f - h * 0.5f), kPopupW, std::max(h, 360.0f)};
    }
    PushPopupPanel(form, panel);
    if (title != nullptr) {
        Push(title, {panel.x + 170, panel.y + 20, panel.w - 340, kCloseRow - 30}, form, true, {});
        if (static_cast<Text*>(title)->FontSize() == kDefaultFontSize) m_scene.back().fontSize = 48;
    }
    if (close != nullptr) Push(close, {panel.x + panel.w - 170, panel.y + 20, 150, kCloseRow - 30}, form, true, {});
    const Rect area{panel.x + kPopupPad, panel.y + kPopupPad + top, panel.w - 2 * kPopupPad,
                    panel.h - 2 * kPopupPad - top};
    PlaceFlow(form, std::move(widgets), area, true, true);
    m_uiScale = chosenScale;
    for (auto& [w, p] : absolute) {
        const Rect r = HasSize(*w) ? Rect{w->Position().x, w->Position().y, w->Size().x, w->Size().y}
                                   : Rect{w->Position().x, w->Position().y, 200.0f, 120.0f};
        Push(w, r, form, true, p);
    }
}

void Renderer::PlaceSignIn(const UIFormLogic& form) {
    // The fourteen days as a grid of cards, today's lit, the claimed ones stamped; the claim button
    // under them. Sized to the grid, so the whole ladder shows without scrolling.
    auto* days = form.Widgets().Find<ListContainer>("lst_day");
    Widget* claim = form.Widgets().Find("btn_OnClickGet");
    std::vector<ListItem*> slots;
    if (days != nullptr && days->Visible()) {
        for (ListItem* item : days->Items()) {
            if (item->Visible()) slots.push_back(item);
        }
    }
    const int rows = (static_cast<int>(slots.size()) + kDayColumns - 1) / kDayColumns;
    const float pad = 14.0f;
    const float gridH = static_cast<float>(rows) * kDayCardH + static_cast<float>(std::max(0, rows - 1)) * kGap + 2 * pad;
    const float buttonH = 120.0f;
    const float h = kCloseRow + kPopupPad + gridH + kGap * 1.5f + buttonH + kPopupPad;
    const Rect panel{kPopupX - 30, std::max(100.0f, 960.0f - h * 0.5f), kPopupW + 60, h};
    PushPopupPanel(form, panel);
    const float y0 = panel.y + PlaceHeader(form, panel);
    const Rect grid{panel.x + kPopupPad, y0 + kPopupPad * 0.5f, panel.w - 2 * kPopupPad, gridH};
    if (days != nullptr && days->Visible()) {
        Placed self;
        self.widget = days;
        self.rect = grid;
        self.form = &form;
        self.popup = true;
        self.list = ScrollKey(form, {}, days->Name());
        m_scene.push_back(std::move(self));
    }
    // Today: the first day not yet claimed, while a claim is open.
    const bool claimable = claim != nullptr && claim->Shown() && claim->Interactable();
    const ListItem* today = nullptr;
    if (claimable) {
        for (ListItem* item : slots) {
            const Widget* mask = item->Widgets().Find("img_itemMask");
            if (mask == nullptr || !mask->Visible()) {
                today = item;
                break;
            }
        }
    }
    const float cardW = (grid.w - 2 * pad - kGap * (kDayColumns - 1)) / kDayColumns;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        ListItem* item = slots[i];
        const int column = static_cast<int>(i) % kDayColumns;
        const int row = static_cast<int>(i) / kDayColumns;
        const Rect card{grid.x + pad + static_cast<float>(column) * (cardW + kGap),
                        grid.y + pad + static_cast<float>(row) * (kDayCardH + kGap), cardW, kDayCardH};
        Widget* mask = item->Widgets().Find("img_itemMask");
        const bool claimed = mask != nullptr && mask->Visible();
        const auto part = [&](Widget* w, Rect r, int fontSize, bool overlay = false) {
            Placed p;
            p.widget = w;
            p.rect = r;
            p.form = &form;
            p.popup = true;
            p.key = item->Key();
            p.list = ScrollKey(form, {}, days->Name());
            p.fontSize = fontSize;
            p.item = item;
            p.align = TextAlignment::Center;
            p.overlay = overlay;
            m_scene.push_back(std::move(p));
        };
        Placed back;
        back.rect = card;
        back.form = &form;
        back.popup = true;
        back.key = item->Key();
        back.list = ScrollKey(form, {}, days->Name());
        back.style = claimed ? kCardClaimed : (item == today ? kCardToday : 0);
        m_scene.push_back(std::move(back));
        if (Widget* day = item->Widgets().Find("txt_day"); day != nullptr && day->Visible()) {
            part(day, {card.x + 8, card.y + 10, card.w - 16, 54}, 32);
        }
        part(&ExtraImage("day:diamond", "icon/diamond"), {card.x + (card.w - 96) * 0.5f, card.y + 70, 96, 96}, 0);
        if (Widget* number = item->Widgets().Find("txt_number"); number != nullptr && number->Visible()) {
            part(number, {card.x + 8, card.y + 176, card.w - 16, 56}, 32);
        }
        if (claimed) part(mask, card, 0, true);
    }
    // Any other widget of the form (none today) would go under the grid with the claim button.
    std::vector<std::pair<Widget*, std::string>> rest;
    for (Widget* w : form.Widgets().All()) {
        if (!w->Visible() || w == days || IsCloseButton(*w) || IsTitle(*w)) continue;
        rest.emplace_back(w, std::string());
    }
    const float by = grid.y + grid.h + kGap * 1.5f;
    PlaceFlow(form, std::move(rest), {panel.x + kPopupPad + 120, by, panel.w - 2 * kPopupPad - 240, buttonH}, true,
              false);
}

void Renderer::PlaceStats(const UIFormLogic& form) {
    // The statistics: play time and best level side by side, the chart, then one row per layer
    // (its name and three amounts across), scrolling when they do not all fit.
    const Rect panel = kTallPopup;
    PushPopupPanel(form, panel);
    const float x0 = panel.x + kPopupPad;
    const float width = panel.w - 2 * kPopupPad;
    const WidgetSet& own = form.Widgets();
    bool titled = false;
    for (const Widget* w : own.All()) titled = titled || (w->Visible() && IsTitle(*w));
    PlaceHeader(form, panel);
    if (!titled) {
        Push(&ExtraText("heading:stats", "统计"), {panel.x + 170, panel.y + 20, panel.w - 340, kCloseRow - 30}, form,
             true, {});
        m_scene.back().fontSize = 48;
    }
    float y = panel.y + kCloseRow;
    std::vector<Widget*> head;
    for (const char* name : {"txt_playTime", "txt_bestLevel"}) {
        if (Widget* w = own.Find(name); w != nullptr && w->Visible()) head.push_back(w);
    }
    if (!head.empty()) {
        const float cw = (width - kGap * static_cast<float>(head.size() - 1)) / static_cast<float>(head.size());
        float x = x0;
        for (Widget* w : head) {
            Push(w, {x, y, cw, 64}, form, true, {});
            m_scene.back().fontSize = 36;
            x += cw + kGap;
        }
        y += 64 + kGap;
    }
    for (Widget* w : own.All()) {
        if (w->Kind() != WidgetKind::Chart || !w->Visible()) continue;
        Push(w, {x0, y, width, 700}, form, true, {});
        y += 700 + kGap;
    }
    auto* list = own.Find<ListContainer>("lst_layers");
    if (list == nullptr || !list->Visible()) return;
    const Rect rect{x0, y, width, panel.y + panel.h - kPopupPad - y};
    const std::string key = ScrollKey(form, {}, list->Name());
    Placed self;
    self.widget = list;
    self.rect = rect;
    self.form = &form;
    self.popup = true;
    self.list = key;
    m_scene.push_back(std::move(self));
    // Columns: the name, then the three amounts.
    constexpr float kShares[] = {0.19f, 0.27f, 0.27f, 0.27f};
    constexpr const char* kColumns[] = {"txt_name", "txt_points", "txt_best", "txt_total"};
    constexpr int kRowFont = 28;
    const float pad = 10.0f;
    const float inner = rect.w - 2 * pad - 24;
    struct Row {
        ListItem* item;
        float h;
    };
    std::vector<Row> rows;
    float content = pad;
    for (ListItem* item : list->Items()) {
        if (!item->Visible()) continue;
        float h = 64;
        for (std::size_t c = 0; c < 4; ++c) {
            if (const auto* t = item->Widgets().Find<Text>(kColumns[c]); t != nullptr && t->Visible()) {
                h = std::max(h, TextHeight(*t, kShares[c] * inner - 8, kRowFont) + 14);
            }
        }
        rows.push_back({item, h});
        content += h + 8;
    }
    Scroll& scroll = m_scroll[key];
    scroll.max = std::max(0.0f, content + pad - rect.h);
    scroll.offset = std::clamp(scroll.offset, 0.0f, scroll.max);
    float ry = rect.y + pad - scroll.offset;
    for (const Row& row : rows) {
        const Rect card{rect.x + pad, ry, rect.w - 2 * pad - 14, row.h};
        ry += row.h + 8;
        if (card.y > rect.y + rect.h || card.y + card.h < rect.y) continue;
        Placed back;
        back.rect = card;
        back.form = &form;
        back.popup = true;
        back.key = row.item->Key();
        back.clip = rect;
        back.list = key;
        m_scene.push_back(std::move(back));
        float x = card.x + 12;
        for (std::size_t c = 0; c < 4; ++c) {
            const float cw = kShares[c] * inner;
            if (Widget* w = row.item->Widgets().Find(kColumns[c]); w != nullptr && w->Visible()) {
                Placed p;
                p.widget = w;
                p.rect = {x, card.y, cw - 8, card.h};
                p.form = &form;
                p.popup = true;
                p.key = row.item->Key();
                p.list = key;
                p.clip = rect;
                p.fontSize = kRowFont;
                p.item = row.item;
                p.align = TextAlignment::Left;
                m_scene.push_back(std::move(p));
            }
            x += cw;
        }
    }
}

float Renderer::PlaceHeader(const UIFormLogic& form, Rect panel) {
    Widget* title = nullptr;
    Widget* close = nullptr;
    for (Widget* w : form.Widgets().All()) {
        if (!w->Visible() || ScreenPlaced(*w)) continue;
        if (close == nullptr && IsCloseButton(*w)) close = w;
        if (title == nullptr && IsTitle(*w)) title = w;
    }
    if (title != nullptr) {
        Push(title, {panel.x + 170, panel.y + 20, panel.w - 340, kCloseRow - 30}, form, true, {});
        if (static_cast<Text*>(title)->FontSize() == kDefaultFontSize) m_scene.back().fontSize = 44;
    }
    if (close != nullptr) Push(close, {panel.x + panel.w - 170, panel.y + 20, 150, kCloseRow - 30}, form, true, {});
    return title != nullptr || close != nullptr ? kCloseRow : 0.0f;
}

void Renderer::PlaceLayerPanel(const UIFormLogic& form) {
    // A layer's panel, top to bottom: amounts; the reset button beside what it clears; the layer's
    // help; which tabs there are; the tabs in one row; the bank on BK; the entries fill the rest.
    const Rect panel = kTallPopup;
    PushPopupPanel(form, panel);
    const float x0 = panel.x + kPopupPad;
    const float width = panel.w - 2 * kPopupPad;
    const float bottom = panel.y + panel.h - kPopupPad;
    float y = panel.y + kPopupPad * 0.5f + PlaceHeader(form, panel);

    const auto shown = [](const WidgetSet& set, const char* name) -> Widget* {
        Widget* w = set.Find(name);
        return w != nullptr && w->Visible() && !ScreenPlaced(*w) ? w : nullptr;
    };
    // A text at the largest of the sizes that keeps it within maxH; returns its height.
    const auto text = [&](Widget* w, Rect r, std::initializer_list<int> sizes, float maxH, const std::string& panelName,
                          std::optional<TextAlignment> align = std::nullopt) {
        auto* t = static_cast<Text*>(w);
        int size = *sizes.begin();
        float h = 0;
        for (int s : sizes) {
            size = t->FontSize() == kDefaultFontSize ? s : t->FontSize();
            h = TextHeight(*t, r.w, size) + 8.0f;
            if (h <= maxH) break;
        }
        h = std::max(h, r.h);
        Push(w, {r.x, r.y, r.w, h}, form, true, panelName);
        m_scene.back().fontSize = size;
        m_scene.back().align = align;
        return h;
    };
    const WidgetSet& own = form.Widgets();
    if (Widget* w = shown(own, "txt_amount")) y += text(w, {x0, y, width, 0}, {34, 30}, 100, {}) + 10;

    Widget* buy = shown(own, "btn_BuyLayerBase");
    Widget* warning = shown(own, "txt_warning");
    if (buy != nullptr || warning != nullptr) {
        const float bw = buy != nullptr ? 400.0f : 0.0f;
        float rowH = 0;
        if (buy != nullptr) {
            rowH = std::max(130.0f, TextHeight(static_cast<Button*>(buy)->Label(), bw - 24, 36) + 28);
        }
        if (warning != nullptr) {
            const float wx = buy != nullptr ? x0 + bw + kGap : x0;
            const float ww = x0 + width - wx;
            rowH = std::max(rowH, text(warning, {wx, y, ww, rowH}, {30, 26}, 200, {},
                                       buy != nullptr ? std::optional(TextAlignment::Left) : std::nullopt));
        }
        if (buy != nullptr) {
            Push(buy, {x0, y, bw, rowH}, form, true, {});
            m_scene.back().fontSize = 36;
        }
        y += rowH + kGap;
    }
    if (Widget* w = shown(own, "txt_microtabs")) y += text(w, {x0, y, width, 0}, {32, 28, 24}, 300, {}) + 6;
    Widget* tips = shown(own, "txt_tips");
    Widget* count = shown(own, "txt_count");
    if (tips != nullptr && count != nullptr) {
        const float half = (width - kGap) * 0.5f;
        const float h1 = TextHeight(*static_cast<Text*>(tips), half, 30) + 8;
        const float h2 = TextHeight(*static_cast<Text*>(count), half, 30) + 8;
        const float h = std::max(h1, h2);
        text(tips, {x0, y, half, h}, {30, 26}, 120, {});
        text(count, {x0 + half + kGap, y, half, h}, {30, 26}, 120, {});
        y += h + 10;
    } else if (Widget* one = tips != nullptr ? tips : count) {
        y += text(one, {x0, y, width, 0}, {30, 26}, 120, {}) + 10;
    }
    // The tabs share one row at the width of four, centred.
    std::vector<Widget*> tabs;
    for (const char* name : {"btn_ShowUpgrade", "btn_ShowBuyAbles", "btn_ShowMielston", "btn_ShowChalles"}) {
        if (Widget* w = shown(own, name)) tabs.push_back(w);
    }
    if (!tabs.empty()) {
        const float tabW = (width - 3 * kGap) / 4;
        const auto n = static_cast<float>(tabs.size());
        float x = x0 + (width - (n * tabW + (n - 1) * kGap)) * 0.5f;
        for (Widget* w : tabs) {
            Push(w, {x, y, tabW, 96}, form, true, {});
            m_scene.back().fontSize = 34;
            x += tabW + kGap;
        }
        y += 96 + kGap;
    }
    // A hosted panel (the bank) on its own card above the entries.
    for (const auto& hosted : form.Panels()) {
        if (!hosted->Visible()) continue;
        const WidgetSet& set = hosted->Widgets();
        const std::string& name = hosted->Name();
        const std::size_t cardAt = m_scene.size();
        Placed card;
        card.form = &form;
        card.popup = true;
        card.key = kNoKey + 1;
        m_scene.push_back(card);
        const float ix = x0 + 20;
        const float iw = width - 40;
        float by = y + 16;
        std::vector<Widget*> amounts;
        for (const char* n : {"txt_points", "txt_best", "txt_total"}) {
            if (Widget* w = shown(set, n)) amounts.push_back(w);
        }
        if (!amounts.empty()) {
            const auto n = static_cast<float>(amounts.size());
            const float cw = (iw - (n - 1) * kGap) / n;
            float x = ix;
            float h = 0;
            for (Widget* w : amounts) {
                h = std::max(h, text(w, {x, by, cw, 0}, {34, 30}, 80, name));
                x += cw + kGap;
            }
            by += h + 6;
        }
        if (Widget* w = shown(set, "txt_mainDisplay")) by += text(w, {ix, by, iw, 0}, {30, 26}, 200, name) + 6;
        if (Widget* w = shown(set, "txt_cost")) by += text(w, {ix, by, iw, 0}, {34, 30}, 80, name) + 8;
        std::vector<Widget*> buttons;
        std::vector<Widget*> others;
        for (Widget* w : set.All()) {
            if (!w->Visible() || ScreenPlaced(*w)) continue;
            if (w->Kind() == WidgetKind::Button) {
                buttons.push_back(w);
            } else if (w->Kind() != WidgetKind::Text) {
                others.push_back(w);
            }
        }
        for (Widget* w : others) {
            Push(w, {ix, by, iw, AutoHeight(*w, iw)}, form, true, name);
            by += AutoHeight(*w, iw) + 6;
        }
        if (!buttons.empty()) {
            const auto n = static_cast<float>(buttons.size());
            const float cw = (iw - (n - 1) * kGap) / n;
            float x = ix;
            for (Widget* w : buttons) {
                Push(w, {x, by, cw, 100}, form, true, name);
                m_scene.back().fontSize = 36;
                x += cw + kGap;
            }
            by += 100;
        }
        m_scene[cardAt].rect = {x0, y, width, by + 16 - y};
        y = by + 16 + kGap;
    }
    if (Widget* w = shown(own, "list_items")) {
        const float top = std::min(y, bottom - 400);
        PlaceList(form, {}, static_cast<ListContainer&>(*w), {x0, top, width, bottom - top}, true);
    }
}

float Renderer::ClampUiScale(float value) {
    if (!std::isfinite(value)) return 1.0f;
    return std::clamp(value, kMinUiScale, kMaxUiScale);
}

void Renderer::BuildScene() {
    m_scene.clear();
    m_focusables.clear();
    // Read each time, so the settings slider shows at once.
    m_uiScale = ClampUiScale(SettingsStore::Instance().GetFloat(kUiScaleKey, 1.0f));
    m_textScale = m_uiScale;
    m_drawer = {};
    if (!UIFormManager::Exists()) return;
    for (UIFormLogic* form : UIFormManager::Instance().OpenForms()) {
        if (form->FormId() == UIFormId::GameUI) {
            PlaceMain(*form);
        } else if (form->FormId() == UIFormId::SelectUI) {
            PlaceSelect(*form);
        } else if (form->FormId() == UIFormId::NodeLayerUI) {
            PlaceLayerPanel(*form);
        } else if (form->FormId() == UIFormId::QianDaoUI) {
            PlaceSignIn(*form);
        } else if (form->FormId() == UIFormId::StatsUI) {
            PlaceStats(*form);
        } else {
            PlacePopup(*form);
        }
    }
}

// --- drawing ---------------------------------------------------------------------------------

void Renderer::DrawText(ImDrawList* dl, const CanvasAdaptive& fit, const Text& text, Rect rect,
                        const UIFormLogic* form, const std::string& name, float alphaScale) {
    if (m_font == nullptr || text.GetText().empty()) return;
    const float scale = fit.Scale();
    const float px = OneWordSize(text.GetText(), rect.w * scale, static_cast<float>(text.FontSize()) * scale * m_textScale);
    const float k = px / m_font->FontSize;
    const auto advance = [&](char32_t c) { return m_font->GetCharAdvance(static_cast<ImWchar>(c)) * k; };
    const auto lines = text.Alignment() == TextAlignment::Center
                           ? LayoutTextBalanced(text.GetText(), text.Color(), rect.w * scale, advance)
                           : LayoutText(text.GetText(), text.Color(), rect.w * scale, advance);
    // The characters drawn that the font lacks (counted here, not while measuring: a balanced
    // caption is measured more than once).
    int missing = 0;
    for (const auto& line : lines) {
        for (const auto& run : line.runs) {
            char32_t c = 0;
            for (std::size_t i = 0; i < run.utf8.size();) {
                if (utf8::Next(run.utf8, i, c) && m_font->FindGlyphNoFallback(static_cast<ImWchar>(c)) == nullptr) {
                    ++missing;
                }
            }
        }
    }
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
            dl->AddText(m_font, px, ImVec2(x + run.x + shadow, y + shadow),
                        IM_COL32(0, 0, 0, static_cast<int>(140 * alphaScale * run.color.a / 255.0f)), b, e);
            dl->AddText(m_font, px, ImVec2(x + run.x, y), Col(run.color == Rgba::Red() ? kSoftRed : run.color, alphaScale),
                        b, e);
        }
        y += lineHeight;
    }
    DrawnText drawn;
    drawn.form = form ? form->ClassName() : std::string();
    drawn.widget = name;
    drawn.text = PlainText(text.GetText());
    drawn.missingGlyphs = missing;
    if (m_drawing != nullptr && m_drawing->form == form) {
        drawn.panel = m_drawing->panel;
        drawn.key = m_drawing->key;
    }
    drawn.rect = rect;
    // The glyphs' own height on the last line: a line's spacing may reach past a snug box.
    const float needed = lineHeight * static_cast<float>(lines.size() - 1) + px;
    drawn.overflows = needed > (rect.h + 2.0f) * scale;
    m_texts.push_back(std::move(drawn));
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

void Renderer::DrawBackdrop(ImDrawList* dl, const CanvasAdaptive& fit, const Placed& p, Rgba tint) {
    const float s = fit.Scale();
    const UIVec2 a = fit.ToScreen({p.rect.x, p.rect.y});
    const UIVec2 b = fit.ToScreen({p.rect.x + p.rect.w, p.rect.y + p.rect.h});
    const auto card = [&](Rgba fill, Rgba edge, float thickness) {
        dl->AddRectFilled(ImVec2(a.x, a.y), ImVec2(b.x, b.y), Col(fill), kRadius * s);
        dl->AddRect(ImVec2(a.x, a.y), ImVec2(b.x, b.y), Col(edge), kRadius * s, 0, thickness);
    };
    if (tint == Rgba::Green()) {
        card(kCardAfford, kCardAffordEdge, 3.0f);
    } else if (tint == Rgba::Black()) {
        card(kCardLocked, {90, 100, 110, 255}, 1.5f);
    } else if (tint == Rgba::Yellow()) {
        card(kCardRunning, kCardRunningEdge, 3.0f);
    } else if (tint == Rgba::White()) {
        // Untinted with its tap area switched off: the entry is owned. It gets a gold edge and a tick.
        if (p.item == nullptr || !OwnedEntry(*p.item)) return;
        card(kCardOwned, kCardOwnedEdge, 2.5f);
        const float r = kTickRadius * s;
        const ImVec2 c(b.x - r - kTickMargin * s, a.y + r + kTickMargin * s);
        dl->AddCircleFilled(c, r, Col(kCardOwnedEdge));
        const ImVec2 tick[] = {ImVec2(c.x - r * 0.5f, c.y), ImVec2(c.x - r * 0.1f, c.y + r * 0.4f),
                               ImVec2(c.x + r * 0.55f, c.y - r * 0.4f)};
        dl->AddPolyline(tick, 3, Col(kCardOwned), 0, std::max(2.0f, 5.0f * s));
    } else {
        tint.a = static_cast<std::uint8_t>(tint.a * 0.55f);
        dl->AddRectFilled(ImVec2(a.x, a.y), ImVec2(b.x, b.y), Col(tint), kRadius * s);
    }
}

void Renderer::DrawWidget(ImDrawList* dl, const CanvasAdaptive& fit, const Placed& p) {
    m_drawing = &p;
    DrawWidgetOf(dl, fit, p);
    m_drawing = nullptr;
}

void Renderer::DrawWidgetOf(ImDrawList* dl, const CanvasAdaptive& fit, const Placed& p) {
    Widget& w = *p.widget;
    const Rect& r = p.rect;
    const float s = fit.Scale();
    const UIVec2 a = fit.ToScreen({r.x, r.y});
    const UIVec2 b = fit.ToScreen({r.x + r.w, r.y + r.h});
    const bool inList = p.key != kNoKey;
    // A copy of a label at the size the layout chose for it.
    const auto sized = [&](Text& shown, const Text& text) {
        shown.SetText(text.GetText());
        shown.SetColor(text.Color());
        shown.SetAlignment(p.align.value_or(text.Alignment()));
        shown.SetFontSize(p.fontSize > 0 && text.FontSize() == kDefaultFontSize ? p.fontSize : text.FontSize());
    };
    switch (w.Kind()) {
        case WidgetKind::Text: {
            auto& text = static_cast<Text&>(w);
            Text shown(w.Name());
            sized(shown, text);
            if (inList && !p.align && text.Alignment() == TextAlignment::Center) shown.SetAlignment(TextAlignment::Left);
            // Pure red on the dark cards and panels is hard to read: the "cannot afford" red, softened.
            if (text.Color() == Rgba::Red()) shown.SetColor(kSoftRed);
            if (!p.panel.empty() && p.key == kNoKey) {
                // The hosted panels' bare amounts, captioned.
                for (const auto& c : kPanelCaptions) {
                    if (c.widget != w.Name() || (!c.panel.empty() && c.panel != p.panel)) continue;
                    shown.SetText(std::string(c.prefix) + text.GetText() + c.suffix);
                    break;
                }
            }
            if (p.form != nullptr && !text.GetText().empty()) {
                for (const auto& c : kFormCaptions) {
                    if (c.form != p.form->FormId() || c.panel != p.panel || c.widget != w.Name()) continue;
                    shown.SetText(std::string(c.prefix) + text.GetText() + c.suffix);
                    break;
                }
            }
            if (p.form != nullptr && p.form->FormId() == UIFormId::GameUI && p.panel.empty()) {
                // The main screen's counters wear their icons and units.
                for (const auto& d : kDecorations) {
                    if (d.widget != w.Name()) continue;
                    if (d.icon != nullptr) {
                        Image icon("icon", d.icon);
                        DrawImage(dl, fit, icon, {r.x - 80, r.y + (r.h - 70) * 0.5f, 70, 70}, p.form);
                        shown.SetAlignment(TextAlignment::Left);
                    }
                    shown.SetText(std::string(d.prefix ? d.prefix : "") + text.GetText() + (d.suffix ? d.suffix : ""));
                }
            }
            m_textScale = FitScale(shown, r.w, r.h, 0);
            DrawText(dl, fit, shown, r, p.form, w.Name());
            m_textScale = m_uiScale;
            break;
        }
        case WidgetKind::Image: {
            auto& image = static_cast<Image&>(w);
            if (p.overlay) {
                DrawStamp(dl, fit, r);
                break;
            }
            if (inList && image.Sprite().empty()) {
                DrawBackdrop(dl, fit, p, image.Tint());
                break;
            }
            if (EmptySlot(image)) {
                DrawEmptySlot(dl, fit, image, r);
                break;
            }
            DrawImage(dl, fit, image, r, p.form);
            break;
        }
        case WidgetKind::Button: {
            auto& button = static_cast<Button&>(w);
            const bool live = button.Interactable();
            if (!Bare(button)) {
                Rgba body = !live ? kButtonDisabled : (button.Color() == Rgba::White() ? kButtonBody : button.Color());
                // Declining the ad box is the quiet answer beside the loud one.
                if (live && p.form != nullptr && p.form->FormId() == UIFormId::AdBoxUI && IsCloseButton(button)) {
                    body = kButtonQuiet;
                }
                // A layer panel's tabs: the page shown (its title names the tab's label) stands out.
                if (live && p.form != nullptr && p.form->FormId() == UIFormId::NodeLayerUI &&
                    w.Name().rfind("btn_Show", 0) == 0) {
                    const Text* page = p.form->Widgets().Find<Text>("txt_pageTitle");
                    const std::string mark = "【" + PlainText(button.GetText()) + "】";
                    body = page != nullptr && page->GetText().find(mark) != std::string::npos ? kTabActive : kTabIdle;
                }
                if (live) {
                    dl->AddRectFilled(ImVec2(a.x, a.y + 4 * s), ImVec2(b.x, b.y + 4 * s), Col(Darker(body, 0.5f)),
                                      kRadius * s);
                }
                dl->AddRectFilled(ImVec2(a.x, a.y), ImVec2(b.x, b.y), Col(body), kRadius * s);
                dl->AddRect(ImVec2(a.x, a.y), ImVec2(b.x, b.y), IM_COL32(255, 255, 255, live ? 110 : 40), kRadius * s, 0,
                            2.0f);
                Text label(w.Name());
                sized(label, button.Label());
                if (label.GetText().empty() && IsCloseButton(button)) label.SetText("关闭");
                // A disabled button's label turns grey, its colour tags too.
                if (!live) {
                    label.SetText(PlainText(label.GetText()));
                    label.SetColor(kDisabledLabel);
                }
                const Rect inner{r.x + 8, r.y, r.w - 16, r.h};
                m_textScale = FitScale(label, inner.w, inner.h, 0);
                DrawText(dl, fit, label, inner, p.form, w.Name());
                m_textScale = m_uiScale;
            }
            if (p.form != nullptr && p.form->FormId() == UIFormId::GameUI && p.panel.empty()) {
                for (const auto& caption : kCaptions) {
                    if (caption.widget != w.Name()) continue;
                    Text label(std::string(caption.widget), caption.text);
                    label.SetFontSize(32);
                    label.SetColor(kCaption);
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
            // The knob stays inside the slider's box at either end.
            const float knob = (b.y - a.y) * kSliderKnob;
            const float knobX = a.x + (SliderKnobX(r, t) - r.x) * s;
            dl->AddRectFilled(ImVec2(a.x, cy - th), ImVec2(b.x, cy + th), Col(kTrack), th);
            dl->AddRectFilled(ImVec2(a.x, cy - th), ImVec2(knobX, cy + th), Col(body), th);
            dl->AddCircleFilled(ImVec2(knobX, cy), knob, IM_COL32(240, 240, 240, 255));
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
            Text label(w.Name());
            sized(label, toggle.Label());
            label.SetAlignment(TextAlignment::Left);
            DrawText(dl, fit, label, {labelX, r.y, r.x + r.w - labelX, r.h}, p.form, w.Name());
            break;
        }
        case WidgetKind::List: {
            // A well behind the entries and, when they do not all fit, a scroll bar.
            dl->AddRectFilled(ImVec2(a.x, a.y), ImVec2(b.x, b.y), Col(kWell), kRadius * s);
            const auto found = m_scroll.find(p.list);
            if (found != m_scroll.end() && found->second.max > 0) {
                const float view = r.h;
                const float content = view + found->second.max;
                const float barH = std::max(60.0f, view * view / content);
                const float barY = r.y + (view - barH) * (found->second.offset / found->second.max);
                const UIVec2 t0 = fit.ToScreen({r.x + r.w - 14, barY});
                const UIVec2 t1 = fit.ToScreen({r.x + r.w - 4, barY + barH});
                dl->AddRectFilled(ImVec2(t0.x, t0.y), ImVec2(t1.x, t1.y), IM_COL32(200, 220, 210, 150), 5 * s);
            }
            break;
        }
        case WidgetKind::Chart: DrawChart(dl, fit, static_cast<const Chart&>(w), r, p.form); break;
    }
}

void Renderer::DrawStamp(ImDrawList* dl, const CanvasAdaptive& fit, Rect r) {
    // A claimed day: the card dims and a round green tick sits over it.
    const float s = fit.Scale();
    const UIVec2 a = fit.ToScreen({r.x, r.y});
    const UIVec2 b = fit.ToScreen({r.x + r.w, r.y + r.h});
    dl->AddRectFilled(ImVec2(a.x, a.y), ImVec2(b.x, b.y), IM_COL32(0, 0, 0, 110), kRadius * s);
    const float radius = std::min(r.w, r.h) * 0.24f * s;
    const ImVec2 c((a.x + b.x) * 0.5f, a.y + (b.y - a.y) * 0.47f);
    dl->AddCircleFilled(c, radius, IM_COL32(70, 190, 110, 235));
    dl->AddCircle(c, radius, IM_COL32(230, 255, 235, 255), 0, std::max(2.0f, 4.0f * s));
    const ImVec2 tick[] = {ImVec2(c.x - radius * 0.5f, c.y), ImVec2(c.x - radius * 0.12f, c.y + radius * 0.4f),
                           ImVec2(c.x + radius * 0.55f, c.y - radius * 0.38f)};
    dl->AddPolyline(tick, 3, IM_COL32(255, 255, 255, 255), 0, std::max(3.0f, 10.0f * s));
}

void Renderer::DrawEmptySlot(ImDrawList* dl, const CanvasAdaptive& fit, const Image& image, Rect r) {
    const float s = fit.Scale();
    const UIVec2 a = fit.ToScreen({r.x, r.y});
    const UIVec2 b = fit.ToScreen({r.x + r.w, r.y + r.h});
    const float side = std::min(b.x - a.x, b.y - a.y);
    const ImVec2 c((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f);
    if (IsStar(image)) {
        // An unearned star: its outline.
        ImVec2 points[10];
        for (int i = 0; i < 10; ++i) {
            const float angle = -1.5707963f + static_cast<float>(i) * 0.62831853f;
            const float radius = (i % 2 == 0 ? 0.42f : 0.18f) * side;
            points[i] = ImVec2(c.x + std::cos(angle) * radius, c.y + std::sin(angle) * radius);
        }
        const Rgba tint = image.Tint() == Rgba::White() ? Rgba{150, 160, 170, 255} : image.Tint();
        dl->AddPolyline(points, 10, Col(tint), ImDrawFlags_Closed, std::max(2.0f, 4.0f * s));
        return;
    }
    // An icon not given yet: an empty frame where it will go.
    const ImVec2 p0(c.x - side * 0.5f, c.y - side * 0.5f);
    const ImVec2 p1(c.x + side * 0.5f, c.y + side * 0.5f);
    dl->AddRectFilled(p0, p1, Col(kWell), side * 0.12f);
    dl->AddRect(p0, p1, IM_COL32(255, 255, 255, 70), side * 0.12f, 0, 2.0f);
}

void Renderer::DrawChart(ImDrawList* dl, const CanvasAdaptive& fit, const Chart& chart, Rect rect,
                         const UIFormLogic* form) {
    const float s = fit.Scale();
    const auto at = [&](float x, float y) {
        const UIVec2 p = fit.ToScreen({x, y});
        return ImVec2(p.x, p.y);
    };
    dl->AddRectFilled(at(rect.x, rect.y), at(rect.x + rect.w, rect.y + rect.h), Col(kWell), kRadius * s);
    const auto label = [&](const std::string& text, Rect box, int size, TextAlignment align, Rgba colour,
                           const std::string& role) {
        Text t(role, text);
        t.SetFontSize(size);
        t.SetAlignment(align);
        t.SetColor(colour);
        DrawText(dl, fit, t, box, form, chart.Name() + ":" + role);
    };

    // The labels are drawn at the UI scale: they are measured, and their boxes made, at that size.
    const float k = m_textScale;
    const auto textWidth = [&](const std::string& text, float size) {
        return m_font != nullptr ? m_font->CalcTextSizeA(size * k, FLT_MAX, 0.0f, text.c_str()).x
                                 : size * k * static_cast<float>(text.size());
    };
    const auto boxHeight = [&](float base) { return base * std::max(1.0f, k); };

    // The legend along the top: a swatch and the series' name, wrapping to a second row if need be.
    const float legendH = boxHeight(50.0f);
    float lx = rect.x + 24;
    float ly = rect.y + 12;
    for (const ChartSeries& series : chart.Series()) {
        const float textW = textWidth(series.name, 30.0f) + 8.0f;
        const float entryW = 44 + textW + 28;
        if (lx + entryW > rect.x + rect.w - 16 && lx > rect.x + 24) {
            lx = rect.x + 24;
            ly += legendH;
        }
        const float swatchY = ly + legendH * 0.5f;
        dl->AddRectFilled(at(lx, swatchY - 8), at(lx + 34, swatchY + 8), Col(series.color), 4 * s);
        label(series.name, {lx + 44, ly, textW, legendH}, 30, TextAlignment::Left, {230, 236, 232, 255},
              "legend:" + series.name);
        lx += entryW;
    }
    const float top = ly + legendH + 10;

    auto [y0, y1] = chart.YRange();
    auto [x0, x1] = chart.XRange();
    // Whole powers of ten bound the scale, a few of them labelled.
    double lo = std::floor(y0);
    double hi = std::ceil(y1);
    if (hi - lo < 1.0) hi = lo + 1.0;
    const double yStep = std::max(1.0, std::ceil((hi - lo) / 5.0));
    hi = lo + yStep * std::ceil((hi - lo) / yStep);
    // A single moment (the first sample) stands at the right edge, where the newest always is,
    // of a span of ten units, not in the middle of one reaching into the future.
    if (x1 - x0 <= 0.0) x0 = x1 - 10.0;
    // The y labels ("10" with its exponent raised and smaller) set the plot's left edge.
    const float baseW = textWidth("10", 30.0f) + 6.0f;
    float widestPower = 0;
    for (double e = lo; e <= hi + 1e-9; e += yStep) {
        widestPower = std::max(widestPower, textWidth(fmt::format("{}", static_cast<long long>(e)), 22.0f) + 4.0f);
    }
    const float left = std::max(130.0f, 10.0f + baseW + widestPower + 12.0f + 8.0f);
    const float baseH = boxHeight(48.0f);
    const float expH = boxHeight(34.0f);
    // The plot: y labels at the left (the top one's exponent clear of the legend), x labels and the
    // axis caption under it.
    const float plotTop = top + std::max(14.0f, baseH * 0.5f + expH * 0.4f - 24.0f);
    const float below = 110.0f * std::max(1.0f, k);
    const Rect plot{rect.x + left, plotTop, rect.w - left - 30, rect.y + rect.h - below - plotTop};
    if (plot.w < 40 || plot.h < 40) return;
    const auto px = [&](double x) { return plot.x + static_cast<float>((x - x0) / (x1 - x0)) * plot.w; };
    const auto py = [&](double y) { return plot.y + plot.h - static_cast<float>((y - lo) / (hi - lo)) * plot.h; };

    for (double e = lo; e <= hi + 1e-9; e += yStep) {
        const float y = py(e);
        dl->AddLine(at(plot.x, y), at(plot.x + plot.w, y), IM_COL32(255, 255, 255, 35), 1.5f);
        const std::string power = fmt::format("{}", static_cast<long long>(e));
        const float expW = textWidth(power, 22.0f) + 4.0f;
        label("10", {plot.x - baseW - expW - 12, y - baseH * 0.5f, baseW, baseH}, 30, TextAlignment::Right, kAxisText,
              "y:" + power);
        label(power, {plot.x - expW - 12, y - baseH * 0.5f - expH * 0.4f, expW, expH}, 22, TextAlignment::Left,
              kAxisText, "yexp:" + power);
    }
    // x ticks at round steps (1, 2 or 5 times a power of ten), in the chart's own unit.
    double xStep = std::pow(10.0, std::floor(std::log10((x1 - x0) / 4.0)));
    for (const double m : {2.0, 5.0, 10.0}) {
        if ((x1 - x0) / xStep <= 6.0) break;
        xStep = std::pow(10.0, std::floor(std::log10((x1 - x0) / 4.0))) * m;
    }
    const float tickH = boxHeight(44.0f);
    for (double x = std::ceil(x0 / xStep) * xStep; x <= x1 + xStep * 1e-6; x += xStep) {
        const float sx = px(x);
        dl->AddLine(at(sx, plot.y), at(sx, plot.y + plot.h), IM_COL32(255, 255, 255, 25), 1.0f);
        const std::string tick = AxisTickText(x, xStep);
        const float tickW = std::max(140.0f, textWidth(tick, 26.0f) + 8.0f);
        label(tick, {sx - tickW * 0.5f, plot.y + plot.h + 8, tickW, tickH}, 26, TextAlignment::Center, kAxisText,
              "x:" + tick);
    }
    dl->AddLine(at(plot.x, plot.y), at(plot.x, plot.y + plot.h), IM_COL32(220, 230, 225, 180), 2.0f);
    dl->AddLine(at(plot.x, plot.y + plot.h), at(plot.x + plot.w, plot.y + plot.h), IM_COL32(220, 230, 225, 180), 2.0f);
    const float captionY = plot.y + plot.h + 10 + tickH;
    if (!chart.XLabel().empty()) {
        label(chart.XLabel(), {plot.x, captionY, plot.w, tickH}, 28, TextAlignment::Center, kAxisText, "xlabel");
    }
    if (!chart.YLabel().empty()) {
        // Under the y labels, as wide as its text needs.
        const float w = std::max(left - 10.0f, textWidth(chart.YLabel(), 24.0f) + 8.0f);
        label(chart.YLabel(), {rect.x + 10, captionY, w, tickH}, 24, TextAlignment::Center, kAxisText, "ylabel");
    }

    // One line per series, clipped to the plot.
    dl->PushClipRect(at(plot.x, plot.y - 4), at(plot.x + plot.w + 4, plot.y + plot.h + 4), true);
    std::vector<ImVec2> line;
    for (const ChartSeries& series : chart.Series()) {
        line.clear();
        for (const ChartPoint& point : series.points) line.push_back(at(px(point.x), py(point.y)));
        if (line.size() == 1) {
            dl->AddCircleFilled(line.front(), 6 * s, Col(series.color));
        } else if (line.size() > 1) {
            dl->AddPolyline(line.data(), static_cast<int>(line.size()), Col(series.color), 0, std::max(2.0f, 5.0f * s));
        }
    }
    dl->PopClipRect();
}

void Renderer::DrawDrawer(ImDrawList* dl, const CanvasAdaptive& fit) {
    if (m_drawerTabs.empty()) return;
    const float s = fit.Scale();
    const float tabW = (kDrawerTabs.w - kGap * static_cast<float>(m_drawerTabs.size() - 1)) /
                       static_cast<float>(m_drawerTabs.size());
    float x = kDrawerTabs.x;
    for (const std::string& tab : m_drawerTabs) {
        const bool open = tab == m_drawerOpen;
        const UIVec2 a = fit.ToScreen({x, kDrawerTabs.y});
        const UIVec2 b = fit.ToScreen({x + tabW, kDrawerTabs.y + kDrawerTabs.h});
        dl->AddRectFilled(ImVec2(a.x, a.y), ImVec2(b.x, b.y), open ? Col(kDrawerTabOpen) : Col(kDrawerTab),
                          20 * s);
        dl->AddRect(ImVec2(a.x, a.y), ImVec2(b.x, b.y), IM_COL32(255, 255, 255, open ? 140 : 70), 20 * s, 0, 2.0f);
        Text label("tab", std::string(TabLabel(tab)) + (open ? " ▼" : " ▲"));
        label.SetFontSize(34);
        DrawText(dl, fit, label, {x, kDrawerTabs.y, tabW, kDrawerTabs.h}, nullptr, "tab:" + tab);
        x += tabW + kGap;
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

    bool drawerDrawn = false;
    for (const Placed& p : m_scene) {
        if (p.widget == nullptr && p.key == kNoKey) {
            // The next form: the main screen's drawer goes over the main screen, under what follows.
            if (!drawerDrawn && p.form->FormId() != UIFormId::GameUI) {
                DrawDrawer(dl, fit);
                drawerDrawn = true;
            }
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
        if (p.widget != nullptr && !p.widget->Shown()) continue;
        const bool clipped = !p.clip.Empty();
        if (clipped) {
            const UIVec2 a = fit.ToScreen({p.clip.x, p.clip.y});
            const UIVec2 b = fit.ToScreen({p.clip.x + p.clip.w, p.clip.y + p.clip.h});
            dl->PushClipRect(ImVec2(a.x, a.y), ImVec2(b.x, b.y), true);
        }
        if (p.widget == nullptr) {
            // A list entry's card.
            const UIVec2 a = fit.ToScreen({p.rect.x, p.rect.y});
            const UIVec2 b = fit.ToScreen({p.rect.x + p.rect.w, p.rect.y + p.rect.h});
            if (p.style == kCardToday) {
                // Today's reward glows: a warm card with a thick gold edge.
                dl->AddRectFilled(ImVec2(a.x, a.y), ImVec2(b.x, b.y), Col(kCardRunning), kRadius * s);
                dl->AddRect(ImVec2(a.x, a.y), ImVec2(b.x, b.y), Col(kCardRunningEdge), kRadius * s, 0, 4.0f);
            } else if (p.style == kCardClaimed) {
                dl->AddRectFilled(ImVec2(a.x, a.y), ImVec2(b.x, b.y), Col(kCardAfford), kRadius * s);
                dl->AddRect(ImVec2(a.x, a.y), ImVec2(b.x, b.y), Col(kCardAffordEdge, 0.6f), kRadius * s, 0, 2.0f);
            } else {
                dl->AddRectFilled(ImVec2(a.x, a.y), ImVec2(b.x, b.y), Col(kCard), kRadius * s);
                dl->AddRect(ImVec2(a.x, a.y), ImVec2(b.x, b.y), IM_COL32(255, 255, 255, 45), kRadius * s, 0, 1.5f);
            }
        } else {
            DrawWidget(dl, fit, p);
        }
        if (clipped) dl->PopClipRect();
    }
    if (!drawerDrawn) DrawDrawer(dl, fit);
    if (!m_startupProblem.empty()) DrawStartupProblem(dl, fit);
    DecideHint();
    DrawHint(dl, fit);
    DrawFocus(dl, fit);
    if (m_help) DrawHelp(ImGui::GetForegroundDrawList(), fit, width, height);
}

// --- input -----------------------------------------------------------------------------------

Renderer::TopForm Renderer::Top() const {
    // The last form record placed is the form on top.
    TopForm top;
    for (const Placed& p : m_scene) {
        if (p.widget == nullptr && p.key == kNoKey) top = {p.form, p.popup};
    }
    return top;
}

bool Renderer::TopIsPopup() const { return Top().popup; }

const Renderer::Placed* Renderer::HitTest(UIVec2 design) const {
    // A popup on top takes every press, on a widget or not.
    const auto [top, topIsPopup] = Top();
    for (auto it = m_scene.rbegin(); it != m_scene.rend(); ++it) {
        if (it->widget == nullptr) continue;
        if (topIsPopup && it->form != top) continue;
        Widget& w = *it->widget;
        if (!IsControl(w.Kind())) continue;
        if (!w.Shown() || !w.Interactable() || !it->rect.Contains(design)) continue;
        if (!it->clip.Empty() && !it->clip.Contains(design)) continue;
        return &*it;
    }
    return nullptr;
}

const Renderer::Placed* Renderer::ListUnder(UIVec2 design) const {
    const auto [top, topIsPopup] = Top();
    for (auto it = m_scene.rbegin(); it != m_scene.rend(); ++it) {
        if (it->widget == nullptr || it->widget->Kind() != WidgetKind::List) continue;
        if (topIsPopup && it->form != top) continue;
        if (it->widget->Shown() && it->rect.Contains(design)) return &*it;
    }
    return nullptr;
}

bool Renderer::PointerDown(const CanvasAdaptive& fit, float x, float y) {
    BuildScene();
    // The help overlay takes the press that closes it.
    if (m_help) {
        m_help = false;
        return true;
    }
    // Pointing hides the keyboard's ring.
    m_focus.reset();
    m_focusIndex = -1;
    const UIVec2 design = fit.ToDesign({x, y});
    PopNumberComponent::SetPointerPosition(design);
    m_pointer = design;
    m_pending.reset();
    if (!TopIsPopup() && !m_drawerTabs.empty() && kDrawerTabs.Contains(design)) {
        const float tabW = (kDrawerTabs.w - kGap * static_cast<float>(m_drawerTabs.size() - 1)) /
                           static_cast<float>(m_drawerTabs.size());
        const auto i = static_cast<std::size_t>(std::clamp((design.x - kDrawerTabs.x) / (tabW + kGap), 0.0f,
                                                           static_cast<float>(m_drawerTabs.size() - 1)));
        PendingPress press;
        press.drawerTab = m_drawerTabs[i];
        press.rect = {kDrawerTabs.x + static_cast<float>(i) * (tabW + kGap), kDrawerTabs.y, tabW, kDrawerTabs.h};
        m_pending = std::move(press);
        return true;
    }
    const Placed* hit = HitTest(design);
    if (hit != nullptr && hit->form->FormId() == UIFormId::GameUI && hit->widget->Name() == "btn_Attack") NoteAttack();
    if (hit == nullptr || (hit->widget->Kind() == WidgetKind::Button && !hit->list.empty())) {
        // On a list: a drag scrolls it, and a tap on an entry's button presses it on release.
        if (const Placed* list = ListUnder(design)) {
            m_scrollList = list->list;
            m_scrollStartY = design.y;
            m_scrollStartOffset = m_scroll[list->list].offset;
            m_scrollMoved = false;
            if (hit != nullptr) {
                m_pending = PendingPress{hit->form->SerialId(), hit->panel, hit->widget->Name(), hit->key, hit->rect, {}};
            }
            return true;
        }
        if (hit == nullptr) return false;
    }
    Widget& w = *hit->widget;
    switch (w.Kind()) {
        case WidgetKind::Button:
            // The monster is hit at the touch, as fast as the player taps: nothing to take back.
            if (hit->form->FormId() == UIFormId::GameUI && w.Name() == "btn_Attack") {
                return static_cast<Button&>(w).Click();
            }
            [[fallthrough]];
        case WidgetKind::Toggle:
            m_pending = PendingPress{hit->form->SerialId(), hit->panel, w.Name(), hit->key, hit->rect, {}};
            return true;
        case WidgetKind::Slider:
            m_dragForm = hit->form->SerialId();
            m_dragName = w.Name();
            PointerMove(fit, x, y);
            return true;
        default: return false;
    }
}

float Renderer::SliderKnobX(const Rect& r, float t) {
    const float knob = r.h * kSliderKnob;
    return r.x + knob + std::max(0.0f, r.w - 2 * knob) * std::clamp(t, 0.0f, 1.0f);
}

float Renderer::SliderFraction(const Rect& r, float x) {
    const float knob = r.h * kSliderKnob;
    const float travel = r.w - 2 * knob;
    return travel > 0 ? std::clamp((x - r.x - knob) / travel, 0.0f, 1.0f) : 0.0f;
}

void Renderer::PointerMove(const CanvasAdaptive& fit, float x, float y) {
    const UIVec2 design = fit.ToDesign({x, y});
    m_pointer = design;
    if (!m_scrollList.empty()) {
        const float dy = design.y - m_scrollStartY;
        if (std::abs(dy) > kTapSlop) {
            m_scrollMoved = true;
            m_pending.reset();
        }
        if (m_scrollMoved) {
            Scroll& scroll = m_scroll[m_scrollList];
            scroll.offset = std::clamp(m_scrollStartOffset - dy, 0.0f, scroll.max);
        }
        return;
    }
    if (m_dragForm < 0) return;
    BuildScene();
    for (const Placed& p : m_scene) {
        if (p.widget == nullptr || p.form->SerialId() != m_dragForm || p.widget->Name() != m_dragName) continue;
        if (p.widget->Kind() != WidgetKind::Slider) break;
        auto& slider = static_cast<Slider&>(*p.widget);
        const float t = SliderFraction(p.rect, design.x);
        slider.Slide(slider.MinValue() + (slider.MaxValue() - slider.MinValue()) * t);
        return;
    }
    PointerUp();  // its form has gone
}

void Renderer::PointerUp() {
    // Released off the control the press began on (beyond a finger's slop): nothing is pressed.
    const auto over = [this](const Rect& r) {
        return Rect{r.x - kTapSlop, r.y - kTapSlop, r.w + 2 * kTapSlop, r.h + 2 * kTapSlop}.Contains(m_pointer);
    };
    if (m_pending && over(m_pending->rect)) {
        const PendingPress press = *m_pending;
        m_pending.reset();
        // The screen may have changed since the press: a popup that came up meanwhile takes the
        // release, as it takes every press.
        BuildScene();
        const auto [top, topIsPopup] = Top();
        const bool covered = m_help ||
                             (topIsPopup && (!press.drawerTab.empty() || top == nullptr || top->SerialId() != press.form));
        if (covered) {
            // nothing is pressed
        } else if (!press.drawerTab.empty()) {
            ToggleDrawer(press.drawerTab);
        } else {
            // The control, found again.
            for (const Placed& p : m_scene) {
                if (p.widget == nullptr || p.form->SerialId() != press.form || p.panel != press.panel ||
                    p.key != press.key || p.widget->Name() != press.widget) {
                    continue;
                }
                if (p.widget->Kind() == WidgetKind::Button) {
                    static_cast<Button*>(p.widget)->Click();
                } else if (p.widget->Kind() == WidgetKind::Toggle) {
                    auto& toggle = static_cast<Toggle&>(*p.widget);
                    toggle.Switch(!toggle.On());
                }
                break;
            }
        }
    }
    m_pending.reset();
    m_scrollList.clear();
    m_scrollMoved = false;
    m_dragForm = -1;
    m_dragName.clear();
}

bool Renderer::ScrollByKeys(float step) {
    // The list holding the focus; else the last list drawn on the top form (a popup's list, or the
    // open drawer's over the main screen): a keyboard player reaches entries Tab skips (owned or
    // too dear ones) this way.
    std::string list;
    if (const Focusable* f = CurrentFocus(); f != nullptr) list = f->list;
    if (list.empty()) {
        const auto [top, topIsPopup] = Top();
        for (auto it = m_scene.rbegin(); it != m_scene.rend() && list.empty(); ++it) {
            if (it->widget == nullptr || it->widget->Kind() != WidgetKind::List || !it->widget->Shown()) continue;
            if (topIsPopup && it->form != top) continue;
            list = it->list;
        }
    }
    if (list.empty()) return false;
    Scroll& scroll = m_scroll[list];
    scroll.offset = std::clamp(scroll.offset + step, 0.0f, scroll.max);
    return true;
}

bool Renderer::Wheel(const CanvasAdaptive& fit, float x, float y, float notches) {
    if (m_help) return true;  // the overlay is modal: nothing under it scrolls
    BuildScene();
    const Placed* list = ListUnder(fit.ToDesign({x, y}));
    if (list == nullptr) return false;
    Scroll& scroll = m_scroll[list->list];
    scroll.offset = std::clamp(scroll.offset - notches * kWheelStep, 0.0f, scroll.max);
    return true;
}

bool Renderer::PressAttack() {
    // Under a popup the monster cannot be tapped, so the key does not attack either.
    if (TopIsPopup()) return false;
    GameUIForm* main = GameApp::MainScreen();
    if (main == nullptr) return false;
    Button* attack = main->Widgets().Find<Button>("btn_Attack");
    if (attack == nullptr || !attack->Shown() || !attack->Interactable()) return false;
    // A key has no touch point: the floating number rises from the monster, not from wherever
    // the mouse was last.
    BuildScene();
    for (const Placed& p : m_scene) {
        if (p.widget != attack) continue;
        PopNumberComponent::SetPointerPosition({p.rect.x + p.rect.w / 2.0f, p.rect.y + p.rect.h / 2.0f});
        break;
    }
    NoteAttack();
    return attack->Click();
}

bool Renderer::PressClose() {
    if (!UIFormManager::Exists()) return false;
    const auto forms = UIFormManager::Instance().OpenForms();
    if (forms.empty()) return false;
    UIFormLogic* top = forms.back();
    // The main screen and the layer selector stay whatever their widgets are called; the drawer
    // folds away.
    if (FullScreen(*top)) {
        const bool folded = !m_drawerOpen.empty();
        m_drawerOpen.clear();
        return folded;
    }
    for (Widget* w : top->Widgets().All()) {
        if (IsCloseButton(*w) && w->Shown()) return static_cast<Button*>(w)->Click();
    }
    // A notice (a dialog with nothing to agree to) is closed by its one button.
    if (top->FormId() == UIFormId::DialogForm) {
        if (auto* ok = top->Widgets().Find<Button>("btn_Confirm"); ok != nullptr && ok->Shown()) return ok->Click();
    }
    return false;
}

// --- keyboard, first-start hint, help ------------------------------------------------------------

std::vector<const Renderer::Focusable*> Renderer::FocusCandidates() const {
    // A popup on top has the keys to itself; otherwise the main screen, the selector and the drawer.
    const auto [top, popup] = Top();
    std::vector<const Focusable*> out;
    for (const Focusable& f : m_focusables) {
        if (popup ? f.form != top : !FullScreen(*f.form)) continue;
        if (f.widget != nullptr && (!f.widget->Shown() || !f.widget->Interactable())) continue;
        out.push_back(&f);
    }
    // The main screen's controls are placed by name, not in reading order: Tab goes row by row.
    if (!popup) {
        std::stable_sort(out.begin(), out.end(), [](const Focusable* a, const Focusable* b) {
            const auto row = [](const Focusable* f) { return std::floor(f->rect.y / 60.0f); };
            return row(a) != row(b) ? row(a) < row(b) : a->rect.x < b->rect.x;
        });
    }
    return out;
}

const Renderer::Focusable* Renderer::CurrentFocus() const {
    if (!m_focus) return nullptr;
    for (const Focusable* f : FocusCandidates()) {
        if (f->id == *m_focus) return f;
    }
    return nullptr;
}

void Renderer::MoveFocus(int step) {
    const auto candidates = FocusCandidates();
    if (candidates.empty()) {
        m_focus.reset();
        return;
    }
    const auto n = static_cast<std::ptrdiff_t>(candidates.size());
    std::ptrdiff_t at = -1;
    for (std::ptrdiff_t i = 0; i < n; ++i) {
        if (m_focus && candidates[static_cast<std::size_t>(i)]->id == *m_focus) at = i;
    }
    std::ptrdiff_t next = at < 0 ? (step > 0 ? 0 : n - 1) : ((at + step) % n + n) % n;
    if (at < 0 && m_focusIndex >= 0 && candidates[static_cast<std::size_t>(std::min(m_focusIndex, n - 1))]->form == m_focusIndexForm) {
        // The focused control has gone: the one now in its place is the next, the one before it
        // the previous.
        next = step > 0 ? (m_focusIndex >= n ? 0 : m_focusIndex) : ((std::min(m_focusIndex, n) - 1) % n + n) % n;
    }
    const Focusable& f = *candidates[static_cast<std::size_t>(next)];
    m_focus = f.id;
    m_focusIndex = next;
    m_focusIndexForm = f.form;
    // Scroll its list so the focused entry shows whole.
    if (!f.list.empty() && !f.clip.Empty()) {
        Scroll& scroll = m_scroll[f.list];
        const float margin = 14.0f;
        if (f.rect.y < f.clip.y) {
            scroll.offset -= f.clip.y - f.rect.y + margin;
        } else if (f.rect.y + f.rect.h > f.clip.y + f.clip.h) {
            scroll.offset += f.rect.y + f.rect.h - (f.clip.y + f.clip.h) + margin;
        }
        scroll.offset = std::clamp(scroll.offset, 0.0f, scroll.max);
    }
}

void Renderer::ToggleDrawer(const std::string& tab) { m_drawerOpen = m_drawerOpen == tab ? std::string() : tab; }

bool Renderer::Activate(const Focusable& f) {
    if (f.widget == nullptr) {
        ToggleDrawer(f.id.widget.substr(4));
        return true;
    }
    if (f.form->FormId() == UIFormId::GameUI && f.widget->Name() == "btn_Attack") NoteAttack();
    switch (f.widget->Kind()) {
        case WidgetKind::Button: return static_cast<Button*>(f.widget)->Click();
        case WidgetKind::Toggle: {
            auto& toggle = static_cast<Toggle&>(*f.widget);
            return toggle.Switch(!toggle.On());
        }
        default: return false;
    }
}

bool Renderer::StepLayerTab(int step) {
    if (!UIFormManager::Exists()) return false;
    const auto forms = UIFormManager::Instance().OpenForms();
    if (forms.empty() || forms.back()->FormId() != UIFormId::NodeLayerUI) return false;
    const UIFormLogic& panel = *forms.back();
    std::vector<Button*> tabs;
    int current = -1;
    const Text* page = panel.Widgets().Find<Text>("txt_pageTitle");
    for (const char* name : {"btn_ShowUpgrade", "btn_ShowBuyAbles", "btn_ShowMielston", "btn_ShowChalles"}) {
        auto* tab = panel.Widgets().Find<Button>(name);
        if (tab == nullptr || !tab->Shown() || !tab->Interactable()) continue;
        // The page shown names its tab's label, as the tab's highlight reads it.
        if (page != nullptr && page->GetText().find("【" + PlainText(tab->GetText()) + "】") != std::string::npos) {
            current = static_cast<int>(tabs.size());
        }
        tabs.push_back(tab);
    }
    if (tabs.size() < 2) return false;
    const int n = static_cast<int>(tabs.size());
    const int next = current < 0 ? (step > 0 ? 0 : n - 1) : ((current + step) % n + n) % n;
    return tabs[static_cast<std::size_t>(next)]->Click();
}

bool Renderer::KeyDown(Key key) {
    BuildScene();
    if (m_help) {
        // The overlay is modal: only its own keys close it.
        if (key == Key::Help || key == Key::Escape) m_help = false;
        return true;
    }
    const Focusable* focus = CurrentFocus();
    if (focus == nullptr) m_focus.reset();
    const bool fullScreen = !TopIsPopup();
    switch (key) {
        case Key::Help: m_help = true; return true;
        case Key::Tab: MoveFocus(1); return true;
        case Key::BackTab: MoveFocus(-1); return true;
        case Key::Activate: return focus != nullptr && Activate(*focus);
        case Key::Space: return focus != nullptr ? Activate(*focus) : PressAttack();
        case Key::Escape: return PressClose();
        case Key::Up: return ScrollByKeys(-kWheelStep);
        case Key::Down: return ScrollByKeys(kWheelStep);
        case Key::PageUp: return ScrollByKeys(-kPageStep);
        case Key::PageDown: return ScrollByKeys(kPageStep);
        case Key::Home: return ScrollByKeys(-std::numeric_limits<float>::infinity());
        case Key::End: return ScrollByKeys(std::numeric_limits<float>::infinity());
        case Key::Left:
        case Key::Right: {
            const int step = key == Key::Right ? 1 : -1;
            if (focus != nullptr && focus->widget != nullptr && focus->widget->Kind() == WidgetKind::Slider) {
                auto& slider = static_cast<Slider&>(*focus->widget);
                const float range = slider.MaxValue() - slider.MinValue();
                return slider.Slide(std::clamp(slider.Value() + static_cast<float>(step) * range * 0.05f,
                                               slider.MinValue(), slider.MaxValue()));
            }
            return StepLayerTab(step);
        }
        case Key::Group1:
        case Key::Group2:
        case Key::Group3:
        case Key::Group4: {
            if (!fullScreen || !UIFormManager::Exists()) return false;
            const int group = 1 + static_cast<int>(key) - static_cast<int>(Key::Group1);
            for (UIFormLogic* form : UIFormManager::Instance().OpenForms()) {
                if (form->FormId() != UIFormId::SelectUI) continue;
                auto* button = form->Widgets().Find<Button>("btn_OpenLayerNode" + std::to_string(group));
                return button != nullptr && button->Click();  // Click does nothing while it is hidden
            }
            return false;
        }
        case Key::Stats: {
            GameUIForm* main = GameApp::MainScreen();
            if (!fullScreen || main == nullptr) return false;
            auto* stats = main->Widgets().Find<Button>("btn_OpenStats");
            return stats != nullptr && stats->Click();
        }
    }
    return false;
}

std::optional<Renderer::FocusTarget> Renderer::Focused() const {
    const Focusable* f = CurrentFocus();
    if (f == nullptr) return std::nullopt;
    return FocusTarget{f->form->ClassName() + (f->id.panel.empty() ? "" : "/" + f->id.panel), f->id.widget, f->id.key};
}

void Renderer::NoteAttack() {
    if (m_hint != Hint::Showing) return;
    m_hint = Hint::Off;
    SettingsStore& settings = SettingsStore::Instance();
    settings.SetBool(kHintShownKey, true);
    settings.Save();
}

void Renderer::DecideHint() {
    // Decided once, when the main screen first shows: only a game that has not begun gets the hint.
    if (m_hint != Hint::Undecided || GameApp::MainScreen() == nullptr) return;
    m_hint = Hint::Off;
    if (SettingsStore::Instance().GetBool(kHintShownKey, false)) return;
    const auto* record = DataManagerPool::Instance().GetModel<GlobalMgr>();
    if (record == nullptr) return;
    const GlobalData& data = record->Data();
    const auto zfTotal = BigDouble::TryParse(data.zf_totalPoint);
    if (data.level <= 1 && data.bestLevel <= 1 && zfTotal && *zfTotal == BigDouble::Zero) m_hint = Hint::Showing;
}

void Renderer::DrawHint(ImDrawList* dl, const CanvasAdaptive& fit) {
    if (m_hint != Hint::Showing || TopIsPopup()) return;
    GameUIForm* main = GameApp::MainScreen();
    const Widget* monster = main != nullptr ? main->Widgets().Find("img_monster") : nullptr;
    if (monster == nullptr || !monster->Shown()) return;
    // A speech bubble at the top of the monster, its tail pointing down at it.
    const float s = fit.Scale();
    const Rect bubble{300, 560, 480, 120};
    if (!m_drawer.Empty() && m_drawer.y < bubble.y + bubble.h + 60) return;  // the drawer is up to there
    const UIVec2 a = fit.ToScreen({bubble.x, bubble.y});
    const UIVec2 b = fit.ToScreen({bubble.x + bubble.w, bubble.y + bubble.h});
    const UIVec2 t0 = fit.ToScreen({510, bubble.y + bubble.h - 2});
    const UIVec2 t1 = fit.ToScreen({570, bubble.y + bubble.h - 2});
    const UIVec2 tip = fit.ToScreen({540, bubble.y + bubble.h + 60});
    dl->AddRectFilled(ImVec2(a.x + 6 * s, a.y + 8 * s), ImVec2(b.x + 6 * s, b.y + 8 * s), IM_COL32(0, 0, 0, 90), 40 * s);
    dl->AddTriangleFilled(ImVec2(t0.x, t0.y), ImVec2(t1.x, t1.y), ImVec2(tip.x, tip.y), Col(kBubble));
    dl->AddRectFilled(ImVec2(a.x, a.y), ImVec2(b.x, b.y), Col(kBubble), 40 * s);
    Text text("hint", "点击怪物进行攻击");
    text.SetFontSize(40);
    text.SetColor(kBubbleText);
    DrawText(dl, fit, text, {bubble.x + 10, bubble.y, bubble.w - 20, bubble.h}, main, "hint:first");
}

void Renderer::DrawStartupProblem(ImDrawList* dl, const CanvasAdaptive& fit) {
    const float s = fit.Scale();
    const Rect panel{90, 700, 900, 520};
    const UIVec2 a = fit.ToScreen({panel.x, panel.y});
    const UIVec2 b = fit.ToScreen({panel.x + panel.w, panel.y + panel.h});
    dl->AddRectFilled(ImVec2(a.x, a.y), ImVec2(b.x, b.y), Col(kPanel), 28 * s);
    dl->AddRect(ImVec2(a.x, a.y), ImVec2(b.x, b.y), IM_COL32(140, 200, 160, 160), 28 * s, 0, 3.0f);
    Text text("startup", m_startupProblem);
    text.SetFontSize(40);
    DrawText(dl, fit, text, {panel.x + 40, panel.y + 30, panel.w - 80, panel.h - 60}, nullptr, "startup:problem");
}

void Renderer::DrawFocus(ImDrawList* dl, const CanvasAdaptive& fit) {
    const Focusable* f = CurrentFocus();
    if (f == nullptr) return;
    const float s = fit.Scale();
    const float grow = 8.0f;
    const UIVec2 a = fit.ToScreen({f->rect.x - grow, f->rect.y - grow});
    const UIVec2 b = fit.ToScreen({f->rect.x + f->rect.w + grow, f->rect.y + f->rect.h + grow});
    const bool clipped = !f->clip.Empty();
    if (clipped) {
        const UIVec2 c0 = fit.ToScreen({f->clip.x, f->clip.y});
        const UIVec2 c1 = fit.ToScreen({f->clip.x + f->clip.w, f->clip.y + f->clip.h});
        dl->PushClipRect(ImVec2(c0.x, c0.y), ImVec2(c1.x, c1.y), true);
    }
    // A dark edge under the bright ring keeps it visible on light and dark alike.
    dl->AddRect(ImVec2(a.x, a.y), ImVec2(b.x, b.y), IM_COL32(0, 0, 0, 200), (kRadius + grow) * s, 0,
                std::max(3.0f, 12.0f * s));
    dl->AddRect(ImVec2(a.x, a.y), ImVec2(b.x, b.y), Col(kFocus), (kRadius + grow) * s, 0, std::max(2.0f, 7.0f * s));
    if (clipped) dl->PopClipRect();
}

void Renderer::DrawHelp(ImDrawList* dl, const CanvasAdaptive& fit, int width, int height) {
    struct Row {
        const char* keys;
        const char* what;
    };
    static constexpr Row kRows[] = {
        {"Tab / Shift+Tab", "在按钮之间移动焦点"},
        {"Enter / 空格", "按下焦点所在的按钮"},
        {"空格", "没有焦点时攻击怪物"},
        {"1 2 3 4", "打开对应的境界"},
        {"← / →", "切换层面板的页签"},
        {"↑ ↓ PgUp PgDn Home End", "滚动列表"},
        {"S", "打开统计"},
        {"F1 / ?", "显示或关闭本帮助"},
        {"Esc", "关闭当前窗口"},
    };
    dl->AddRectFilled(ImVec2(0, 0), ImVec2(static_cast<float>(width), static_cast<float>(height)), IM_COL32(0, 0, 0, 170));
    const float s = fit.Scale();
    const float rowH = 96.0f;
    const Rect panel{70, 360, 940, kCloseRow + rowH * static_cast<float>(std::size(kRows)) + 150};
    const UIVec2 a = fit.ToScreen({panel.x, panel.y});
    const UIVec2 b = fit.ToScreen({panel.x + panel.w, panel.y + panel.h});
    dl->AddRectFilled(ImVec2(a.x, a.y), ImVec2(b.x, b.y), Col(kHelpPanel), 28 * s);
    dl->AddRect(ImVec2(a.x, a.y), ImVec2(b.x, b.y), Col(kFocus), 28 * s, 0, 3.0f);
    Text title("help", "键盘快捷键");
    title.SetFontSize(48);
    DrawText(dl, fit, title, {panel.x + 40, panel.y + 20, panel.w - 80, kCloseRow - 20}, nullptr, "help:title");
    float y = panel.y + kCloseRow;
    for (const Row& row : kRows) {
        Text keys("help", row.keys);
        keys.SetFontSize(36);
        keys.SetColor(kHelpKey);
        keys.SetAlignment(TextAlignment::Left);
        DrawText(dl, fit, keys, {panel.x + 50, y, 330, rowH}, nullptr, std::string("help:") + row.keys);
        Text what("help", row.what);
        what.SetFontSize(36);
        what.SetAlignment(TextAlignment::Left);
        DrawText(dl, fit, what, {panel.x + 400, y, panel.w - 450, rowH}, nullptr, std::string("help:") + row.what);
        y += rowH;
    }
    Text close("help", "按 Esc 或 F1 关闭");
    close.SetFontSize(32);
    close.SetColor(kAxisText);
    DrawText(dl, fit, close, {panel.x + 40, y + 30, panel.w - 80, 80}, nullptr, "help:close");
}

// --- inspection (the play script) -------------------------------------------------------------

std::optional<Renderer::Rect> Renderer::Find(const std::string& form, const std::string& widget, int key) const {
    const std::size_t slash = form.find('/');
    const std::string formName = form.substr(0, slash);
    const std::string panel = slash == std::string::npos ? std::string() : form.substr(slash + 1);
    if (widget.rfind("tab:", 0) == 0 && formName == "GameUIForm") {
        const std::string tab = widget.substr(4);
        const float tabW = m_drawerTabs.empty() ? 0.0f
                                                : (kDrawerTabs.w - kGap * static_cast<float>(m_drawerTabs.size() - 1)) /
                                                      static_cast<float>(m_drawerTabs.size());
        for (std::size_t i = 0; i < m_drawerTabs.size(); ++i) {
            if (m_drawerTabs[i] == tab) {
                return Rect{kDrawerTabs.x + static_cast<float>(i) * (tabW + kGap), kDrawerTabs.y, tabW, kDrawerTabs.h};
            }
        }
        return std::nullopt;
    }
    for (auto it = m_scene.rbegin(); it != m_scene.rend(); ++it) {
        const Placed& p = *it;
        if (p.widget == nullptr || p.form->ClassName() != formName || p.panel != panel || p.key != key ||
            p.widget->Name() != widget) {
            continue;
        }
        if (!p.widget->Shown()) return std::nullopt;
        const Rect r = p.clip.Empty() ? p.rect : Intersect(p.rect, p.clip);
        if (r.Empty()) return std::nullopt;
        return r;
    }
    return std::nullopt;
}

std::string Renderer::CheckLayout() const {
    struct Item {
        const Placed* p;
        std::string name;
    };
    std::map<const UIFormLogic*, std::vector<Item>> byForm;
    const Rect design{0, 0, kDesignWidth, kDesignHeight};
    for (const Placed& p : m_scene) {
        if (p.widget == nullptr || p.key != kNoKey || !p.widget->Shown()) continue;
        const Widget& w = *p.widget;
        if (ScreenPlaced(w) || Bare(w)) continue;  // moving or floating by the screen's own hand; tap areas
        if (w.Kind() == WidgetKind::Image || w.Kind() == WidgetKind::List) continue;
        if (w.Kind() == WidgetKind::Text && static_cast<const Text&>(w).GetText().empty()) continue;
        const std::string name = p.form->ClassName() + (p.panel.empty() ? "" : "/" + p.panel) + " " + w.Name();
        const Rect inside = Intersect(p.rect, design);
        if (inside.w + 1.0f < p.rect.w || inside.h + 1.0f < p.rect.h) return name + " lies outside the screen";
        if (w.Kind() == WidgetKind::Text) {
            const auto& t = static_cast<const Text&>(w);
            const int size = p.fontSize > 0 && t.FontSize() == kDefaultFontSize ? p.fontSize : t.FontSize();
            if (TextHeight(t, p.rect.w, size, FitScale(t, p.rect.w, p.rect.h, size)) > p.rect.h + 2.0f) {
                return name + " does not fit its box";
            }
        }
        byForm[p.form].push_back({&p, name});
    }
    // Inside each list card drawn: its labels and buttons stay within the card, clear of each other,
    // and its texts fit their boxes (the backdrop and the card's tap area cover the card on purpose).
    std::map<std::pair<std::string, int>, const Placed*> cards;
    std::map<std::pair<std::string, int>, std::vector<const Placed*>> parts;
    for (const Placed& p : m_scene) {
        if (p.key == kNoKey || p.list.empty()) continue;
        if (p.widget == nullptr) {
            cards[{p.list, p.key}] = &p;
            continue;
        }
        const Widget& w = *p.widget;
        if (!w.Shown() || Bare(w) || p.overlay ||
            (w.Kind() == WidgetKind::Image && static_cast<const Image&>(w).Sprite().empty())) {
            continue;
        }
        if (w.Kind() == WidgetKind::Text && static_cast<const Text&>(w).GetText().empty()) continue;
        parts[{p.list, p.key}].push_back(&p);
    }
    // An entry taller than its list's box can never be seen whole, however the list is scrolled.
    for (const auto& [id, card] : cards) {
        const Placed& c = *card;
        if (c.clip.Empty() || c.rect.h <= c.clip.h + 1.0f) continue;
        return c.form->ClassName() + (c.panel.empty() ? "" : "/" + c.panel) + " entry " + std::to_string(c.key) +
               " is taller than its list's box (" + fmt::format("{:.0f} > {:.0f}", c.rect.h, c.clip.h) + ")";
    }
    for (const auto& [id, list] : parts) {
        const auto card = cards.find(id);
        if (card == cards.end()) continue;
        const auto name = [&](const Placed* p) {
            return p->form->ClassName() + (p->panel.empty() ? "" : "/" + p->panel) + " " + p->widget->Name() + " " +
                   std::to_string(p->key);
        };
        const Rect c = card->second->rect;
        // An owned entry's tick sits in the card's top right corner.
        const bool owned = !list.empty() && list.front()->item != nullptr && OwnedEntry(*list.front()->item);
        const Rect tick{c.x + c.w - 2 * kTickRadius - kTickMargin, c.y + kTickMargin, 2 * kTickRadius, 2 * kTickRadius};
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Placed* p = list[i];
            const Rect inside = Intersect(p->rect, c);
            if (inside.w + 1.0f < p->rect.w || inside.h + 1.0f < p->rect.h) return name(p) + " sticks out of its card";
            if (owned && Overlap(p->rect, tick)) return name(p) + " lies under its card's owned tick";
            if (p->widget->Kind() == WidgetKind::Text) {
                const auto& t = static_cast<const Text&>(*p->widget);
                const int size = p->fontSize > 0 && t.FontSize() == kDefaultFontSize ? p->fontSize : t.FontSize();
                if (TextHeight(t, p->rect.w, size, FitScale(t, p->rect.w, p->rect.h, size)) > p->rect.h + 2.0f) {
                    return name(p) + " does not fit its box";
                }
            }
            for (std::size_t j = i + 1; j < list.size(); ++j) {
                if (Overlap(p->rect, list[j]->rect)) return name(p) + " overlaps " + name(list[j]);
            }
        }
    }
    for (const auto& [form, items] : byForm) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            for (std::size_t j = i + 1; j < items.size(); ++j) {
                if (Overlap(items[i].p->rect, items[j].p->rect)) return items[i].name + " overlaps " + items[j].name;
            }
        }
    }
    // What the last frame drew: the window's own texts (captions, the chart's labels, the tabs) in
    // the boxes it made for them, at the size it drew them.
    for (const DrawnText& t : m_texts) {
        if (!t.overflows) continue;
        return (t.form.empty() ? std::string("the window") : t.form) + (t.panel.empty() ? "" : "/" + t.panel) + " " +
               t.widget + " \"" + t.text + "\" is drawn taller than its box";
    }
    return {};
}

}  // namespace idletree
