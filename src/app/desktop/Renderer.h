#pragma once
// Draws the widget model of every open form, in open order, with Dear ImGui's draw lists, and turns
// the pointer and keys into the widgets' own inputs (Click, Slide, Switch). Positions are design
// units (1080 x 1920, y down, a widget's position is its top-left corner) mapped to the window by
// the canvas fit. A widget the screen gave no size gets the renderer's layout: a place by name for
// the main screen and the layer selector, otherwise a flow of its form's panel (title, texts, rows
// of buttons, lists filling what is left).
//
// Lists are grids of cards in a clipped region that scrolls with the wheel and by dragging; a
// button inside a list acts on release, so a drag that scrolls presses nothing. The main screen's
// hosted list panels sit in a drawer behind tabs at the bottom; it rises as far as its first row of
// entries needs, the monster shrinking above it.
#include <climits>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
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
    static constexpr int kNoKey = INT_MIN;

    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Loads the font into ImGui's atlas (the ImGui context and its OpenGL backend must exist).
    bool LoadFont(const FontFile& font, std::string& error);
    // Frees the sprite textures (before the OpenGL context goes).
    void Shutdown();
    // A start-up that cannot finish: the window says so over the empty backdrop, instead of
    // staying blank. Empty: none.
    void SetStartupProblem(std::string text) { m_startupProblem = std::move(text); }

    // Lays out and draws the open forms; call between ImGui::NewFrame and ImGui::Render.
    void Draw(const CanvasAdaptive& fit, int width, int height);

    // The pointer in window pixels. A press hits the topmost shown, interactable widget under it;
    // a slider follows the pointer while it is held, a list scrolls with it. Return whether a
    // widget took the input.
    bool PointerDown(const CanvasAdaptive& fit, float x, float y);
    void PointerMove(const CanvasAdaptive& fit, float x, float y);
    void PointerUp();
    // The release went to something over the window (the video): a pending press is dropped.
    void CancelPress() {
        m_pending.reset();
        PointerUp();
    }
    // Wheel notches over the pointer (positive: towards the top of the list).
    bool Wheel(const CanvasAdaptive& fit, float x, float y, float notches);

    // Space: the main screen's attack. Escape: the top form's own close button.
    bool PressAttack();
    bool PressClose();

    // The keyboard beyond the pointer. Tab and BackTab move the focus ring over the top form's
    // shown, interactable controls (with the main screen, the selector and the drawer's tabs while
    // no popup is up), scrolling a list to the focused entry; Activate (Enter) and Space press it,
    // Space attacks when nothing has focus. Group1-4 press the selector's group buttons, Left and
    // Right step a layer panel's tabs (or a focused slider), Stats opens the statistics, Help shows
    // the list of keys over everything. Returns whether something took the key.
    enum class Key {
        Tab, BackTab, Activate, Space, Escape, Left, Right, Help, Group1, Group2, Group3, Group4, Stats,
        Up, Down, PageUp, PageDown, Home, End  // scroll the list of the focus, else the top form's (or the drawer's)
    };
    bool KeyDown(Key key);
    bool HelpShown() const { return m_help; }
    // The first-start hint over the monster, until the player's first attack.
    bool HintShown() const { return m_hint == Hint::Showing; }
    // What has the keyboard focus: "FORM" or "FORM/PANEL", the widget (a drawer tab is
    // "tab:PANEL"), the list entry's key.
    struct FocusTarget {
        std::string form;
        std::string widget;
        int key = kNoKey;
    };
    std::optional<FocusTarget> Focused() const;
    // The setting "UI.Scale" as last read, within its range.
    float UiScale() const { return m_uiScale; }
    static constexpr float kMinUiScale = 0.75f;
    static constexpr float kMaxUiScale = 1.5f;
    static float ClampUiScale(float value);

    struct Rect {
        float x = 0, y = 0, w = 0, h = 0;
        bool Contains(UIVec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
        bool Empty() const { return w <= 0 || h <= 0; }
    };

    // Where a slider drawn in `r` has its knob's centre for the fraction t (0..1) of its range,
    // and the fraction for a pointer at x: the knob travels between the ends inset by its radius.
    static float SliderKnobX(const Rect& r, float t);
    static float SliderFraction(const Rect& r, float x);

    // What the last frame drew as text, for the screenshot report: whose it is (the form's class
    // name, the hosted panel's name, the list entry's key), the box it was laid out in (design
    // units) and whether its lines needed more height than that box has.
    struct DrawnText {
        std::string form;
        std::string widget;
        std::string text;
        int missingGlyphs = 0;
        std::string panel;
        int key = kNoKey;
        Rect rect;
        bool overflows = false;
    };
    const std::vector<DrawnText>& LastTexts() const { return m_texts; }

    // Where the last layout put a widget, in design units, clipped to its list's visible region:
    // `form` is a form's class name or "FORM/PANEL"; `key` picks a list entry. Nothing when the
    // widget is not shown or scrolled out of sight.
    std::optional<Rect> Find(const std::string& form, const std::string& widget, int key = kNoKey) const;
    // Checks the last layout: shown controls and texts of one form do not overlap and lie inside the
    // design; within each list card drawn, the entry's texts and buttons stay inside the card and
    // clear of each other; no entry is taller than its list's box (it could never be seen whole);
    // texts fit their boxes, the ones the window draws of its own (captions, the chart's labels)
    // too. Empty when all is well.
    std::string CheckLayout() const;

private:
    struct Placed {
        Widget* widget = nullptr;  // null: the form's own record (a popup's backdrop and panel)
        Rect rect;                 // design units
        const UIFormLogic* form = nullptr;
        bool popup = false;
        std::string panel;  // the hosted panel's name, empty for the form's own widgets
        int key = kNoKey;   // the list entry's key
        Rect clip;          // the list's visible region; empty outside lists
        std::string list;   // the scroll state of the list holding it
        int fontSize = 0;   // a text's size where the layout chose it
        std::optional<TextAlignment> align;  // a text's alignment where the layout chose it
        const ListItem* item = nullptr;      // the list entry a part belongs to
        int style = 0;        // a card's look: kCardToday, kCardClaimed, 0 for the plain one
        bool overlay = false; // drawn over its card's other parts on purpose (a claimed stamp)
    };
    static constexpr int kCardToday = 1;
    static constexpr int kCardClaimed = 2;
    struct Scroll {
        float offset = 0;
        float max = 0;
    };
    // A list entry's card as laid out: x and size final, y from the top of the list's content; its
    // parts' y from the card's top (a part of height 0 covers the whole card).
    struct ListCard {
        ListItem* item = nullptr;
        Rect rect;
        std::vector<Placed> parts;
    };

    void BuildScene();
    void PlaceMain(const UIFormLogic& form);
    void PlaceSelect(const UIFormLogic& form);
    void PlacePopup(const UIFormLogic& form);
    void PlaceLayerPanel(const UIFormLogic& form);
    // A popup's close button and title along its top; returns the height they take.
    float PlaceHeader(const UIFormLogic& form, Rect panel);
    // Returns the bottom of what it placed. `offers` puts a text and the one button after it side
    // by side; without `growList`, a list takes the height of its first `listRows` rows of entries
    // (or a fixed height when that is 0).
    float PlaceFlow(const UIFormLogic& form, std::vector<std::pair<Widget*, std::string>> widgets, Rect area,
                    bool popup, bool growList, bool offers = false, int listRows = 0);
    // The drawer's box for its open panel: tall enough for the panel's rows and its list's first row
    // of entries, never lower than its resting height, never over the level and boss texts.
    Rect MeasureDrawer(const UIFormLogic& form, const std::vector<std::pair<Widget*, std::string>>& widgets);
    void PlaceSignIn(const UIFormLogic& form);
    void PlaceStats(const UIFormLogic& form);
    void PlaceList(const UIFormLogic& form, const std::string& panel, ListContainer& list, Rect rect, bool popup);
    std::vector<ListCard> LayoutCards(const UIFormLogic& form, const std::string& panel, ListContainer& list, Rect rect,
                                      bool popup) const;
    // The height a list's box needs for its first `rows` rows of entries to show whole.
    float ListRowsHeight(const UIFormLogic& form, const std::string& panel, ListContainer& list, float width,
                         int rows) const;
    void Push(Widget* w, Rect r, const UIFormLogic& form, bool popup, const std::string& panel);
    void PushFormRecord(const UIFormLogic& form);
    void PushPopupPanel(const UIFormLogic& form, Rect panel);
    // The height of a text laid out at a size; scale 0 is the UI scale.
    float TextHeight(const Text& text, float width, int fontSize, float scale = 0.0f) const;
    // The font size a text is laid out at in a box `width` wide, from `size` (the same units): less
    // only for one word of plain ASCII (a number, a clock) that would not fit on its line.
    float OneWordSize(const std::string& text, float width, float size) const;
    // The UI scale a text can take in a box of fixed size: the whole scale when it fits, else the
    // largest step down towards 1 that does (a box the layout made for the text always fits).
    float FitScale(const Text& text, float width, float height, int fontSize) const;
    float AutoHeight(const Widget& w, float width) const;
    std::string ScrollKey(const UIFormLogic& form, const std::string& panel, const std::string& list) const;

    void DrawWidget(ImDrawList* dl, const CanvasAdaptive& fit, const Placed& p);
    void DrawWidgetOf(ImDrawList* dl, const CanvasAdaptive& fit, const Placed& p);
    void DrawText(ImDrawList* dl, const CanvasAdaptive& fit, const Text& text, Rect rect, const UIFormLogic* form,
                  const std::string& name, float alphaScale = 1.0f);
    void DrawImage(ImDrawList* dl, const CanvasAdaptive& fit, const Image& image, Rect rect, const UIFormLogic* form);
    void DrawDrawer(ImDrawList* dl, const CanvasAdaptive& fit);
    void DrawStamp(ImDrawList* dl, const CanvasAdaptive& fit, Rect rect);
    void DrawEmptySlot(ImDrawList* dl, const CanvasAdaptive& fit, const Image& image, Rect rect);
    void DrawChart(ImDrawList* dl, const CanvasAdaptive& fit, const Chart& chart, Rect rect, const UIFormLogic* form);
    void DrawBackdrop(ImDrawList* dl, const CanvasAdaptive& fit, const Placed& p, Rgba tint);
    unsigned int Texture(const std::string& sprite, bool boss);

    const Placed* HitTest(UIVec2 design) const;
    const Placed* ListUnder(UIVec2 design) const;
    // The form on top of the scene, and whether it is a popup.
    struct TopForm {
        const UIFormLogic* form = nullptr;
        bool popup = false;
    };
    TopForm Top() const;
    bool TopIsPopup() const;

    // A control the keyboard can reach, in layout order; list entries out of sight included,
    // at the place they would have.
    struct FocusId {
        int form = -1;  // serial id
        std::string panel;
        std::string widget;
        int key = kNoKey;
        bool operator==(const FocusId&) const = default;
    };
    struct Focusable {
        FocusId id;
        const UIFormLogic* form = nullptr;
        Widget* widget = nullptr;  // null: a drawer tab
        Rect rect;
        Rect clip;
        std::string list;
    };
    void AddFocusable(const Placed& p);
    // Scrolls by `step` design units (negative: back) the list the keys scroll; false when none.
    bool ScrollByKeys(float step);
    std::vector<const Focusable*> FocusCandidates() const;
    const Focusable* CurrentFocus() const;
    void MoveFocus(int step);
    bool Activate(const Focusable& f);
    void ToggleDrawer(const std::string& tab);
    bool StepLayerTab(int step);
    void NoteAttack();
    void DecideHint();
    void DrawFocus(ImDrawList* dl, const CanvasAdaptive& fit);
    void DrawHint(ImDrawList* dl, const CanvasAdaptive& fit);
    void DrawStartupProblem(ImDrawList* dl, const CanvasAdaptive& fit);
    std::string m_startupProblem;
    void DrawHelp(ImDrawList* dl, const CanvasAdaptive& fit, int width, int height);
    std::vector<Focusable> m_focusables;
    std::optional<FocusId> m_focus;
    // Where the focus last was among the candidates: when its control goes (a card bought and now
    // too dear), Tab goes on from there instead of starting over. -1: from the start.
    std::ptrdiff_t m_focusIndex = -1;
    const UIFormLogic* m_focusIndexForm = nullptr;  // the form it was on: another form starts over
    bool m_help = false;
    enum class Hint { Undecided, Showing, Off };
    Hint m_hint = Hint::Undecided;
    float m_uiScale = 1.0f;
    float m_textScale = 1.0f;  // the scale DrawText applies: the UI scale or a text's fitted one

    ImFont* m_font = nullptr;
    float m_fontPixels = 40.0f;
    std::vector<unsigned short> m_ranges;
    std::vector<Placed> m_scene;
    // Texts and pictures the window adds to forms (headings, the day cards' diamonds), by role.
    std::map<std::string, std::unique_ptr<Widget>> m_extras;
    Text& ExtraText(const std::string& role, const std::string& text);
    Image& ExtraImage(const std::string& role, const std::string& sprite);
    // The extra widget of that role, made (again) when there is none of kind W.
    template <class W>
    W& Extra(const std::string& role, WidgetKind kind);
    std::vector<DrawnText> m_texts;
    // The widget being drawn, whose panel and entry key its texts are recorded with.
    const Placed* m_drawing = nullptr;
    // 0 marks a sprite the art cannot draw.
    std::map<std::string, unsigned int> m_textures;
    // The slider being dragged, found again by form and name each time (its form may close).
    int m_dragForm = -1;
    std::string m_dragName;

    // Scroll offsets by form, panel and list.
    std::map<std::string, Scroll> m_scroll;
    // A drag on a list: it scrolls; a list button pressed at its start acts on release unless the
    // drag went further than a tap.
    std::string m_scrollList;
    float m_scrollStartY = 0;
    float m_scrollStartOffset = 0;
    bool m_scrollMoved = false;
    // A press acts on release, over the control it began on: a drag that ends elsewhere (to
    // scroll, or to think better of it) presses nothing.
    struct PendingPress {
        int form = -1;
        std::string panel;
        std::string widget;
        int key = kNoKey;
        Rect rect;             // where the control was at the press, in design units
        std::string drawerTab; // a drawer tab instead of a widget
    };
    std::optional<PendingPress> m_pending;
    UIVec2 m_pointer;  // the pointer's last place, in design units

    // The main screen's drawer: its tabs (hosted list panels) and the one open, empty when closed.
    std::vector<std::string> m_drawerTabs;
    std::string m_drawerOpen;
    // Where the open drawer is this frame; empty while it is closed.
    Rect m_drawer;
};

}  // namespace idletree
