#pragma once
// Fields and no-argument operations by their exact names: read as a value text, written from
// one, and whether they can be written at all. The console reaches the whole game through these
// tables (one per layer, per record, per form), so a layer or screen that gains a field adds a
// row and the field is readable by its name.
//
//   FieldTable<BankEntity> t;
//   t.Field("bankTime", &BankEntity::bankTime)                          // read and written in place
//    .Property("banking", &BankEntity::banking, &BankEntity::Setbanking)  // written through the setter
//    .Query("MainDisplay", &BankEntity::MainDisplay);                   // read only
//
// Value texts: big numbers in save text (display text on request), doubles and floats in the
// shortest round-trip form of their own precision, bools true/false, integers in decimal, texts
// as they are with line breaks written \n, lists [a,b], int-keyed maps {1:"0",2:1.5E5} (each value
// in its own form, texts quoted) and `absent` for what is not there.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/BigDouble.h"
#include "core/EntityBase.h"
#include "core/Items.h"
#include "core/Layer.h"

namespace idletree {

// A value that cannot be read or written as asked; the message says why.
class FieldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How big numbers are shown: the save text ("1.5E5") or the display text.
enum class ValueForm { Save, Display };

inline constexpr std::string_view kAbsentText = "absent";

// ---- value texts --------------------------------------------------------------------------------

// A text with its line breaks written \n (and \r), so that it stays on one line.
std::string EscapeLineBreaks(std::string_view text);
// The reverse, for texts typed in: \n and \r become line breaks.
std::string UnescapeLineBreaks(std::string_view text);
// A text inside a list or map: in double quotes, with \" \\ \n \r escaped.
std::string QuotedText(std::string_view text);

namespace detail {
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsStdArray : std::false_type {};
template <class T, std::size_t N> struct IsStdArray<std::array<T, N>> : std::true_type {};
template <class T> struct IsIntMap : std::false_type {};
template <class V, class C, class A> struct IsIntMap<std::map<int, V, C, A>> : std::true_type {};
template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
inline constexpr bool IsText = std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view> ||
                               std::is_same_v<T, const char*> || std::is_same_v<T, char*>;

std::string ScalarText(const BigDouble& v, ValueForm form);
std::string ScalarText(double v);
std::string ScalarText(float v);
std::string ScalarText(bool v);
std::string ScalarText(long long v);
std::string ScalarText(unsigned long long v);

// One item of a list or map, or a value alone (`nested` false).
template <class T>
std::string AnyText(const T& v, ValueForm form, bool nested);

template <class Range>
std::string ListText(const Range& list, ValueForm form) {
    std::string out = "[";
    bool first = true;
    using Item = typename Range::value_type;  // not the proxy a vector<bool> hands out
    for (const Item& item : list) {
        if (!first) out += ',';
        first = false;
        out += AnyText(item, form, true);
    }
    return out + "]";
}

template <class T>
std::string AnyText(const T& v, ValueForm form, bool nested) {
    if constexpr (std::is_same_v<T, BigDouble>) {
        return ScalarText(v, form);
    } else if constexpr (std::is_same_v<T, bool>) {
        return ScalarText(v);
    } else if constexpr (std::is_enum_v<T>) {
        return ScalarText(static_cast<long long>(v));
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        return ScalarText(static_cast<long long>(v));
    } else if constexpr (std::is_integral_v<T>) {
        return ScalarText(static_cast<unsigned long long>(v));
    } else if constexpr (std::is_same_v<T, double> || std::is_same_v<T, float>) {
        return ScalarText(v);
    } else if constexpr (requires { v.Hex(); }) {
        return v.Hex();  // a colour: #RRGGBB
    } else if constexpr (IsText<T>) {
        std::string_view text;
        if constexpr (std::is_pointer_v<T>) {
            if (v != nullptr) text = v;
        } else {
            text = v;
        }
        return nested ? QuotedText(text) : EscapeLineBreaks(text);
    } else if constexpr (IsVector<T>::value || IsStdArray<T>::value) {
        return ListText(v, form);
    } else if constexpr (IsIntMap<T>::value) {
        std::string out = "{";
        bool first = true;
        for (const auto& [key, value] : v) {
            if (!first) out += ',';
            first = false;
            out += ScalarText(static_cast<long long>(key));
            out += ':';
            out += AnyText(value, form, true);
        }
        return out + "}";
    } else if constexpr (IsOptional<T>::value) {
        return v ? AnyText(*v, form, nested) : std::string(kAbsentText);
    } else if constexpr (std::is_pointer_v<T>) {
        // Lists a layer shares with the save record are held by pointer.
        return v != nullptr ? AnyText(*v, form, nested) : std::string(kAbsentText);
    } else {
        static_assert(sizeof(T) == 0, "no value text for this type: add one to FieldTable.h");
    }
}

// ---- reading typed values -----------------------------------------------------------------------

BigDouble ParseBig(std::string_view text);
double ParseDouble(std::string_view text);
float ParseFloat(std::string_view text);
bool ParseBool(std::string_view text);
long long ParseInteger(std::string_view text, long long min, long long max);
unsigned long long ParseUnsigned(std::string_view text, unsigned long long max);

// The items of "[a,b]" and the pairs of "{1:a,2:b}", each item as written (a quoted text keeps
// its quotes, so that it can be told from a bare word).
std::vector<std::string> SplitList(std::string_view text);
std::vector<std::pair<int, std::string>> SplitMap(std::string_view text);
// An item of a list or map that is a text: quoted (escapes undone) or a bare word.
std::string ItemText(std::string_view item);

template <class T>
T ParseAny(std::string_view text, bool nested);

template <class T>
void AssignAny(T& target, std::string_view text) {
    if constexpr (IsStdArray<T>::value) {
        const std::vector<std::string> items = SplitList(text);
        if (items.size() != target.size()) {
            throw FieldError("needs a list of exactly " + std::to_string(target.size()) + " items");
        }
        T parsed{};
        for (std::size_t i = 0; i < items.size(); ++i) parsed[i] = ParseAny<typename T::value_type>(items[i], true);
        target = parsed;
    } else {
        target = ParseAny<T>(text, false);
    }
}

template <class T>
T ParseAny(std::string_view text, bool nested) {
    if constexpr (std::is_same_v<T, BigDouble>) {
        return ParseBig(text);
    } else if constexpr (std::is_same_v<T, bool>) {
        return ParseBool(text);
    } else if constexpr (std::is_enum_v<T>) {
        using U = std::underlying_type_t<T>;
        return static_cast<T>(ParseAny<U>(text, nested));
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        return static_cast<T>(ParseInteger(text, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
    } else if constexpr (std::is_integral_v<T>) {
        return static_cast<T>(ParseUnsigned(text, std::numeric_limits<T>::max()));
    } else if constexpr (std::is_same_v<T, double>) {
        return ParseDouble(text);
    } else if constexpr (std::is_same_v<T, float>) {
        return ParseFloat(text);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return nested ? ItemText(text) : UnescapeLineBreaks(text);
    } else if constexpr (IsVector<T>::value) {
        T out;
        for (const std::string& item : SplitList(text)) out.push_back(ParseAny<typename T::value_type>(item, true));
        return out;
    } else if constexpr (IsIntMap<T>::value) {
        T out;
        for (const auto& [key, item] : SplitMap(text)) out[key] = ParseAny<typename T::mapped_type>(item, true);
        return out;
    } else {
        static_assert(sizeof(T) == 0, "this type cannot be written from a text: add a parser to FieldTable.h");
    }
}

template <class T>
using Plain = std::remove_cvref_t<T>;

// Writes a field from a text. The text is read into a copy first, so that a bad one leaves the
// field as it was; a list held by pointer is the shared object itself, so its contents are
// written and the pointer kept.
template <class T>
void WriteField(T& target, std::string_view text) {
    if constexpr (std::is_pointer_v<T> && !IsText<T>) {
        if (target == nullptr) throw FieldError("there is nothing to write to yet");
        auto copy = *target;
        AssignAny(copy, text);
        *target = std::move(copy);
    } else {
        T copy = target;
        AssignAny(copy, text);
        target = std::move(copy);
    }
}

}  // namespace detail

// The value text of anything a table can hold.
template <class T>
std::string FieldText(const T& value, ValueForm form = ValueForm::Save) {
    return detail::AnyText(value, form, false);
}

// Reads a value text into a typed value; throws FieldError with the reason.
template <class T>
T ParseFieldValue(std::string_view text) {
    T value{};
    detail::AssignAny(value, text);
    return value;
}

// ---- the tables ---------------------------------------------------------------------------------

template <class Owner>
class FieldTable {
public:
    using Getter = std::function<std::string(Owner&, ValueForm)>;
    using Setter = std::function<void(Owner&, std::string_view)>;
    using ArgGetter = std::function<std::string(Owner&, long long, ValueForm)>;

    struct Row {
        std::string name;
        Getter get;        // empty for a row that takes an argument
        Setter set;        // empty: read only
        ArgGetter getArg;  // NAME.N: a query with one integer argument
        bool Settable() const { return static_cast<bool>(set); }
        bool TakesArgument() const { return static_cast<bool>(getArg); }
    };

    // A field read and written in place. `ref` is a data member pointer or a callable giving a
    // reference to the value.
    template <class Ref>
    FieldTable& Field(std::string name, Ref ref) {
        Row row;
        row.name = std::move(name);
        row.get = [ref](Owner& o, ValueForm form) { return FieldText(std::invoke(ref, o), form); };
        row.set = [ref](Owner& o, std::string_view text) { detail::WriteField(std::invoke(ref, o), text); };
        return Add(std::move(row));
    }

    // Read through `get`, written through `set`, so that setting has the setter's effects
    // (events, clamping). Both may be member function pointers or callables.
    template <class Get, class Set>
    FieldTable& Property(std::string name, Get get, Set set) {
        Row row;
        row.name = std::move(name);
        row.get = [get](Owner& o, ValueForm form) { return FieldText(std::invoke(get, o), form); };
        row.set = [set](Owner& o, std::string_view text) {
            using T = detail::Plain<std::invoke_result_t<Get, Owner&>>;
            std::invoke(set, o, ParseFieldValue<T>(text));
        };
        return Add(std::move(row));
    }

    // Read only: a field that is not to be written, or a no-argument operation (run as the game
    // runs it, with whatever it changes).
    template <class Get>
    FieldTable& Query(std::string name, Get get) {
        Row row;
        row.name = std::move(name);
        row.get = [get](Owner& o, ValueForm form) { return FieldText(std::invoke(get, o), form); };
        return Add(std::move(row));
    }

    // Read only, one integer argument, reached as NAME.N. `get` takes (Owner&, long long).
    template <class Get>
    FieldTable& QueryWithArg(std::string name, Get get) {
        Row row;
        row.name = std::move(name);
        row.getArg = [get](Owner& o, long long arg, ValueForm form) { return FieldText(std::invoke(get, o, arg), form); };
        return Add(std::move(row));
    }

    // Any row, for what the helpers above do not cover.
    FieldTable& Add(Row row) {
        auto same = std::find_if(m_rows.begin(), m_rows.end(), [&](const Row& r) { return r.name == row.name; });
        // A later row of the same name replaces the earlier one, so a layer can refine a common row.
        if (same != m_rows.end()) {
            *same = std::move(row);
        } else {
            m_rows.push_back(std::move(row));
        }
        return *this;
    }

    // Null when there is no row of that name.
    const Row* Find(std::string_view name) const {
        for (const Row& r : m_rows) {
            if (r.name == name) return &r;
        }
        return nullptr;
    }
    const std::vector<Row>& Rows() const { return m_rows; }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        names.reserve(m_rows.size());
        for (const Row& r : m_rows) names.push_back(r.name);
        return names;
    }

    // The same rows over a base class of Owner (a layer's table as one of EntityBase). The caller
    // guarantees that every object it passes is an Owner.
    template <class Base>
    FieldTable<Base> Over() const {
        static_assert(std::is_base_of_v<Base, Owner>);
        FieldTable<Base> out;
        for (const Row& r : m_rows) {
            typename FieldTable<Base>::Row b;
            b.name = r.name;
            if (r.get) b.get = [g = r.get](Base& o, ValueForm f) { return g(static_cast<Owner&>(o), f); };
            if (r.set) b.set = [s = r.set](Base& o, std::string_view t) { s(static_cast<Owner&>(o), t); };
            if (r.getArg) {
                b.getArg = [g = r.getArg](Base& o, long long a, ValueForm f) { return g(static_cast<Owner&>(o), a, f); };
            }
            out.Add(std::move(b));
        }
        return out;
    }

    // Appends another table's rows (common rows first, then a layer's own).
    FieldTable& Append(const FieldTable& other) {
        for (const Row& r : other.m_rows) Add(r);
        return *this;
    }

private:
    std::vector<Row> m_rows;
};

// ---- layers ---------------------------------------------------------------------------------

// What a layer's items are and where their state lives. Each family is optional: a layer without
// buyables leaves it empty. Ids outside the pool are for the caller to refuse (Ids()).
struct UpgradeAccess {
    std::function<ItemPool<ZFItemInterface>&(EntityBase&)> pool;
    std::function<std::vector<int>*(EntityBase&)> owned;  // the owned ids
};

struct MilestoneAccess {
    std::function<ItemPool<MillstonItemBase>&(EntityBase&)> pool;
    std::function<std::vector<int>*(EntityBase&)> owned;
};

// Buyable levels, wherever a layer keeps them (a map from id, or EM's list by id).
struct BuyableAccess {
    std::function<ItemPool<BuyablesBase>&(EntityBase&)> pool;
    // The level's text, or nothing when the layer holds no level for the id.
    std::function<std::optional<std::string>(EntityBase&, int id, ValueForm)> level;
    std::function<void(EntityBase&, int id, std::string_view text)> setLevel;
    std::function<bool(EntityBase&, int id)> present;
    // true: a level of 0 where there is none; false: no level any more. Throws FieldError when
    // the layer cannot do that.
    std::function<void(EntityBase&, int id, bool present)> setPresent;

