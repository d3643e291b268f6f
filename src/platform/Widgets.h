#pragma once
// The widget model: what a form or panel shows, as plain state. Nothing here draws; the desktop
// renderer reads this state and turns clicks into Click(), and tests and the console do the same
// by hand. Positions and sizes are in design units of a 1080 x 1920 portrait screen.
//
// Names: the names the screens' texts give (txt_number, img_itemMask), buttons by their handler
// (btn_OnClickGet), otherwise kind and role (txt_gold, img_health).
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace idletree {

inline constexpr float kDesignWidth = 1080.0f;
inline constexpr float kDesignHeight = 1920.0f;

struct UIVec2 {
    float x = 0.0f;
    float y = 0.0f;
    bool operator==(const UIVec2&) const = default;
};

struct Rgba {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;
    bool operator==(const Rgba&) const = default;

    static constexpr Rgba White() { return {255, 255, 255, 255}; }
    static constexpr Rgba Black() { return {0, 0, 0, 255}; }
    static constexpr Rgba Red() { return {255, 0, 0, 255}; }
    static constexpr Rgba Green() { return {0, 255, 0, 255}; }
    static constexpr Rgba Yellow() { return {255, 255, 0, 255}; }
    static constexpr Rgba Grey() { return {128, 128, 128, 255}; }
    static constexpr Rgba Clear() { return {0, 0, 0, 0}; }

    // "#RRGGBB" (opaque) or "#RRGGBBAA", hex digits in either case; nothing else.
    static std::optional<Rgba> FromHex(std::string_view text);
    // "#RRGGBB" in upper case; alpha is left out.
    std::string Hex() const;
    // "#RRGGBBAA".
    std::string HexWithAlpha() const;
};

enum class WidgetKind { Text, Button, Image, Slider, Toggle, List, Chart };
std::string_view WidgetKindName(WidgetKind kind);

class WidgetSet;
class Chart;
class ListContainer;
class ListItem;

class Widget {
public:
    explicit Widget(std::string name);
    virtual ~Widget();
    Widget(const Widget&) = delete;
    Widget& operator=(const Widget&) = delete;

    virtual WidgetKind Kind() const = 0;

    const std::string& Name() const { return m_name; }

    bool Visible() const { return m_visible; }
    void SetVisible(bool visible) { m_visible = visible; }
    // Visible, and so is everything that holds it: its button, list item, list, panel and form.
    // What a player can see and press.
    bool Shown() const;

    bool Interactable() const { return m_interactable; }
    void SetInteractable(bool interactable) { m_interactable = interactable; }

    UIVec2 Position() const { return m_position; }
    void SetPosition(UIVec2 position) { m_position = position; }
    UIVec2 Size() const { return m_size; }
    void SetSize(UIVec2 size) { m_size = size; }

    // A text's colour, an image's tint, a button's or slider's body.
    Rgba Color() const { return m_color; }
    void SetColor(Rgba color) { m_color = color; }

    // The set it was added to (null for a button's own label).
    const WidgetSet* Owner() const { return m_owner; }

private:
    friend class WidgetSet;
    friend class Button;
    friend class Toggle;

    // For a widget that lives inside another (a button's label).
    void SetParentWidget(const Widget* parent) { m_parent = parent; }

    std::string m_name;
    bool m_visible = true;
    bool m_interactable = true;
    UIVec2 m_position;
    UIVec2 m_size;
    Rgba m_color;
    const WidgetSet* m_owner = nullptr;
    const Widget* m_parent = nullptr;
};

enum class TextAlignment { Left, Center, Right };

// A label. Rich-text colour tags (<color=#57BE85>…</color>, named colours) stay in the text as
// written: the renderer reads them.
class Text : public Widget {
public:
    explicit Text(std::string name, std::string text = {});
    WidgetKind Kind() const override { return WidgetKind::Text; }

    const std::string& GetText() const { return m_text; }
    void SetText(std::string text) { m_text = std::move(text); }

    int FontSize() const { return m_fontSize; }
    void SetFontSize(int size) { m_fontSize = size; }

    TextAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TextAlignment alignment) { m_alignment = alignment; }

private:
    std::string m_text;
    int m_fontSize = 40;
    TextAlignment m_alignment = TextAlignment::Center;
};

