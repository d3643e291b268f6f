/*
 * Converts the game's two records, GlobalData and PermanentData, to JSON and back, and checks and
 * repairs what was read. One field list per record, VisitGlobal and VisitPermanent, is walked by
 * three visitors: Writer builds a JSON tree, TextWriter writes the same text directly, and Reader
 * fills a record from a parsed tree. Reading throws RecordJsonError on malformed text or a value
 * of the wrong type, and keeps a field's default where its key is absent. FindUnparsableAmount
 * belongs before RepairImpossibleValues, because the repair passes over amount texts that do not
 * parse.
 */
#include "persistence/RecordJson.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <type_traits>
#include <utility>
#include <vector>

#include <fmt/format.h>

namespace idletree {

namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// ---- the fields, in declaration order (the order of the file) ------------------------------

template <class Record, class Visitor>
void VisitGlobal(Record& d, Visitor& v) {
    // The string is the key in the save and the member is where its value goes. Rename a key and
    // Reader no longer finds the old one, so the field falls back to its default without an error.
    // Record is const when writing and plain when reading, and the field's type picks the
    // visitor's overload.
    v("isAfterVersion", d.isAfterVersion);
    v("ImgIndex", d.ImgIndex);
    v("number", d.number);
    // BigDouble members are written as an object of Mantissa and Exponent but passed over by
    // Reader, so after a read they hold their defaults until they are derived from the texts.
    v("numberD", d.numberD);
    v("MonsterMaxHealthD", d.MonsterMaxHealthD);
    v("MonsterRealHealthD", d.MonsterRealHealthD);
    v("level", d.level);
    v("smallMonster", d.smallMonster);
    v("bestLevel", d.bestLevel);
    v("MonsterMaxHealth", d.MonsterMaxHealth);
    v("MonsterRealHealth", d.MonsterRealHealth);
    v("AdDoubleEndTime", d.AdDoubleEndTime);
    v("isOpenBoss", d.isOpenBoss);
    v("isAutoAttack", d.isAutoAttack);

    v("zf_currentPoint", d.zf_currentPoint);
    v("zf_maxPoint", d.zf_maxPoint);
    v("zf_totalPoint", d.zf_totalPoint);
    v("zf_upgradeList", d.zf_upgradeList);

    v("jx_currentPoint", d.jx_currentPoint);
    v("jx_maxPoint", d.jx_maxPoint);
    v("jx_totalPoint", d.jx_totalPoint);
    v("jx_upgradeList", d.jx_upgradeList);
    v("jx_mialston", d.jx_mialston);
    v("jx_unl", d.jx_unl);

    v("em_unl", d.em_unl);
    v("em_currentPoint", d.em_currentPoint);
    v("em_maxPoint", d.em_maxPoint);
    v("em_totalPoint", d.em_totalPoint);
    // These two are amount texts outside kGlobalAmounts: FindUnparsableAmount does not look at
    // them, and RepairImpossibleValues handles them in a loop of their own.
    v("WorkDone", d.WorkDone);
    v("WorkUnDone", d.WorkUnDone);
    v("em_upgradeList", d.em_upgradeList);
    // A plain list of int levels, unlike the other buyables, which map an int id to an amount
    // text; that is why it is missing from kGlobalLevelMaps.
    v("em_buyables", d.em_buyables);

    v("bk_unl", d.bk_unl);
    v("bk_banking", d.bk_banking);
    v("bk_currentPoint", d.bk_currentPoint);
    v("bk_maxPoint", d.bk_maxPoint);
    v("bk_totalPoint", d.bk_totalPoint);
    v("bk_buyables", d.bk_buyables);

    v("mg_unl", d.mg_unl);
    v("mg_allocated", d.mg_allocated);
    v("mg_currentPoint", d.mg_currentPoint);
    v("mg_maxPoint", d.mg_maxPoint);
    v("mg_totalPoint", d.mg_totalPoint);
    v("mg_buyables", d.mg_buyables);
    v("mg_mialston", d.mg_mialston);

    v("bd_unl", d.bd_unl);
    v("bd_currentPoint", d.bd_currentPoint);
    v("bd_maxPoint", d.bd_maxPoint);
    v("bd_totalPoint", d.bd_totalPoint);
    v("bd_buding", d.bd_buding);
    v("bd_progress", d.bd_progress);
    v("bd_buyables", d.bd_buyables);

    v("sp_unl", d.sp_unl);
    v("sp_magic", d.sp_magic);
    v("sp_currentPoint", d.sp_currentPoint);
    v("sp_maxPoint", d.sp_maxPoint);
    v("sp_totalPoint", d.sp_totalPoint);
    v("sp_buyables", d.sp_buyables);

    v("so_unl", d.so_unl);
    v("so_rating", d.so_rating);
    v("so_currentPoint", d.so_currentPoint);
    v("so_maxPoint", d.so_maxPoint);
    v("so_totalPoint", d.so_totalPoint);
    v("so_buyables", d.so_buyables);

    v("wi_unl", d.wi_unl);
    v("wi_knowledge", d.wi_knowledge);
    v("wi_bought", d.wi_bought);
    v("wi_spent", d.wi_spent);
    v("wi_currentPoint", d.wi_currentPoint);
    v("wi_maxPoint", d.wi_maxPoint);
    v("wi_totalPoint", d.wi_totalPoint);
    v("wi_buyables", d.wi_buyables);
    v("wi_upgradeList", d.wi_upgradeList);

    v("tg_unl", d.tg_unl);
    v("tg_elo", d.tg_elo);
    v("tg_AutoAutoToggles", d.tg_AutoAutoToggles);
    v("tg_autoWorkerUpgrade", d.tg_autoWorkerUpgrade);
    v("tg_autoFinderUpgrade", d.tg_autoFinderUpgrade);
    v("tg_autoSpells", d.tg_autoSpells);
    v("tg_autoSpellRebuyables", d.tg_autoSpellRebuyables);
    v("tg_currentPoint", d.tg_currentPoint);
    v("tg_maxPoint", d.tg_maxPoint);
    v("tg_totalPoint", d.tg_totalPoint);
    v("tg_nowChall", d.tg_nowChall);
    v("tg_buyables", d.tg_buyables);
    v("tg_MialStonList", d.tg_MialStonList);
    v("tg_ChallsList", d.tg_ChallsList);

    v("guyongStartDps", d.guyongStartDps);
    v("offlinePaidId", d.offlinePaidId);
    v("offlinePaidTo", d.offlinePaidTo);
}

template <class Record, class Visitor>
void VisitPermanent(Record& d, Visitor& v) {
    // A field added to PermanentData is saved and loaded only once it is listed here. Its place
    // decides where it stands in the written text; reading goes by key, so the order does not
    // matter there.
    v("offlineTime", d.offlineTime);
    v("gadMoney", d.gadMoney);
    v("diamond", d.diamond);
    v("gadMoneyD", d.gadMoneyD);
    v("diamondD", d.diamondD);
    v("qiandaoDayIndex", d.qiandaoDayIndex);
    v("lastQiandaoTime", d.lastQiandaoTime);
    v("lastQiandaoRefreshTime", d.lastQiandaoRefreshTime);
    v("isShowQiandaoBtn", d.isShowQiandaoBtn);
    v("isShowZSPanel", d.isShowZSPanel);
    v("ad_addSpeedCount", d.ad_addSpeedCount);
    v("ad_lijishouyiCount", d.ad_lijishouyiCount);
    v("lijishouyiTimeCount", d.lijishouyiTimeCount);
    v("count5", d.count5);
    v("count10", d.count10);
    v("count100", d.count100);
    v("isJoinQQ", d.isJoinQQ);
    v("ad_automateZFCount", d.ad_automateZFCount);
    v("ad_automateZFEndTime", d.ad_automateZFEndTime);
    v("ad_automateEMEndTime", d.ad_automateEMEndTime);
    v("ad_AutomateEMUpgEndTime", d.ad_AutomateEMUpgEndTime);
    v("ad_AutomateJXEndTime", d.ad_AutomateJXEndTime);
    v("ad_AutomateSPEndTime", d.ad_AutomateSPEndTime);
    v("AutoSpellRebuyables", d.AutoSpellRebuyables);
    v("AutoWorkerUpgrade", d.AutoWorkerUpgrade);
    v("AutoFinderUpgrade", d.AutoFinderUpgrade);
    v("offlineOwedGold", d.offlineOwedGold);
    v("offlineOwedSeconds", d.offlineOwedSeconds);
    v("offlineOwedId", d.offlineOwedId);
}

// ---- writing -------------------------------------------------------------------------------

// Plain JSON has no NaN or infinity; these three strings stand for them and read back.
OrderedJson DoubleJson(double x) {
    if (std::isnan(x)) return "NaN";
    if (std::isinf(x)) return x > 0 ? "Infinity" : "-Infinity";
    return x;
}

// Builds the tree behind ToJson. The output is ordered_json, so keys keep the order of the visits.
// The result must dump to the same text TextWriter gives, so a change to an overload here needs
// its match there.
struct Writer {
    OrderedJson& out;