    // Levels in a map from id (a missing key has no level).
    template <class Entity, class Map>
    // `amounts`: the entries measure amounts (the bank's deposits), which may be infinite; levels
    // and timers are counted and never are.
    static BuyableAccess InMap(ItemPool<BuyablesBase> Entity::*pool, Map Entity::*levels, bool amounts = false);
    // Levels in a list indexed by id (EM: index 0 holds none). Every id below the list's size has
    // a level; the list cannot lose one.
    template <class Entity>
    static BuyableAccess InIndexedList(ItemPool<BuyablesBase> Entity::*pool, std::vector<int>* Entity::*levels);
};

struct ChallengeAccess {
    std::function<ItemPool<ChallsBase>&(EntityBase&)> pool;
    std::function<std::vector<int>*(EntityBase&)> done;  // completed ids
    std::function<int(EntityBase&)> running;             // 0: none
    std::function<void(EntityBase&, int id)> setRunning;
};

// Everything the console reaches on one layer.
struct LayerFieldTable {
    // points best total unl exponent type, the contract's queries, then the layer's own rows.
    FieldTable<EntityBase> fields;
    std::optional<UpgradeAccess> upgrades;
    std::optional<BuyableAccess> buyables;
    std::optional<MilestoneAccess> milestones;
    std::optional<ChallengeAccess> challenges;
};

// The rows every layer has: its amounts and formula settings, and the contract's no-argument
// queries (Base LayerShown BaseAmount Requires GainMult GainExp CanBuyMax Effect ResetsNothing
// Microtabs ResourceName BaseResourceName).
FieldTable<EntityBase> CommonLayerFields();

// The table of a layer, built once on first use.
const LayerFieldTable& LayerFields(Layer layer);

// One per layer, each in its layer's folder (layers/zf/ZFFields.cpp, ...).
LayerFieldTable MakeZFFields();
LayerFieldTable MakeJXFields();
LayerFieldTable MakeEMFields();
LayerFieldTable MakeBKFields();
LayerFieldTable MakeMGFields();
LayerFieldTable MakeBDFields();
LayerFieldTable MakeSPFields();
LayerFieldTable MakeSOFields();
LayerFieldTable MakeWIFields();
LayerFieldTable MakeTGFields();

// The item families' own reads, by name: upgrades Cost Effect Unl Desc EffectDisplay; buyables
// Cost Effect Unl CanAfford Title Display; milestones RequirementDesc Done EffectDesc; challenges
// Goal Effect EffectDisplay Unl Title Desc Reward.
const FieldTable<ZFItemInterface>& UpgradeItemFields();
const FieldTable<BuyablesBase>& BuyableItemFields();
const FieldTable<MillstonItemBase>& MilestoneItemFields();
const FieldTable<ChallsBase>& ChallengeItemFields();

// ---- templates ---------------------------------------------------------------------------------

template <class Entity, class Map>
BuyableAccess BuyableAccess::InMap(ItemPool<BuyablesBase> Entity::*pool, Map Entity::*levels, bool amounts) {
    BuyableAccess a;
    a.pool = [pool](EntityBase& e) -> ItemPool<BuyablesBase>& { return static_cast<Entity&>(e).*pool; };
    a.level = [levels](EntityBase& e, int id, ValueForm form) -> std::optional<std::string> {
        const Map& m = static_cast<Entity&>(e).*levels;
        auto found = m.find(id);
        if (found == m.end()) return std::nullopt;
        return FieldText(found->second, form);
    };
    a.setLevel = [levels, amounts](EntityBase& e, int id, std::string_view text) {
        Map& m = static_cast<Entity&>(e).*levels;
        const auto level = ParseFieldValue<typename Map::mapped_type>(text);
        // Levels, timers and deposits only grow from 0, and levels one at a time; the loader would
        // read any other as 0.
        if (!(level >= typename Map::mapped_type(0))) {
            throw FieldError(std::string(level != level ? "a level must be a number" : "a level is never below 0") + " (" +
                             std::string(text) + ")");
        }
        if constexpr (requires { level.IsFinite(); }) {
            if (!amounts && !level.IsFinite()) throw FieldError("a level is never infinite (" + std::string(text) + ")");
        }
        m[id] = level;
    };
    a.present = [levels](EntityBase& e, int id) {
        const Map& m = static_cast<Entity&>(e).*levels;
        return m.find(id) != m.end();
    };
    a.setPresent = [levels](EntityBase& e, int id, bool present) {
        Map& m = static_cast<Entity&>(e).*levels;
        if (!present) {
            m.erase(id);
        } else if (m.find(id) == m.end()) {
            m[id] = typename Map::mapped_type(0);
        }
    };
    return a;
}

template <class Entity>
BuyableAccess BuyableAccess::InIndexedList(ItemPool<BuyablesBase> Entity::*pool, std::vector<int>* Entity::*levels) {
    BuyableAccess a;
    a.pool = [pool](EntityBase& e) -> ItemPool<BuyablesBase>& { return static_cast<Entity&>(e).*pool; };
    auto list = [levels](EntityBase& e) -> std::vector<int>* { return static_cast<Entity&>(e).*levels; };
    a.level = [list](EntityBase& e, int id, ValueForm) -> std::optional<std::string> {
        const std::vector<int>* l = list(e);
        if (l == nullptr || id < 0 || static_cast<std::size_t>(id) >= l->size()) return std::nullopt;
        return FieldText((*l)[static_cast<std::size_t>(id)]);
    };
    a.setLevel = [list](EntityBase& e, int id, std::string_view text) {
        std::vector<int>* l = list(e);
        if (l == nullptr) throw FieldError("the layer holds no levels yet");
        const int level = ParseFieldValue<int>(text);
        if (level < 0) throw FieldError("a level is never below 0 (" + std::to_string(level) + ")");
        if (static_cast<std::size_t>(id) >= l->size()) l->resize(static_cast<std::size_t>(id) + 1, 0);
        (*l)[static_cast<std::size_t>(id)] = level;
    };
    a.present = [list](EntityBase& e, int id) {
        const std::vector<int>* l = list(e);
        return l != nullptr && id >= 0 && static_cast<std::size_t>(id) < l->size();
    };
    a.setPresent = [list](EntityBase& e, int id, bool present) {
        std::vector<int>* l = list(e);
        if (l == nullptr) throw FieldError("the layer holds no levels yet");
        if (!present) {
            throw FieldError("this layer keeps a level for every buyable in a list; set the level to 0 instead");
        }
        if (static_cast<std::size_t>(id) >= l->size()) l->resize(static_cast<std::size_t>(id) + 1, 0);
    };
    return a;
}

// The pool and owned list of a layer's upgrades or milestones, from member pointers.
template <class Entity, class Pool>
auto PoolOf(Pool Entity::*pool) {
    return [pool](EntityBase& e) -> Pool& { return static_cast<Entity&>(e).*pool; };
}
template <class Entity>
auto ListOf(std::vector<int>* Entity::*list) {
    return [list](EntityBase& e) -> std::vector<int>* { return static_cast<Entity&>(e).*list; };
}

}  // namespace idletree