class Button : public Widget {
public:
    explicit Button(std::string name, std::string label = {}, std::function<void()> onClick = {});
    WidgetKind Kind() const override { return WidgetKind::Button; }

    // The button's own label: its text and text colour.
    Text& Label() { return m_label; }
    const Text& Label() const { return m_label; }
    const std::string& GetText() const { return m_label.GetText(); }
    void SetText(std::string text) { m_label.SetText(std::move(text)); }

    void SetOnClick(std::function<void()> onClick) { m_onClick = std::move(onClick); }
    bool HasOnClick() const { return static_cast<bool>(m_onClick); }

    // A press: runs the handler only when the button is shown and interactable. Returns whether
    // the handler ran. The handler may close the form that owns the button.
    bool Click();

private:
    Text m_label;
    std::function<void()> m_onClick;
};

class Image : public Widget {
public:
    explicit Image(std::string name, std::string sprite = {});
    WidgetKind Kind() const override { return WidgetKind::Image; }

    // "atlas/name" ("monster/12"); empty for none.
    const std::string& Sprite() const { return m_sprite; }
    void SetSprite(std::string atlasAndName) { m_sprite = std::move(atlasAndName); }
    void SetSprite(std::string_view atlas, std::string_view name);

    Rgba Tint() const { return Color(); }
    void SetTint(Rgba tint) { SetColor(tint); }

    // 0..1, clamped; a NaN (an empty bar's 0/0) reads as 0.
    float FillAmount() const { return m_fillAmount; }
    void SetFillAmount(float amount);

private:
    std::string m_sprite;
    float m_fillAmount = 1.0f;
};

class Slider : public Widget {
public:
    explicit Slider(std::string name, float minValue = 0.0f, float maxValue = 1.0f, float value = 0.0f);
    WidgetKind Kind() const override { return WidgetKind::Slider; }

    float Value() const { return m_value; }
    float MinValue() const { return m_min; }
    float MaxValue() const { return m_max; }

    // As the code sets it: clamped to the range (NaN reads as the minimum), no handler runs.
    void SetValue(float value);
    // Reversed bounds are swapped; the value is clamped again.
    void SetRange(float minValue, float maxValue);

    // As a player drags it: only when shown and interactable (returns whether it took the input);
    // the handler runs when the clamped value differs from the old one.
    bool Slide(float value);
    void SetOnValueChanged(std::function<void(float)> handler) { m_onChanged = std::move(handler); }

private:
    float Clamped(float value) const;

    float m_min;
    float m_max;
    float m_value;
    std::function<void(float)> m_onChanged;
};

class Toggle : public Widget {
public:
    explicit Toggle(std::string name, bool on = false);
    WidgetKind Kind() const override { return WidgetKind::Toggle; }

    bool On() const { return m_on; }
    // As the code sets it: no handler runs.
    void SetOn(bool on) { m_on = on; }

    // As a player taps it: only when shown and interactable (returns whether it took the input);
    // the handler runs when the state changes.
    bool Switch(bool on);
    void SetOnValueChanged(std::function<void(bool)> handler) { m_onChanged = std::move(handler); }

    Text& Label() { return m_label; }
    const Text& Label() const { return m_label; }

private:
    bool m_on;
    Text m_label;
    std::function<void(bool)> m_onChanged;
};

// A line chart: a few named series of (x, y) points, drawn as lines over one shared box.
// x is in seconds and grows to the right (the statistics screen gives "seconds from now", so its
// points run from -3600 to 0); y is what the series plots, usually log10 of a value (a log
// scale). Points whose y or x is NaN or infinite (log10 of 0 is -inf) are skipped when set, so
// the renderer only ever sees finite points and can scale by XRange()/YRange(). A chart with no
// points draws its box and labels only. The series keep their order (the drawing and legend order).
struct ChartPoint {
    double x = 0.0;
    double y = 0.0;
    bool operator==(const ChartPoint&) const = default;
};