    void operator()(const char* key, bool x) { out[key] = x; }
    void operator()(const char* key, int x) { out[key] = x; }
    void operator()(const char* key, std::int64_t x) { out[key] = x; }
    void operator()(const char* key, double x) { out[key] = DoubleJson(x); }
    void operator()(const char* key, const std::string& x) { out[key] = x; }
    void operator()(const char* key, const BigDouble& x) {
        OrderedJson o = OrderedJson::object();
        o["Mantissa"] = DoubleJson(x.Mantissa());
        o["Exponent"] = x.Exponent();
        out[key] = std::move(o);
    }
    void operator()(const char* key, const std::vector<int>& x) { out[key] = x; }
    void operator()(const char* key, const std::vector<double>& x) {
        OrderedJson a = OrderedJson::array();
        for (const double d : x) a.push_back(DoubleJson(d));
        out[key] = std::move(a);
    }
    void operator()(const char* key, const std::map<int, std::string>& x) {
        OrderedJson o = OrderedJson::object();
        // Keys come out in numeric order, 2 before 10, because std::map iterates by int and
        // ordered_json keeps insertion order.
        for (const auto& [k, text] : x) o[std::to_string(k)] = text;
        out[key] = std::move(o);
    }
};

// The stored text written straight into a string, byte for byte what dumping the tree above
// gives: saves run every few seconds and building the tree first cost more than the rest.
class TextWriter {
public:
    // Empties the caller's string first, so one string can serve save after save, as PermanentMgr
    // does with m_jsonText. The string must outlive this object.
    explicit TextWriter(std::string& out) : m_out(out) { m_out.clear(); }
    // Has to be called once after the last field, or the text lacks its closing brace. With no
    // field written the opening brace is missing too, hence the pair.
    void Finish() { m_out += m_first ? "{}" : "}"; }

