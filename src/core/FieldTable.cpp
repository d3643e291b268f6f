/*
 * Turns typed values into texts and typed texts back into values, and builds the name tables
 * through which layers and item families are read. The templates in the header pick a function
 * here by type: ScalarText for output, the Parse functions, SplitList, SplitMap and ItemText for
 * input. Text that does not fit its type leaves as a FieldError that quotes it. Lists and maps are
 * cut into items first, quotes kept, and each item is then parsed by its own type. The tables for
 * the layers and item families are built on first use and shared from then on.
 */
#include "core/FieldTable.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "core/NumberText.h"

namespace idletree {

// The bus shows a big-number argument in save text, the form every other tool reads.
std::string EscapeLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else {
            out += c;
        }
    }
    return out;
}

// Only the pairs \n and \r are changed; a backslash before anything else, or at the very end,
// stays as typed. So \t remains two characters.
std::string UnescapeLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'n' || text[i + 1] == 'r')) {
            out += text[i + 1] == 'n' ? '\n' : '\r';
            // Steps over the letter of the pair, which would otherwise be added again after the
            // line break.
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// ItemText undoes these escapes. Quotes and backslashes must be escaped because SplitItems ends a
// quoted text at the first bare quote. Commas need nothing, since SplitItems does not split inside
// quotes.
std::string QuotedText(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default: out += c;
        }
    }
    return out + "\"";
}

namespace detail {

// The form matters for big numbers alone; the overloads for other types take none.
std::string ScalarText(const BigDouble& v, ValueForm form) {
    return form == ValueForm::Display ? NumberText(v) : ValueText(v);
}
std::string ScalarText(double v) { return ValueText(v); }
// Kept apart from the double overload so that a float is not widened first: 0.1f as a double would
// read 0.10000000149011612.
std::string ScalarText(float v) { return ValueText(v); }
std::string ScalarText(bool v) { return ValueText(v); }
std::string ScalarText(long long v) { return ValueText(v); }
std::string ScalarText(unsigned long long v) { return ValueText(v); }

namespace {

// A NUL byte is shown as \0: an error's what() would end at it.
std::string Shown(std::string_view text) {
    std::string out = "'";
    for (const char c : text) {
        if (c == '\0') {
            out += "\\0";
        } else {
            out += c;
        }
    }
    return out + "'";
}

}  // namespace

// Turns the number type's own parse error into a FieldError, so that callers have one type to
// catch. A message that fits neither special case is passed on unchanged.
BigDouble ParseBig(std::string_view text) {
    try {
        return BigDouble::Parse(text);
    } catch (const BigDoubleParseError& e) {
        // Its message quotes the text and would end at a NUL byte.
        if (text.find('\0') != std::string_view::npos) throw FieldError("not a number: " + Shown(text));
        // A NaN spelt other than "NaN" ("nan") is refused with the number type's terse wording.
        if (std::string_view(e.what()).starts_with("Invalid argument: ")) throw FieldError("not a number: " + Shown(text));
        throw FieldError(e.what());
    }
}

double ParseDouble(std::string_view text) {
    // The same forms as a big number ("1.5", "2E-3", "NaN", "Infinity"). A finite number beyond
    // a double, or one so small that it would be stored as 0, does not fit the field.
    const BigDouble big = ParseBig(text);
    const double v = big.ToDouble();
    if (big.IsFinite() && !std::isfinite(v)) throw FieldError(Shown(text) + " is too large for a double");
    // The mantissa test lets a real 0 through and refuses only a nonzero number that became 0,
    // such as 1E-400.
    if (big.IsFinite() && big.Mantissa() != 0 && v == 0) throw FieldError(Shown(text) + " is too small for a double");
    return v;
}

// Goes through ParseDouble, so its limits apply first and the narrower ones of a float after. 1E39
// fits a double but is refused here, as a float ends near 3.4E38. Infinity and NaN typed as such
// pass both checks.
float ParseFloat(std::string_view text) {
    const double v = ParseDouble(text);
    const auto f = static_cast<float>(v);
    if (std::isfinite(v) && !std::isfinite(f)) throw FieldError(Shown(text) + " is too large for a float");
    if (v != 0 && f == 0) throw FieldError(Shown(text) + " is too small for a float");
    return f;
}

// The match is exact: "True", "1" or a text with blanks around it is refused.
bool ParseBool(std::string_view text) {
    if (text == "true") return true;
    if (text == "false") return false;
    throw FieldError("not true or false: " + Shown(text));
}

long long ParseInteger(std::string_view text, long long min, long long max) {
    long long v = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v);
    // The direct parse comes first because it keeps every digit: 9007199254740993 read through a
    // double would become 9007199254740992. It counts only if it used the whole text; for "1E3" it
    // stops after the 1, and the slower path below reads 1000.
    if (!text.empty() && ec == std::errc() && p == end) {
        if (v < min || v > max) {
            throw FieldError("out of range: " + Shown(text) + " (" + std::to_string(min) + " to " + std::to_string(max) + ")");
        }
        return v;
    }
    // A whole number in another form a big number takes ("1E3").
    const auto big = BigDouble::TryParse(text);
    // NaN and the infinities fail this test and are reported as not whole, as is 1.5, whose floor
    // is 1.
    if (big && big->IsFinite()) {
        const double d = big->ToDouble();
        if (std::isfinite(d) && std::floor(d) == d) {
            // 2^63 is the first double outside long long.
            const bool inLongLong = d >= -9.223372036854775808e18 && d < 9.223372036854775808e18;
            // Converting a double outside long long is undefined, so the cast waits for the range
            // check. The 0 used otherwise is never returned, because the next test throws first.
            const long long whole = inLongLong ? static_cast<long long>(d) : 0;
            if (!inLongLong || whole < min || whole > max) {
                throw FieldError("out of range: " + Shown(text) + " (" + std::to_string(min) + " to " +
                                 std::to_string(max) + ")");
            }
            return whole;
        }
    }
    throw FieldError("not a whole number: " + Shown(text));
}