struct ChartSeries {
    std::string name;
    Rgba color;
    std::vector<ChartPoint> points;
};

class Chart : public Widget {
public:
    explicit Chart(std::string name);
    WidgetKind Kind() const override { return WidgetKind::Chart; }

    // A series of that name, added empty at the end if there is none yet; its colour is set.
    ChartSeries& AddSeries(std::string_view seriesName, Rgba color);
    // Null when there is no series of that name.
    const ChartSeries* FindSeries(std::string_view seriesName) const;
    const std::vector<ChartSeries>& Series() const { return m_series; }

    // Replaces the points of a series (made when missing, white); the non-finite ones are
    // dropped. Reuses the series' storage, so a chart refreshed with as many points allocates once.
    void SetPoints(std::string_view seriesName, const std::vector<ChartPoint>& points);
    // Appends one point unless it is not finite; returns whether it was kept.
    bool AddPoint(std::string_view seriesName, ChartPoint point);
    // Empties every series and keeps the series.
    void ClearPoints();
    // Points over all series.
    std::size_t PointCount() const;

    // The smallest and largest x and y over all points; {0, 0} when there are none.
    std::pair<double, double> XRange() const;
    std::pair<double, double> YRange() const;

    // Axis captions (e.g. "分钟前", "log10"); empty for none.
    const std::string& XLabel() const { return m_xLabel; }
    void SetXLabel(std::string label) { m_xLabel = std::move(label); }
    const std::string& YLabel() const { return m_yLabel; }
    void SetYLabel(std::string label) { m_yLabel = std::move(label); }

private:
    ChartSeries& SeriesNamed(std::string_view seriesName);
    std::pair<double, double> Range(double ChartPoint::*axis) const;

    std::vector<ChartSeries> m_series;
    std::string m_xLabel;
    std::string m_yLabel;
};

// Named widgets of one owner (a form, a panel, a list item), found by name, kept in the order
// they were added (the order they are drawn in).
class WidgetSet {
public:
    WidgetSet();
    ~WidgetSet();
    WidgetSet(const WidgetSet&) = delete;
    WidgetSet& operator=(const WidgetSet&) = delete;

    // A second widget with a name already in the set is a programming error: it asserts in debug
    // builds; otherwise it is logged and the new widget works but cannot be found.
    template <class W, class... Args>
    W& Add(std::string name, Args&&... args) {
        static_assert(std::is_base_of_v<Widget, W>, "a WidgetSet holds widgets");
        auto made = std::make_unique<W>(std::move(name), std::forward<Args>(args)...);
        W& ref = *made;
        Insert(std::move(made));
        return ref;
    }
    Text& AddText(std::string name, std::string text = {});
    Button& AddButton(std::string name, std::string label = {}, std::function<void()> onClick = {});
    Image& AddImage(std::string name, std::string sprite = {});
    Slider& AddSlider(std::string name, float minValue = 0.0f, float maxValue = 1.0f, float value = 0.0f);
    Toggle& AddToggle(std::string name, bool on = false);
    ListContainer& AddList(std::string name, std::function<void(ListItem&)> itemBuilder = {});
    Chart& AddChart(std::string name);

    Widget* Find(std::string_view name) const;
    // Null when there is none of that name or it is of another kind.
    template <class W>
    W* Find(std::string_view name) const {
        return dynamic_cast<W*>(Find(name));
    }
    // The widget `name` of the entry `key` of one of this set's lists, the first list that has both.
    Widget* FindInList(std::string_view name, int key) const;

    // Add order.
    const std::vector<Widget*>& All() const { return m_order; }
    std::size_t Count() const { return m_order.size(); }