    void operator()(const char* key, bool x) {
        Key(key);
        m_out += x ? "true" : "false";
    }
    void operator()(const char* key, int x) {
        Key(key);
        Integer(x);
    }
    void operator()(const char* key, std::int64_t x) {
        Key(key);
        Integer(x);
    }
    void operator()(const char* key, double x) {
        Key(key);
        Double(x);
    }
    void operator()(const char* key, const std::string& x) {
        Key(key);
        String(x);
    }
    void operator()(const char* key, const BigDouble& x) {
        Key(key);
        m_out += "{\"Mantissa\":";
        Double(x.Mantissa());
        m_out += ",\"Exponent\":";
        Integer(x.Exponent());
        m_out += '}';
    }
    // Lists of int or double.
    template <class T>
    void operator()(const char* key, const std::vector<T>& x) {
        Key(key);
        m_out += '[';
        for (std::size_t i = 0; i < x.size(); ++i) {
            if (i > 0) m_out += ',';
            if constexpr (std::is_same_v<T, double>) {
                Double(x[i]);
            } else {
                Integer(x[i]);
            }
        }
        m_out += ']';
    }
    void operator()(const char* key, const std::map<int, std::string>& x) {
        Key(key);
        m_out += '{';
        bool first = true;
        for (const auto& [k, text] : x) {
            // The opening quote of a key carries the comma with it, so the entries 1 and 2 give
            // {"1":"5","2":"7"} with no trailing comma.
            m_out += first ? "\"" : ",\"";
            first = false;
            Integer(k);
            m_out += "\":";
            String(text);
        }
        m_out += '}';
    }

private:
    // The keys are plain identifiers and need no escaping.
    void Key(const char* key) {
        m_out += m_first ? "{\"" : ",\"";
        m_first = false;
        m_out += key;
        m_out += "\":";
    }
    template <class I>
    void Integer(I x) {
        // The longest value, the lowest 64-bit integer, takes 20 characters, so 24 is enough and
        // the error code needs no look.
        char buffer[24];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, x).ptr;
        m_out.append(buffer, end);
    }
    void Double(double x) {
        // Both special cases have to be caught before the library call below, which handles finite
        // numbers only.
        if (std::isnan(x)) {
            m_out += "\"NaN\"";
        } else if (std::isinf(x)) {
            m_out += x > 0 ? "\"Infinity\"" : "\"-Infinity\"";
        } else {
            // The library's own shortest form, as its dump writes it.
            char buffer[64];
            const char* end = nlohmann::detail::to_chars(buffer, buffer + sizeof buffer, x);
            m_out.append(buffer, static_cast<std::size_t>(end - buffer));
        }
    }
    void String(const std::string& x) {
        // Printable ASCII is written as it is; anything else (escapes, UTF-8 and its checks,
        // the error for a broken sequence) is left to the library.
        bool plain = true;
        for (const char c : x) {
            const auto u = static_cast<unsigned char>(c);
            // 0x7F and every byte from 0x80 up fail the upper bound; a quote or backslash would
            // end or alter the JSON string if copied as it is.
            if (u < 0x20 || u > 0x7E || c == '"' || c == '\\') {
                plain = false;
                break;
            }
        }
        if (plain) {
            m_out += '"';
            m_out += x;
            m_out += '"';
        } else {
            m_out += OrderedJson(x).dump();
        }
    }