// Takes plain decimal digits only. Unlike ParseInteger it has no second path, so "1E3" is refused,
// and so is "-1", as a minus sign is not accepted for an unsigned type.
unsigned long long ParseUnsigned(std::string_view text, unsigned long long max) {
    unsigned long long v = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v);
    if (text.empty() || ec != std::errc() || p != end) throw FieldError("not a whole number: " + Shown(text));
    if (v > max) throw FieldError("out of range: " + Shown(text));
    return v;
}

namespace {

// Splits the inside of a bracketed text at top-level commas; quoted texts may hold commas.
// `form` is how such a value is written, for the message.
std::vector<std::string> SplitItems(std::string_view text, char open, char close, const char* what, const char* form) {
    // The size test must come first: front() and back() need a character, and the size minus 2
    // below would wrap round for a shorter text.
    if (text.size() < 2 || text.front() != open || text.back() != close) {
        throw FieldError(std::string("not a ") + what + ": " + Shown(text) + " (written " + form + ")");
    }
    const std::string_view inner = text.substr(1, text.size() - 2);
    std::vector<std::string> items;
    // "[]" is an empty list, not a list with one empty item, which the check at the end would
    // refuse.
    if (inner.empty()) return items;
    std::string current;
    bool quoted = false;
    for (std::size_t i = 0; i < inner.size(); ++i) {
        const char c = inner[i];
        if (quoted) {
            current += c;
            if (c == '\\' && i + 1 < inner.size()) {
                // Copies the escaped character along with its backslash, so that \" does not close
                // the quote. Both are kept for ItemText to decode. For example, ["a,b",c] gives
                // the items "a,b", still in its quotes, and c.
                current += inner[++i];
            } else if (c == '"') {
                quoted = false;
            }
        } else if (c == '"') {
            quoted = true;
            current += c;
        } else if (c == ',') {
            items.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (quoted) throw FieldError("unterminated quote in " + Shown(text));
    // The last item has no comma after it, so it is added here. In "[a,]" it is empty and is
    // refused below.
    items.push_back(current);
    for (const std::string& item : items) {
        // An empty text can still be an item when written "", since its two quotes are part of the
        // item.
        if (item.empty()) throw FieldError(std::string("empty item in ") + Shown(text));
    }
    return items;
}

}  // namespace

std::vector<std::string> SplitList(std::string_view text) { return SplitItems(text, '[', ']', "list", "[a,b]"); }

std::vector<std::pair<int, std::string>> SplitMap(std::string_view text) {
    std::vector<std::pair<int, std::string>> pairs;
    for (const std::string& item : SplitItems(text, '{', '}', "map", "{KEY:VALUE,...}")) {
        // The first colon ends the key, so a value may hold more of them: 1:"a:b" has the key 1
        // and the value "a:b".
        const std::size_t colon = item.find(':');
        if (colon == std::string::npos || colon == 0 || colon + 1 == item.size()) {
            throw FieldError("not a map entry: " + Shown(item) + " (written KEY:VALUE)");
        }
        const int key = static_cast<int>(
            ParseInteger(std::string_view(item).substr(0, colon), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
        for (const auto& p : pairs) {
            // Keys are compared as numbers, not as written, so {1000:a,1E3:b} is refused as well.
            if (p.first == key) throw FieldError("key " + std::to_string(key) + " appears twice in " + Shown(text));
        }
        pairs.emplace_back(key, item.substr(colon + 1));
    }
    return pairs;
}

std::string ItemText(std::string_view item) {
    if (item.size() >= 2 && item.front() == '"' && item.back() == '"') {
        std::string out;
        const std::string_view inner = item.substr(1, item.size() - 2);
        for (std::size_t i = 0; i < inner.size(); ++i) {
            if (inner[i] == '\\' && i + 1 < inner.size()) {
                const char n = inner[++i];
                // The character after a backslash is consumed with it, so an escaped backslash
                // followed by n gives a backslash and an n, not a line break. Any character other
                // than n and r stands for itself, which covers \" and \\.
                out += n == 'n' ? '\n' : n == 'r' ? '\r' : n;
            } else {
                out += inner[i];
            }
        }
        return out;
    }
    return UnescapeLineBreaks(item);
}

}  // namespace detail

// ---- layers --------------------------------------------------------------------------------

FieldTable<EntityBase> CommonLayerFields() {
    // Built anew and returned by value at each call, so a layer can add its own rows to the copy;
    // a row with a name already present replaces the common one. The Field rows can be written,
    // the Query rows only read.
    FieldTable<EntityBase> t;
    t.Field("points", &EntityBase::points)
        .Field("best", &EntityBase::best)
        .Field("total", &EntityBase::total)
        .Field("unl", &EntityBase::unl)
        .Field("exponent", &EntityBase::exponent)
        .Field("type", &EntityBase::type)
        .Query("Base", &EntityBase::Base)
        .Query("LayerShown", &EntityBase::LayerShown)
        .Query("BaseAmount", &EntityBase::BaseAmount)
        .Query("Requires", &EntityBase::Requires)
        .Query("GainMult", &EntityBase::GainMult)
        .Query("GainExp", &EntityBase::GainExp)
        .Query("CanBuyMax", &EntityBase::CanBuyMax)
        .Query("Effect", &EntityBase::Effect)
        .Query("ResetsNothing", &EntityBase::ResetsNothing)
        .Query("Microtabs", &EntityBase::Microtabs)
        .Query("ResourceName", &EntityBase::ResourceName)
        .Query("BaseResourceName", &EntityBase::BaseResourceName);
    return t;
}

const LayerFieldTable& LayerFields(Layer layer) {
    // The order must follow the values of Layer, which index the array. A missing entry would
    // still compile and leave an empty table at the end.
    static const std::array<LayerFieldTable, LayerCount> tables = {
        MakeZFFields(), MakeJXFields(), MakeEMFields(), MakeBKFields(), MakeMGFields(),
        MakeBDFields(), MakeSPFields(), MakeSOFields(), MakeWIFields(), MakeTGFields(),
    };
    // The index is not checked, so the layer must be a real one, below LayerCount.
    return tables[static_cast<std::size_t>(layer)];
}

// The rows hold member pointers, not results, so each read calls the method on the item it is
// given. The returned reference stays valid while the program runs.
const FieldTable<ZFItemInterface>& UpgradeItemFields() {
    static const FieldTable<ZFItemInterface> t = [] {
        FieldTable<ZFItemInterface> f;
        f.Query("Cost", &ZFItemInterface::Cost)
            .Query("Effect", &ZFItemInterface::Effect)
            .Query("Unl", &ZFItemInterface::Unl)
            .Query("Desc", &ZFItemInterface::Desc)
            .Query("EffectDisplay", &ZFItemInterface::EffectDisplay);
        return f;
    }();
    return t;
}

// Has no row for the level, which belongs to the layer and is reached through BuyableAccess.
const FieldTable<BuyablesBase>& BuyableItemFields() {
    static const FieldTable<BuyablesBase> t = [] {
        FieldTable<BuyablesBase> f;
        f.Query("Cost", &BuyablesBase::Cost)
            .Query("Effect", &BuyablesBase::Effect)
            .Query("Unl", &BuyablesBase::Unl)
            .Query("CanAfford", &BuyablesBase::CanAfford)
            .Query("Title", &BuyablesBase::Title)
            .Query("Display", &BuyablesBase::Display);
        return f;
    }();
    return t;
}

// The list of owned ids is reached through MilestoneAccess, so no row here can change it.
const FieldTable<MillstonItemBase>& MilestoneItemFields() {
    static const FieldTable<MillstonItemBase> t = [] {
        FieldTable<MillstonItemBase> f;
        f.Query("RequirementDesc", &MillstonItemBase::RequirementDesc)
            .Query("Done", &MillstonItemBase::Done)
            .Query("EffectDesc", &MillstonItemBase::EffectDesc);
        return f;
    }();
    return t;
}

// Covers what a challenge says about itself; which ones are completed or running is held by the
// layer, behind ChallengeAccess.
const FieldTable<ChallsBase>& ChallengeItemFields() {
    static const FieldTable<ChallsBase> t = [] {
        FieldTable<ChallsBase> f;
        f.Query("Goal", &ChallsBase::Goal)
            .Query("Effect", &ChallsBase::Effect)
            .Query("EffectDisplay", &ChallsBase::EffectDisplay)
            .Query("Unl", &ChallsBase::Unl)
            .Query("Title", &ChallsBase::Title)
            .Query("Desc", &ChallsBase::Desc)
            .Query("Reward", &ChallsBase::Reward);
        return f;
    }();
    return t;
}

}  // namespace idletree