    // Whether the owner is showing this set (an open form, a visible panel, an entry in its list).
    bool Active() const { return m_active; }
    void SetActive(bool active) { m_active = active; }
    // Active, and so is the set or list holding it.
    bool Shown() const;
    // A set shown only while another one is (a hosted panel inside its form).
    void SetParent(const WidgetSet* parent) { m_parentSet = parent; }

private:
    friend class ListContainer;
    void Insert(std::unique_ptr<Widget> widget);

    std::vector<std::unique_ptr<Widget>> m_owned;
    std::vector<Widget*> m_order;
    std::map<std::string, Widget*, std::less<>> m_byName;
    bool m_active = true;
    const WidgetSet* m_parentSet = nullptr;
    const Widget* m_ownerWidget = nullptr;
};

// The screen's own object behind a list entry (a skill button's callbacks, a slot's reward); it
// stays with the entry when the entry is reused.
class ListItemLogic {
public:
    virtual ~ListItemLogic() = default;
};

class ListItem {
public:
    ListItem(const ListItem&) = delete;
    ListItem& operator=(const ListItem&) = delete;

    int Key() const { return m_key; }

    // In the list (not waiting in the pool).
    bool InList() const { return m_inList; }
    // An entry in the list can still be hidden by the screen (an item not unlocked yet).
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible);

    WidgetSet& Widgets() { return m_widgets; }
    const WidgetSet& Widgets() const { return m_widgets; }

    void SetLogic(std::unique_ptr<ListItemLogic> logic) { m_logic = std::move(logic); }
    template <class T, class... Args>
    T& EmplaceLogic(Args&&... args) {
        auto made = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *made;
        m_logic = std::move(made);
        return ref;
    }
    template <class T>
    T* Logic() const {
        return dynamic_cast<T*>(m_logic.get());
    }

private:
    friend class ListContainer;
    ListItem() = default;
    void Place(int key, bool inList);

    int m_key = 0;
    bool m_inList = false;
    bool m_visible = true;
    WidgetSet m_widgets;
    std::unique_ptr<ListItemLogic> m_logic;
};

// A list of entries keyed by an int (an upgrade id, a slot index). Entries are pooled: a cleared
// entry waits hidden in the pool, keeping its widgets and logic, and the next entry added takes
// it back (first in, first reused); only when the pool is empty is a new one built.
class ListContainer : public Widget {
public:
    // Fills a freshly built entry with its widgets (and logic). Reused entries are not rebuilt.
    using ItemBuilder = std::function<void(ListItem&)>;

    explicit ListContainer(std::string name, ItemBuilder builder = {});
    ~ListContainer() override;
    WidgetKind Kind() const override { return WidgetKind::List; }

    void SetItemBuilder(ItemBuilder builder) { m_builder = std::move(builder); }

    // An entry for `key`, shown, at the end of the list. A key already in the list is a programming
    // error (asserts in debug builds; otherwise logged, and lookups find the older entry).
    ListItem& AddItem(int key);
    // The same, at the front (lists that show the newest first).
    ListItem& AddItemFront(int key);
    // Hides every entry and moves it to the pool, last first.
    void Clear();

    // The entry of that key in the list; null when it is not in the list.
    ListItem* FindItem(int key) const;
    // Entries in the list, in screen order.
    const std::vector<ListItem*>& Items() const { return m_items; }
    // Entries in the list, shown or not.
    std::size_t ItemCount() const { return m_items.size(); }
    // Entries in the list and visible: what the player sees.
    std::size_t Count() const;
    std::size_t PoolSize() const { return m_pool.size(); }
    // Every entry ever built (in the list and in the pool).
    std::size_t BuiltCount() const { return m_all.size(); }

private:
    ListItem& Take(int key, bool front);

    ItemBuilder m_builder;
    std::vector<std::unique_ptr<ListItem>> m_all;
    std::vector<ListItem*> m_items;
    std::deque<ListItem*> m_pool;
};

}  // namespace idletree