    std::string& m_out;
    bool m_first = true;
};

// ---- reading -------------------------------------------------------------------------------

// A short picture of a value for error messages.
std::string Describe(const Json& j) {
    // Containers are named, not printed: a hostile file may nest deep enough to exhaust the stack.
    if (j.is_structured()) return fmt::format("{} of {} entries", j.type_name(), j.size());
    if (j.is_null()) return "null";
    std::string text = j.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return fmt::format("{} {}", j.type_name(), text);
}

// Ends the whole read, since nothing here catches it: one wrong value refuses the record rather
// than leaving it half filled. Being noreturn, it lets callers go on as if the check had passed.
[[noreturn]] void WrongType(std::string_view key, std::string_view expected, const Json& found) {
    throw RecordJsonError(fmt::format("\"{}\" should hold {} but holds {}", key, expected, Describe(found)));
}

// Stores j in out only if it is a whole number within the range of I, and otherwise returns false
// without touching out. For int, 7 and 5.0 are taken; 5.5, 3000000000 and the text "5" are
// refused.
template <class I>
bool ToInteger(const Json& j, I& out) {
    constexpr auto lo = std::numeric_limits<I>::min();
    constexpr auto hi = std::numeric_limits<I>::max();
    // Unsigned comes first because the library counts unsigned values as integers too; read as
    // int64, one above the signed maximum would wrap to a negative and could pass the test below.
    if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(hi)) return false;
        out = static_cast<I>(u);
        return true;
    }
    if (j.is_number_integer()) {
        const auto s = j.get<std::int64_t>();
        if (s < lo || s > hi) return false;
        out = static_cast<I>(s);
        return true;
    }
    if (j.is_number_float()) {
        // A whole number written with a point (5.0) still is one.
        const double d = j.get<double>();
        // The 64-bit maximum is not exact as a double: it rounds up to 2^63, and adding 1.0 leaves
        // it there, so the strict less-than shuts out 2^63 and its overflowing cast. For 32 bits
        // the bound is 2147483648. The negated form also refuses NaN.
        if (!(d >= static_cast<double>(lo) && d < static_cast<double>(hi) + 1.0) || d != std::trunc(d)) return false;
        out = static_cast<I>(d);
        return true;
    }
    return false;
}

// Takes a JSON number or one of the three strings DoubleJson writes, spelled exactly so; "nan" or
// "5" as a text returns false and leaves out alone.
bool ToDouble(const Json& j, double& out) {
    if (j.is_number()) {
        out = j.get<double>();
        return true;
    }
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        if (s == "NaN") out = std::numeric_limits<double>::quiet_NaN();
        else if (s == "Infinity") out = std::numeric_limits<double>::infinity();
        else if (s == "-Infinity") out = -std::numeric_limits<double>::infinity();
        else return false;
        return true;
    }
    return false;
}

constexpr std::string_view kDoubleKind = "a number (or \"NaN\", \"Infinity\", \"-Infinity\")";

// Fills a record field by field from a JSON object. An absent key leaves the field at the default
// it was built with, so a save without count5 reads as 5; keys that no visit asks for are ignored.
// A present value of the wrong type, null included, throws, except for the BigDouble fields. The
// overloads take plain references, so a field of a type without one fails to compile.
struct Reader {
    const Json& in;

    const Json* Find(const char* key) const {
        auto it = in.find(key);
        return it == in.end() ? nullptr : &*it;
    }

