/*
 * Keeps the state of UI widgets as plain data and answers whether a widget can be seen and
 * pressed. Sets own their widgets and index them by name, while a list owns its entries, and each
 * entry holds a set of its own. Visibility is worked out on demand by walking upward from widget
 * to holder, so hiding a form needs no update to what lies inside it. Player input goes through
 * Click, Slide and Switch, which check that walk first, then store the new state, then run a
 * copied handler and note a change.
 */
#include "platform/Widgets.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <fmt/format.h>

#include "platform/ChangeCount.h"
#include "platform/Log.h"

namespace idletree {

namespace {

// The value of one hex digit, or -1 for any other character, which FromHex uses to refuse the
// whole text.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Rgba

std::optional<Rgba> Rgba::FromHex(std::string_view text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    std::uint8_t parts[4] = {0, 0, 0, 255};
    // Seven characters give i = 0 to 2, so the alpha preset of 255 stays; nine give a fourth round
    // that reads characters 7 and 8. "#57BE85" becomes 87, 190, 133, since 5 * 16 + 7 = 87.
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        int hi = HexDigit(text[1 + i * 2]);
        int lo = HexDigit(text[2 + i * 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        parts[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return Rgba{parts[0], parts[1], parts[2], parts[3]};
}

// Each channel is padded to two digits, so 5 becomes "05"; without the padding the length would
// vary and FromHex could not read the result back.
std::string Rgba::Hex() const { return fmt::format("#{:02X}{:02X}{:02X}", r, g, b); }

std::string Rgba::HexWithAlpha() const { return fmt::format("#{:02X}{:02X}{:02X}{:02X}", r, g, b, a); }

std::string_view WidgetKindName(WidgetKind kind) {
    switch (kind) {
        case WidgetKind::Text: return "Text";
        case WidgetKind::Button: return "Button";
        case WidgetKind::Image: return "Image";
        case WidgetKind::Slider: return "Slider";
        case WidgetKind::Toggle: return "Toggle";
        case WidgetKind::List: return "List";
        case WidgetKind::Chart: return "Chart";
    }
    // Reached only by a value outside the enumerators, such as one made by a cast.
    return "Widget";
}

// ---------------------------------------------------------------------------------------------
// Widgets

Widget::Widget(std::string name) : m_name(std::move(name)) {}

Widget::~Widget() = default;

// Climbs recursively: a label asks its button, the button asks its set, and a set inside a list
// entry asks the list widget, which asks its own set in turn. The first hidden link ends the walk.
// The links must not form a loop, or the recursion would not end.
bool Widget::Shown() const {
    if (!m_visible) return false;
    if (m_parent != nullptr && !m_parent->Shown()) return false;
    return m_owner == nullptr || m_owner->Shown();
}

Text::Text(std::string name, std::string text) : Widget(std::move(name)), m_text(std::move(text)) {}

// The base takes a copy of the name rather than moving it, because the label's name is built from
// it afterwards. The label belongs to no set, so its parent link is what ties its visibility to
// the button.
Button::Button(std::string name, std::string label, std::function<void()> onClick)
    : Widget(name), m_label(name + "/label", std::move(label)), m_onClick(std::move(onClick)) {
    m_label.SetParentWidget(this);
}

bool Button::Click() {
    if (!Shown() || !Interactable() || !m_onClick) return false;
    // A copy: the handler may close the form, and so destroy this button, while it runs.
    auto handler = m_onClick;
    handler();
    // From the handler call onward no member may be touched, as the button may be gone.
    ChangeCount::Note();
    return true;
}

Image::Image(std::string name, std::string sprite) : Widget(std::move(name)), m_sprite(std::move(sprite)) {}

void Image::SetSprite(std::string_view atlas, std::string_view name) {
    m_sprite = fmt::format("{}/{}", atlas, name);
}

void Image::SetFillAmount(float amount) {
    // NaN is tested first because its comparisons are all false, so clamp would hand it back
    // unchanged.
    m_fillAmount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

// The value starts at the minimum because SetRange clamps the current value, which must be
// initialised by then. The requested value is applied last, against bounds already put in order.
Slider::Slider(std::string name, float minValue, float maxValue, float value)
    : Widget(std::move(name)), m_min(minValue), m_max(maxValue), m_value(minValue) {
    SetRange(minValue, maxValue);
    SetValue(value);
}

// Needs m_min <= m_max, which std::clamp requires and SetRange ensures.
float Slider::Clamped(float value) const {
    if (std::isnan(value)) return m_min;
    return std::clamp(value, m_min, m_max);
}

void Slider::SetValue(float value) { m_value = Clamped(value); }

void Slider::SetRange(float minValue, float maxValue) {
    if (std::isnan(minValue)) minValue = 0.0f;
    // An unusable maximum collapses the range to the single value minValue. This runs after the
    // minimum is repaired, so neither bound can still be NaN at the comparison below.
    if (std::isnan(maxValue)) maxValue = minValue;
    if (maxValue < minValue) std::swap(minValue, maxValue);
    m_min = minValue;
    m_max = maxValue;
    m_value = Clamped(m_value);
}

bool Slider::Slide(float value) {
    if (!Shown() || !Interactable()) return false;
    float next = Clamped(value);
    // Input that changes nothing still counts as taken: at 1 in a range of 0 to 1, a drag to 1.4
    // clamps to 1, returns true and runs no handler.
    if (next == m_value) return true;
    // Stored before the handler runs, so a handler that reads Value() sees the new one.
    m_value = next;
    if (m_onChanged) {
        // The copy keeps the callable alive if the handler replaces m_onChanged or destroys the
        // slider.
        auto handler = m_onChanged;
        handler(next);
        ChangeCount::Note();
    }
    return true;
}

Toggle::Toggle(std::string name, bool on) : Widget(name), m_on(on), m_label(name + "/label") {
    m_label.SetParentWidget(this);
}

// Follows the same order as Slide: check, store, then call a copy of the handler, with no member
// used after the call.
bool Toggle::Switch(bool on) {
    if (!Shown() || !Interactable()) return false;
    if (on == m_on) return true;
    m_on = on;
    if (m_onChanged) {
        auto handler = m_onChanged;
        handler(on);
        ChangeCount::Note();
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Chart

namespace {

bool FinitePoint(const ChartPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace

Chart::Chart(std::string name) : Widget(std::move(name)) {}

// Finds by linear search or appends a white, empty series. Appending can move the vector's
// storage, so a returned reference must not be kept across a call that may add another series.
ChartSeries& Chart::SeriesNamed(std::string_view seriesName) {
    for (ChartSeries& s : m_series) {
        if (s.name == seriesName) return s;
    }
    m_series.push_back(ChartSeries{std::string(seriesName), Rgba::White(), {}});
    return m_series.back();
}

ChartSeries& Chart::AddSeries(std::string_view seriesName, Rgba color) {
    ChartSeries& s = SeriesNamed(seriesName);
    s.color = color;
    return s;
}

const ChartSeries* Chart::FindSeries(std::string_view seriesName) const {
    for (const ChartSeries& s : m_series) {
        if (s.name == seriesName) return &s;
    }
    return nullptr;
}

void Chart::SetPoints(std::string_view seriesName, const std::vector<ChartPoint>& points) {
    ChartSeries& s = SeriesNamed(seriesName);
    s.points.clear();
    s.points.reserve(points.size());
    for (const ChartPoint& p : points) {
        if (FinitePoint(p)) s.points.push_back(p);
    }
}

bool Chart::AddPoint(std::string_view seriesName, ChartPoint point) {
    // The series is looked up before the point is checked, so a refused point still leaves an
    // empty series behind.
    ChartSeries& s = SeriesNamed(seriesName);
    if (!FinitePoint(point)) return false;
    s.points.push_back(point);
    return true;
}

void Chart::ClearPoints() {
    for (ChartSeries& s : m_series) s.points.clear();
}

std::size_t Chart::PointCount() const {
    std::size_t n = 0;
    for (const ChartSeries& s : m_series) n += s.points.size();
    return n;
}

// One scan serves both axes, with the member pointer choosing x or y. The first point seeds both
// ends; starting from 0 instead would stretch values 2 and 5 to {0, 5} rather than {2, 5}.
std::pair<double, double> Chart::Range(double ChartPoint::*axis) const {
    bool any = false;
    double lo = 0.0;
    double hi = 0.0;
    for (const ChartSeries& s : m_series) {
        for (const ChartPoint& p : s.points) {
            const double v = p.*axis;
            lo = any ? std::min(lo, v) : v;
            hi = any ? std::max(hi, v) : v;
            any = true;
        }
    }
    return {lo, hi};
}

std::pair<double, double> Chart::XRange() const { return Range(&ChartPoint::x); }
std::pair<double, double> Chart::YRange() const { return Range(&ChartPoint::y); }

// ---------------------------------------------------------------------------------------------
// WidgetSet

WidgetSet::WidgetSet() = default;

WidgetSet::~WidgetSet() = default;

// Takes ownership last, after the raw pointer has been indexed. Widgets live on the heap, so the
// pointers in m_byName and m_order survive growth of m_owned. A duplicate is owned too, which
// keeps the reference returned by Add valid, but it is absent from m_order and so from All() and
// Count().
void WidgetSet::Insert(std::unique_ptr<Widget> widget) {
    Widget* raw = widget.get();
    raw->m_owner = this;
    auto [it, added] = m_byName.try_emplace(raw->Name(), raw);
    if (!added) {
        Log::Error("A widget named '{}' is already in this set; the second one cannot be found.",
                   raw->Name());
        assert(false && "duplicate widget name");
    } else {
        m_order.push_back(raw);
    }
    m_owned.push_back(std::move(widget));
}

Text& WidgetSet::AddText(std::string name, std::string text) {
    return Add<Text>(std::move(name), std::move(text));
}

Button& WidgetSet::AddButton(std::string name, std::string label, std::function<void()> onClick) {
    return Add<Button>(std::move(name), std::move(label), std::move(onClick));
}

Image& WidgetSet::AddImage(std::string name, std::string sprite) {
    return Add<Image>(std::move(name), std::move(sprite));
}

Slider& WidgetSet::AddSlider(std::string name, float minValue, float maxValue, float value) {
    return Add<Slider>(std::move(name), minValue, maxValue, value);
}

Toggle& WidgetSet::AddToggle(std::string name, bool on) { return Add<Toggle>(std::move(name), on); }

ListContainer& WidgetSet::AddList(std::string name, std::function<void(ListItem&)> itemBuilder) {
    return Add<ListContainer>(std::move(name), std::move(itemBuilder));
}

Chart& WidgetSet::AddChart(std::string name) { return Add<Chart>(std::move(name)); }

Widget* WidgetSet::Find(std::string_view name) const {
    // The map's transparent comparator lets the view be compared directly, with no temporary
    // string.
    auto it = m_byName.find(name);
    return it == m_byName.end() ? nullptr : it->second;
}

Widget* WidgetSet::FindInList(std::string_view name, int key) const {
    for (Widget* w : m_order) {
        if (w->Kind() != WidgetKind::List) continue;
        // The cast relies on the Kind() check above. FindItem covers hidden entries but not pooled
        // ones, and an entry lacking the name lets the search go on to the next list.
        ListItem* item = static_cast<ListContainer*>(w)->FindItem(key);
        if (item == nullptr) continue;
        if (Widget* found = item->Widgets().Find(name)) return found;
    }
    return nullptr;
}

// A set can hang from a list widget, from another set, or from neither; each link present must be
// shown as well.
bool WidgetSet::Shown() const {
    if (!m_active) return false;
    if (m_ownerWidget != nullptr && !m_ownerWidget->Shown()) return false;
    return m_parentSet == nullptr || m_parentSet->Shown();
}

// ---------------------------------------------------------------------------------------------
// Lists

void ListItem::SetVisible(bool visible) {
    m_visible = visible;
    // Both flags are needed: making a pooled entry visible must not activate its widgets while it
    // is outside the list.
    m_widgets.SetActive(m_inList && m_visible);
}

void ListItem::Place(int key, bool inList) {
    m_key = key;
    m_inList = inList;
    // Taken from the pool or put back: shown again, or hidden.
    SetVisible(inList);
}

ListContainer::ListContainer(std::string name, ItemBuilder builder)
    : Widget(std::move(name)), m_builder(std::move(builder)) {}

ListContainer::~ListContainer() = default;

// Pool, m_items and lookups share raw pointers to entries that m_all owns and that are freed only
// with the list, so a reference to an entry outlives Clear(), though its key may change on reuse.
ListItem& ListContainer::Take(int key, bool front) {
    if (FindItem(key) != nullptr) {
        Log::Error("List '{}' already has an entry with key {}.", Name(), key);
        assert(false && "duplicate list key");
    }
    ListItem* item = nullptr;
    bool fresh = false;
    if (!m_pool.empty()) {
        item = m_pool.front();
        m_pool.pop_front();
    } else {
        // Plain new, because the constructor is private and make_unique has no access to it; this
        // class is a friend.
        m_all.push_back(std::unique_ptr<ListItem>(new ListItem()));
        item = m_all.back().get();
        // Set once and kept through pooling, so the entry's widgets always follow the list's own
        // visibility.
        item->m_widgets.m_ownerWidget = this;
        fresh = true;
    }
    item->Place(key, true);
    if (front) {
        m_items.insert(m_items.begin(), item);
    } else {
        m_items.push_back(item);
    }
    // Built once the entry is in the list, so the builder sees its key and can look it up.
    if (fresh && m_builder) m_builder(*item);
    return *item;
}

ListItem& ListContainer::AddItem(int key) { return Take(key, false); }

ListItem& ListContainer::AddItemFront(int key) { return Take(key, true); }

void ListContainer::Clear() {
    // Goes from last to first, which suits lists filled at the front: adding 1, 2, 3 there gives
    // the order 3, 2, 1, and with an empty pool clearing queues 1, 2, 3, so the same refill gives
    // each key its former entry. A list filled at the end hands its last entry to the first new
    // key.
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
        (*it)->Place((*it)->m_key, false);
        m_pool.push_back(*it);
    }
    m_items.clear();
}

ListItem* ListContainer::FindItem(int key) const {
    for (ListItem* item : m_items) {
        if (item->m_key == key) return item;
    }
    return nullptr;
}

// Looks only at each entry's own flag, so the count does not drop when the list itself or its form
// is hidden.
std::size_t ListContainer::Count() const {
    return static_cast<std::size_t>(
        std::count_if(m_items.begin(), m_items.end(), [](const ListItem* i) { return i->Visible(); }));
}

}  // namespace idletree