    void operator()(const char* key, bool& x) {
        const Json* j = Find(key);
        if (!j) return;
        if (!j->is_boolean()) WrongType(key, "true or false", *j);
        x = j->get<bool>();
    }
    void operator()(const char* key, int& x) { Integer(key, x); }
    void operator()(const char* key, std::int64_t& x) { Integer(key, x); }
    void operator()(const char* key, double& x) {
        const Json* j = Find(key);
        if (j && !ToDouble(*j, x)) WrongType(key, kDoubleKind, *j);
    }
    void operator()(const char* key, std::string& x) {
        const Json* j = Find(key);
        if (!j) return;
        if (!j->is_string()) WrongType(key, "a text", *j);
        x = j->get<std::string>();
    }
    // The texts beside them are what counts.
    void operator()(const char*, BigDouble&) {}
    void operator()(const char* key, std::vector<int>& x) {
        const Json* j = Find(key);
        if (!j) return;
        if (!j->is_array()) WrongType(key, "a list of whole numbers", *j);
        std::vector<int> list;
        list.reserve(j->size());
        for (const Json& e : *j) {
            int v = 0;
            // The list built so far gives the index for the message: with two entries taken, a bad
            // third one is named em_buyables[2].
            if (!ToInteger(e, v)) WrongType(fmt::format("{}[{}]", key, list.size()), "a 32-bit whole number", e);
            list.push_back(v);
        }
        x = std::move(list);
    }
    void operator()(const char* key, std::vector<double>& x) {
        const Json* j = Find(key);
        if (!j) return;
        if (!j->is_array()) WrongType(key, "a list of numbers", *j);
        std::vector<double> list;
        list.reserve(j->size());
        for (const Json& e : *j) {
            double v = 0;
            if (!ToDouble(e, v)) WrongType(fmt::format("{}[{}]", key, list.size()), kDoubleKind, e);
            list.push_back(v);
        }
        x = std::move(list);
    }
    void operator()(const char* key, std::map<int, std::string>& x) {
        const Json* j = Find(key);
        if (!j) return;
        if (!j->is_object()) WrongType(key, "an object from whole numbers to texts", *j);
        std::map<int, std::string> map;
        for (const auto& [name, value] : j->items()) {
            int k = 0;
            const char* first = name.data();
            const char* last = first + name.size();
            const auto parsed = std::from_chars(first, last, k);
            // from_chars stops at the first foreign character, so comparing ptr with last refuses
            // "12a"; ec refuses "abc" and "3000000000".
            if (name.empty() || parsed.ec != std::errc() || parsed.ptr != last) {
                throw RecordJsonError(fmt::format("\"{}\" has the key \"{}\", which is not a 32-bit whole number",
                                                  key, name.size() > 40 ? name.substr(0, 37) + "..." : name));
            }
            if (!value.is_string()) WrongType(fmt::format("{}[{}]", key, name), "a text", value);
            // Two spellings of one number meet here: "01" and "1" both give 1, and the one visited
            // later wins. items() runs in text order, so that is "1".
            map[k] = value.get<std::string>();
        }
        x = std::move(map);
    }

    template <class I>
    void Integer(const char* key, I& x) {
        const Json* j = Find(key);
        if (j && !ToInteger(*j, x)) {
            WrongType(key, sizeof(I) == 8 ? "a 64-bit whole number" : "a 32-bit whole number", *j);
        }
    }
};

// The library's find on an array or a number just reports nothing found, so without this check
// such a text would load as a record of defaults.
void RequireObject(const Json& json) {
    if (!json.is_object()) throw RecordJsonError(fmt::format("the record is not a JSON object but {}", Describe(json)));
}

// parse_error derives from exception, so its handler has to stand first; both turn library errors
// into RecordJsonError, the type PermanentMgr catches when it loads.
Json ParseText(std::string_view text) {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        throw RecordJsonError(fmt::format("the text is not JSON: {}", e.what()));
    } catch (const Json::exception& e) {
        // A number too large for a double ("5E693") is refused as out of range, not as a
        // syntax error.
        throw RecordJsonError(fmt::format("the text cannot be read as JSON: {}", e.what()));
    }
}

// ---- amount texts --------------------------------------------------------------------------

using TextField = std::pair<const char*, std::string GlobalData::*>;
using MapField = std::pair<const char*, std::map<int, std::string> GlobalData::*>;

// Amount texts checked by FindUnparsableAmount and repaired by RepairImpossibleValues. A new
// amount field has to be listed here as well as in VisitGlobal, or the loops of both functions
// skip it. They reach the field through the member pointer; the name beside it serves only the
// messages.
const TextField kGlobalAmounts[] = {
    {"number", &GlobalData::number},
    {"MonsterMaxHealth", &GlobalData::MonsterMaxHealth},
    {"MonsterRealHealth", &GlobalData::MonsterRealHealth},
    {"zf_currentPoint", &GlobalData::zf_currentPoint},
    {"zf_maxPoint", &GlobalData::zf_maxPoint},
    {"zf_totalPoint", &GlobalData::zf_totalPoint},
    {"jx_currentPoint", &GlobalData::jx_currentPoint},
    {"jx_maxPoint", &GlobalData::jx_maxPoint},
    {"jx_totalPoint", &GlobalData::jx_totalPoint},
    {"em_currentPoint", &GlobalData::em_currentPoint},
    {"em_maxPoint", &GlobalData::em_maxPoint},
    {"em_totalPoint", &GlobalData::em_totalPoint},
    {"bk_currentPoint", &GlobalData::bk_currentPoint},
    {"bk_maxPoint", &GlobalData::bk_maxPoint},
    {"bk_totalPoint", &GlobalData::bk_totalPoint},
    {"mg_allocated", &GlobalData::mg_allocated},
    {"mg_currentPoint", &GlobalData::mg_currentPoint},
    {"mg_maxPoint", &GlobalData::mg_maxPoint},
    {"mg_totalPoint", &GlobalData::mg_totalPoint},
    {"bd_currentPoint", &GlobalData::bd_currentPoint},
    {"bd_maxPoint", &GlobalData::bd_maxPoint},
    {"bd_totalPoint", &GlobalData::bd_totalPoint},
    {"sp_magic", &GlobalData::sp_magic},
    {"sp_currentPoint", &GlobalData::sp_currentPoint},
    {"sp_maxPoint", &GlobalData::sp_maxPoint},
    {"sp_totalPoint", &GlobalData::sp_totalPoint},
    {"so_rating", &GlobalData::so_rating},
    {"so_currentPoint", &GlobalData::so_currentPoint},
    {"so_maxPoint", &GlobalData::so_maxPoint},
    {"so_totalPoint", &GlobalData::so_totalPoint},
    {"wi_knowledge", &GlobalData::wi_knowledge},
    {"wi_bought", &GlobalData::wi_bought},
    {"wi_spent", &GlobalData::wi_spent},
    {"wi_currentPoint", &GlobalData::wi_currentPoint},
    {"wi_maxPoint", &GlobalData::wi_maxPoint},
    {"wi_totalPoint", &GlobalData::wi_totalPoint},
    {"tg_elo", &GlobalData::tg_elo},
    {"tg_currentPoint", &GlobalData::tg_currentPoint},
    {"tg_maxPoint", &GlobalData::tg_maxPoint},
    {"tg_totalPoint", &GlobalData::tg_totalPoint},
};

// The same use, for maps from an int id to an amount text. RepairImpossibleValues compares the
// member pointer with bk_buyables, whose entries may be infinite.
const MapField kGlobalLevelMaps[] = {
    {"bk_buyables", &GlobalData::bk_buyables}, {"mg_buyables", &GlobalData::mg_buyables},
    {"bd_buyables", &GlobalData::bd_buyables}, {"sp_buyables", &GlobalData::sp_buyables},
    {"so_buyables", &GlobalData::so_buyables}, {"wi_buyables", &GlobalData::wi_buyables},
    {"tg_buyables", &GlobalData::tg_buyables},
};

// Returns nothing for a text that parses, otherwise a sentence for the error message. The value is
// dumped as JSON so that quotes and control characters show escaped, and the replace handler copes
// with a character cut in half by the 37-byte limit.
std::optional<std::string> CheckAmount(std::string_view key, const std::string& text) {
    if (BigDouble::TryParse(text)) return std::nullopt;
    std::string shown = text.size() > 40 ? text.substr(0, 37) + "..." : text;
    return fmt::format("\"{}\" holds {}, which is not a number", key,
                       Json(shown).dump(-1, ' ', false, Json::error_handler_t::replace));
}

}  // namespace

OrderedJson ToJson(const GlobalData& record) {
    OrderedJson out = OrderedJson::object();
    Writer w{out};
    VisitGlobal(record, w);
    return out;
}

OrderedJson ToJson(const PermanentData& record) {
    OrderedJson out = OrderedJson::object();
    Writer w{out};
    VisitPermanent(record, w);
    return out;
}

void WriteJsonText(const GlobalData& record, std::string& out) {
    TextWriter w(out);
    VisitGlobal(record, w);
    w.Finish();
}

void WriteJsonText(const PermanentData& record, std::string& out) {
    TextWriter w(out);
    VisitPermanent(record, w);
    w.Finish();
}

std::string ToJsonText(const GlobalData& record) {
    std::string out;
    WriteJsonText(record, out);
    return out;
}

std::string ToJsonText(const PermanentData& record) {
    std::string out;
    WriteJsonText(record, out);
    return out;
}

// The record starts with its defaults and is returned only after the whole field list has been
// visited; a throw on the way drops it. Amount texts are not judged here, so "abc" passes as a
// text until FindUnparsableAmount.
GlobalData GlobalDataFromJson(const Json& json) {
    RequireObject(json);
    GlobalData record;
    Reader r{json};
    VisitGlobal(record, r);
    return record;
}

PermanentData PermanentDataFromJson(const Json& json) {
    RequireObject(json);
    PermanentData record;
    Reader r{json};
    VisitPermanent(record, r);
    return record;
}

GlobalData GlobalDataFromJsonText(std::string_view text) { return GlobalDataFromJson(ParseText(text)); }
PermanentData PermanentDataFromJsonText(std::string_view text) { return PermanentDataFromJson(ParseText(text)); }

// Prefers the display text and falls back to the E form when the display text loses something: it
// is parsed again, and only an identical mantissa and exponent let it through. If the display
// rounded 1.23456 to 1.23, the mantissas would differ and the E form would be stored.
std::string StoredAmountText(const BigDouble& amount) {
    std::string display = amount.ToString();
    const std::optional<BigDouble> back = BigDouble::TryParse(display);
    // Compared as bits, since == would call 0.0 and -0.0 equal and a NaN unequal to itself.
    if (back && std::bit_cast<std::uint64_t>(back->Mantissa()) == std::bit_cast<std::uint64_t>(amount.Mantissa()) &&
        back->Exponent() == amount.Exponent()) {
        return display;
    }
    return amount.ToString("E");
}

// Reports the first bad text only, by its table name or, in a level map, by name and id, such as
// bk_buyables[11]. Nothing is changed.
std::optional<std::string> FindUnparsableAmount(const GlobalData& record) {
    for (const auto& [key, field] : kGlobalAmounts) {
        if (auto bad = CheckAmount(key, record.*field)) return bad;
    }
    for (const auto& [key, field] : kGlobalLevelMaps) {
        for (const auto& [id, text] : record.*field) {
            if (auto bad = CheckAmount(fmt::format("{}[{}]", key, id), text)) return bad;
        }
    }
    return std::nullopt;
}

std::optional<std::string> FindUnparsableAmount(const PermanentData& record) {
    // An empty text is let through because it stands for no amount; the loader writes the zero
    // text in its place.
    if (!record.gadMoney.empty()) {
        if (auto bad = CheckAmount("gadMoney", record.gadMoney)) return bad;
    }
    if (!record.diamond.empty()) {
        if (auto bad = CheckAmount("diamond", record.diamond)) return bad;
    }
    if (!record.offlineOwedGold.empty()) {
        if (auto bad = CheckAmount("offlineOwedGold", record.offlineOwedGold)) return bad;
    }
    return std::nullopt;
}

namespace {

// A double as the file spells it.
std::string FileSpelling(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    return fmt::format("{}", v);
}

// An amount text that no game writes: not a number, or below 0. (Infinity is left: the late game
// reaches it.) Rewritten to "0" with a note.
void RepairAmount(std::vector<std::string>& notes, std::string_view name, std::string& text, bool infiniteToo) {
    const std::optional<BigDouble> v = BigDouble::TryParse(text);
    // A text that does not parse is left as it is, without a note. NaN is tested by itself, ahead
    // of the comparison. infiniteToo adds infinity to what is refused: with it an infinite amount
    // becomes "0", without it the amount stays.
    if (!v || (!v->IsNaN() && *v >= BigDouble::Zero && (!infiniteToo || v->IsFinite()))) return;
    notes.push_back(fmt::format("The save's {0} was {1}, which no game can hold; it is read as 0.", name, text));
    text = "0";
}

}  // namespace

// Changes the record in place and returns one note per repair, or an empty list when nothing was
// changed. The order matters: level comes before bestLevel, which may copy it.
std::vector<std::string> RepairImpossibleValues(GlobalData& d) {
    std::vector<std::string> notes;
    constexpr std::int64_t kMaxLevel = std::int64_t{1} << 53;  // far past any play; no overflow
    const auto fixInt = [&notes](const char* name, auto& v, auto lo, auto hi, auto to) {
        if (v >= lo && v <= hi) return;
        notes.push_back(fmt::format("The save's {0} was {1}, which no game can hold; it is read as {2}.", name, v, to));
        v = to;
    };
    // Clamped to the nearer bound, so -5 becomes 1 and anything past 2^53 becomes 2^53.
    fixInt("level", d.level, std::int64_t{1}, kMaxLevel, std::clamp(d.level, std::int64_t{1}, kMaxLevel));
    // Uses level as just repaired: with level 12 and bestLevel 0, bestLevel becomes 12. Above the
    // range it becomes kMaxLevel.
    fixInt("bestLevel", d.bestLevel, std::int64_t{1}, kMaxLevel, d.bestLevel < 1 ? d.level : kMaxLevel);
    fixInt("smallMonster", d.smallMonster, 0, 4, 0);
    fixInt("ImgIndex", d.ImgIndex, std::int64_t{1}, std::int64_t{37}, std::int64_t{1});
    fixInt("tg_nowChall", d.tg_nowChall, 0, 6, 0);
    // A monster's health is a finite amount of at least 0; otherwise the monster is the empty one
    // of a new game (an ordinary one, not a boss), which the next tap replaces with one of its level.
    const auto healthy = [](const std::string& text) {
        const std::optional<BigDouble> h = BigDouble::TryParse(text);
        return h && h->IsFinite() && *h >= BigDouble::Zero;
    };
    // One bad value resets the pair: a maximum of 100 with -5 left gives 0 and 0, and smallMonster
    // goes to 0 with them.
    if (!healthy(d.MonsterMaxHealth) || !healthy(d.MonsterRealHealth)) {
        notes.push_back(fmt::format("The save's monster health {0}/{1} is not an amount a monster can have; "
                                    "the monster is read as the empty one of a new game.",
                                    d.MonsterRealHealth, d.MonsterMaxHealth));
        d.MonsterMaxHealth = "0";
        d.MonsterRealHealth = "0";
        d.smallMonster = 0;
    }
    // Amounts, levels, timers and deposits only ever grow from 0. Levels and timers are counted
    // one at a time, so they are never infinite either; a deposit measures an amount, which may be.
    for (const auto& [key, field] : kGlobalAmounts) {
        // Already settled above, by a stricter rule: infinity is kept for the amounts of this loop
        // but not for a monster's health.
        if (field == &GlobalData::MonsterMaxHealth || field == &GlobalData::MonsterRealHealth) continue;
        RepairAmount(notes, key, d.*field, false);
    }
    for (int& level : d.em_buyables) fixInt("em_buyables level", level, 0, std::numeric_limits<int>::max(), 0);
    // The exorcisms done and undone are counts; the layer would read one that is not a number as 1.
    for (const auto& [key, field] : {std::pair{"WorkDone", &GlobalData::WorkDone}, std::pair{"WorkUnDone", &GlobalData::WorkUnDone}}) {
        const std::optional<BigDouble> v = BigDouble::TryParse(d.*field);
        // A text that does not parse is left as it is here, and FindUnparsableAmount does not
        // report it either. Infinity stays too.
        if (v && (v->IsNaN() || *v < BigDouble::Zero)) {
            notes.push_back(fmt::format("The save's {0} was {1}, which no game can hold; it is read as 0.", key, d.*field));
            d.*field = "0";
        }
    }
    // The temple's research under way: one of its seven, or none; its progress grows from 0 (past
    // the doubles it is written as Infinity, which the game writes itself).
    fixInt("bd_buding", d.bd_buding, 0, 7, 0);
    // NaN compares false with everything, so the test for below 0 alone would let it through.
    if (std::isnan(d.bd_progress) || d.bd_progress < 0) {
        notes.push_back(fmt::format("The save's bd_progress was {0}, which no game can hold; it is read as 0.",
                                    FileSpelling(d.bd_progress)));
        d.bd_progress = 0;
    }
    for (const auto& [key, field] : kGlobalLevelMaps) {
        const bool deposits = field == &GlobalData::bk_buyables;
        // The last argument is true for levels and timers, so an infinite one becomes "0", and
        // false for the deposits of bk_buyables, where it is kept.
        for (auto& [id, text] : d.*field) RepairAmount(notes, fmt::format("{} entry {}", key, id), text, !deposits);
    }
    return notes;
}

// Past 68 years of time away, which the time's label cannot show.
constexpr double kMaxOwedSeconds = 2147483647.0;

std::vector<std::string> RepairImpossibleValues(PermanentData& d) {
    std::vector<std::string> notes;
    if (!d.diamond.empty()) RepairAmount(notes, "diamond", d.diamond, false);
    if (!d.gadMoney.empty()) RepairAmount(notes, "gadMoney", d.gadMoney, false);
    // Infinite when the output is: the late game reaches it, and the offer is the player's.
    if (!d.offlineOwedGold.empty()) RepairAmount(notes, "offlineOwedGold", d.offlineOwedGold, false);
    // The day's counts of videos watched and boosts bought only grow from 0 (a count below it
    // would pay a video's diamonds negative, or allow more boosts than a day has).
    const auto count = [&notes](const char* name, int& v) {
        if (v >= 0) return;
        notes.push_back(fmt::format("The save's {0} was {1}, which no game can hold; it is read as 0.", name, v));
        v = 0;
    };
    count("ad_addSpeedCount", d.ad_addSpeedCount);
    count("ad_lijishouyiCount", d.ad_lijishouyiCount);
    count("ad_automateZFCount", d.ad_automateZFCount);
    const double owed = d.offlineOwedSeconds;
    if (std::isnan(owed) || owed < 0 || owed > kMaxOwedSeconds) {
        // Too long a time is cut to the limit, so 3000000000 becomes 2147483647, and infinity does
        // too; a negative or NaN fails the comparison and becomes 0.
        const double to = owed > kMaxOwedSeconds ? kMaxOwedSeconds : 0.0;
        notes.push_back(fmt::format("The save's offlineOwedSeconds was {0}, which no game can hold; it is read as {1}.",
                                    FileSpelling(owed), to));
        d.offlineOwedSeconds = to;
    }
    return notes;
}

}  // namespace idletree
