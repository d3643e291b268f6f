/*
 * Pins down the JSON form of the two save records: which keys are written and in what order, which
 * values are read back or refused, and which amounts fail to parse. Two fixtures with every field
 * off its default go out through ToJsonText and back through the matching reader, and the results
 * are compared as JSON trees. ToJson also serves as the reference for the direct text writer,
 * which must match its dump byte for byte. Tables of small cases cover the reader's limits and its
 * error messages, where a refusal means a RecordJsonError naming the culprit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "persistence/RecordJson.h"

using namespace idletree;
using Json = nlohmann::json;
using namespace std::string_literals;

namespace {

// JSON has no literal for these two, so the records carry them as texts.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Every field away from its default, so a field the writer or the reader forgets shows.
GlobalData FullGlobal() {
    GlobalData d;
    d.isAfterVersion = true;
    d.ImgIndex = 17;
    d.number = "1.5E21";
    d.numberD = BigDouble(1.5e21);
    d.MonsterMaxHealthD = BigDouble(800);
    d.MonsterRealHealthD = BigDouble(300);
    // Beyond the 32-bit limit of 2147483647, so a narrowing anywhere on the way would change it.
    d.level = 9000000000LL;
    d.smallMonster = 3;
    d.bestLevel = 9000000001LL;
    d.MonsterMaxHealth = "800";
    d.MonsterRealHealth = "300";
    d.AdDoubleEndTime = 1767000000000LL;
    // Set to false because true is the default; the round trip checks that each field differs from
    // its default.
    d.isOpenBoss = false;
    d.isAutoAttack = false;
    d.zf_currentPoint = "1";
    d.zf_maxPoint = "2";
    d.zf_totalPoint = "3";
    d.zf_upgradeList = {1, 2, 23};
    d.jx_currentPoint = "4";
    d.jx_maxPoint = "5";
    d.jx_totalPoint = "6";
    d.jx_upgradeList = {3};
    d.jx_mialston = {0, 1};
    d.jx_unl = true;
    d.em_unl = true;
    d.em_currentPoint = "7";
    d.em_maxPoint = "8";
    d.em_totalPoint = "9";
    d.WorkDone = "10";
    d.WorkUnDone = "11";
    d.em_upgradeList = {4, 5};
    d.em_buyables = {0, 2, 7};
    d.bk_unl = true;
    d.bk_banking = 16;
    d.bk_currentPoint = "12";
    d.bk_maxPoint = "13";
    d.bk_totalPoint = "14";
    // The negative key shows that the sign survives being turned into an object key.
    d.bk_buyables = {{1, "1.235E5"}, {-3, "0"}};
    d.mg_unl = true;
    d.mg_allocated = "15";
    d.mg_currentPoint = "16";
    d.mg_maxPoint = "17";
    d.mg_totalPoint = "18";
    d.mg_buyables = {{10, "2"}};
    d.mg_mialston = {8};
    d.bd_unl = true;
    d.bd_currentPoint = "19";
    d.bd_maxPoint = "20";
    d.bd_totalPoint = "21";
    d.bd_buding = 4;
    // Not exact in binary, so enough digits must be written for the same double to come back.
    d.bd_progress = 0.1;
    d.bd_buyables = {{7, "3"}};
    d.sp_unl = true;
    d.sp_magic = "22";
    d.sp_currentPoint = "23";
    d.sp_maxPoint = "24";
    d.sp_totalPoint = "25";
    d.sp_buyables = {{1, "4"}, {101, "12.5"}};
    d.so_unl = true;
    d.so_rating = "26";
    d.so_currentPoint = "27";
    d.so_maxPoint = "28";
    d.so_totalPoint = "29";
    d.so_buyables = {{2, "5"}};
    d.wi_unl = true;
    d.wi_knowledge = "30";
    d.wi_bought = "31";
    d.wi_spent = "32";
    d.wi_currentPoint = "33";
    d.wi_maxPoint = "34";
    d.wi_totalPoint = "35";
    d.wi_buyables = {{8, "6"}};
    d.wi_upgradeList = {40};
    d.tg_unl = true;
    d.tg_elo = "1000";
    d.tg_AutoAutoToggles = true;
    d.tg_autoWorkerUpgrade = true;
    d.tg_autoFinderUpgrade = true;
    d.tg_autoSpells = true;
    d.tg_autoSpellRebuyables = true;
    d.tg_currentPoint = "36";
    d.tg_maxPoint = "37";
    d.tg_totalPoint = "38";
    d.tg_nowChall = 6;
    d.tg_buyables = {{2, "7"}};
    d.tg_MialStonList = {0, 6};
    d.tg_ChallsList = {1, 2};
    d.guyongStartDps = {5, 12.25};
    d.offlinePaidId = 8;
    d.offlinePaidTo = 1767600000000;
    return d;
}

// Follows the same rule as FullGlobal: a new field needs a value here that is not its default, and
// its key in the list below, or the round trip fails.
PermanentData FullPermanent() {
    PermanentData d;
    d.offlineTime = 1767000000123LL;
    d.gadMoney = "12";
    d.diamond = "2.5E5";
    d.gadMoneyD = BigDouble(12);
    d.diamondD = BigDouble(250000);
    d.qiandaoDayIndex = 13;
    d.lastQiandaoTime = 1;
    d.lastQiandaoRefreshTime = 2;
    d.isShowQiandaoBtn = false;
    d.isShowZSPanel = true;
    d.ad_addSpeedCount = 6;
    d.ad_lijishouyiCount = 20;
    d.lijishouyiTimeCount = 1;
    d.count5 = 4;
    d.count10 = 9;
    d.count100 = 99;
    d.isJoinQQ = true;
    d.ad_automateZFCount = 1;
    d.ad_automateZFEndTime = 3;
    d.ad_automateEMEndTime = 4;
    d.ad_AutomateEMUpgEndTime = 5;
    d.ad_AutomateJXEndTime = 6;
    d.ad_AutomateSPEndTime = 7;
    d.AutoSpellRebuyables = true;
    d.AutoWorkerUpgrade = true;
    d.AutoFinderUpgrade = true;
    d.offlineOwedGold = "2.5E7";
    // The half keeps this from passing if the field were written as a whole number.
    d.offlineOwedSeconds = 3600.5;
    d.offlineOwedId = 9;
    return d;
}

// The file format: every key, in declaration order.
const std::vector<std::string> kGlobalKeys = {
    "isAfterVersion", "ImgIndex", "number", "numberD", "MonsterMaxHealthD", "MonsterRealHealthD", "level",
    "smallMonster", "bestLevel", "MonsterMaxHealth", "MonsterRealHealth", "AdDoubleEndTime", "isOpenBoss",
    "isAutoAttack", "zf_currentPoint", "zf_maxPoint", "zf_totalPoint", "zf_upgradeList", "jx_currentPoint",
    "jx_maxPoint", "jx_totalPoint", "jx_upgradeList", "jx_mialston", "jx_unl", "em_unl", "em_currentPoint",
    "em_maxPoint", "em_totalPoint", "WorkDone", "WorkUnDone", "em_upgradeList", "em_buyables", "bk_unl",
    "bk_banking", "bk_currentPoint", "bk_maxPoint", "bk_totalPoint", "bk_buyables", "mg_unl", "mg_allocated",
    "mg_currentPoint", "mg_maxPoint", "mg_totalPoint", "mg_buyables", "mg_mialston", "bd_unl", "bd_currentPoint",
    "bd_maxPoint", "bd_totalPoint", "bd_buding", "bd_progress", "bd_buyables", "sp_unl", "sp_magic",
    "sp_currentPoint", "sp_maxPoint", "sp_totalPoint", "sp_buyables", "so_unl", "so_rating", "so_currentPoint",
    "so_maxPoint", "so_totalPoint", "so_buyables", "wi_unl", "wi_knowledge", "wi_bought", "wi_spent",
    "wi_currentPoint", "wi_maxPoint", "wi_totalPoint", "wi_buyables", "wi_upgradeList", "tg_unl", "tg_elo",
    "tg_AutoAutoToggles", "tg_autoWorkerUpgrade", "tg_autoFinderUpgrade", "tg_autoSpells",
    "tg_autoSpellRebuyables", "tg_currentPoint", "tg_maxPoint", "tg_totalPoint", "tg_nowChall", "tg_buyables",
    "tg_MialStonList", "tg_ChallsList", "guyongStartDps", "offlinePaidId", "offlinePaidTo",
};

// The order matters as much as the names, because the check compares the whole list.
const std::vector<std::string> kPermanentKeys = {
    "offlineTime", "gadMoney", "diamond", "gadMoneyD", "diamondD", "qiandaoDayIndex", "lastQiandaoTime",
    "lastQiandaoRefreshTime", "isShowQiandaoBtn", "isShowZSPanel", "ad_addSpeedCount", "ad_lijishouyiCount",
    "lijishouyiTimeCount", "count5", "count10", "count100", "isJoinQQ", "ad_automateZFCount",
    "ad_automateZFEndTime", "ad_automateEMEndTime", "ad_AutomateEMUpgEndTime", "ad_AutomateJXEndTime",
    "ad_AutomateSPEndTime", "AutoSpellRebuyables", "AutoWorkerUpgrade", "AutoFinderUpgrade",
    "offlineOwedGold", "offlineOwedSeconds", "offlineOwedId",
};

// Takes the ordered JSON type, which keeps insertion order; the library's default type would sort
// the keys and hide a change in the file's order.
std::vector<std::string> Keys(const nlohmann::ordered_json& j) {
    std::vector<std::string> keys;
    for (const auto& item : j.items()) keys.push_back(item.key());
    return keys;
}

// The big numbers are not read back; the record that comes back has them at 0.
template <class Record>
void CheckRoundTrip(const Record& full, const Record& defaults, const std::vector<std::string>& keys,
                    const std::function<Record(std::string_view)>& read, const std::function<void(Record&)>& clearBig) {
    const auto written = ToJson(full);
    // Stops the test on a mismatch, because the loop below indexes a const object, which the
    // library does not allow for an absent key.
    ASSERT_EQ(Keys(written), keys);
    const auto plain = ToJson(defaults);
    // A field left at its default would pass even if the reader skipped it, so the fixture itself
    // is checked first.
    for (const auto& key : keys) EXPECT_NE(written[key], plain[key]) << key << " is at its default in the fixture";

    // Goes through the stored text, so the direct writer and the reader are tested together.
    Record back = read(ToJsonText(full));
    Record expected = full;
    // Applied to the expected copy only; zeroing the result as well would hide a reader that did
    // fill them in.
    clearBig(expected);
    // Comparing trees covers each key just listed without the records needing an equality
    // operator.
    EXPECT_EQ(ToJson(back), ToJson(expected));
}

}  // namespace

TEST(RecordJson, GlobalRecordRoundTripsEveryField) {
    // The record type is spelled out because it cannot be deduced from a lambda or function name
    // passed as a std::function.
    CheckRoundTrip<GlobalData>(FullGlobal(), GlobalData(), kGlobalKeys, GlobalDataFromJsonText, [](GlobalData& d) {
        d.numberD = d.MonsterMaxHealthD = d.MonsterRealHealthD = BigDouble::Zero;
    });
}

TEST(RecordJson, PermanentRecordRoundTripsEveryField) {
    // Here two big numbers are written but not read back, against three in the global record.
    CheckRoundTrip<PermanentData>(FullPermanent(), PermanentData(), kPermanentKeys, PermanentDataFromJsonText,
                                  [](PermanentData& d) { d.gadMoneyD = d.diamondD = BigDouble::Zero; });
}

TEST(RecordJson, WritesTheForms) {
    GlobalData d = FullGlobal();
    d.numberD = BigDouble::FromMantissaExponent(1.5, 12);
    d.bd_progress = kInf;
    // Three special values and one ordinary one in a single list: only the special ones turn into
    // texts, and 2.5 stays a number.
    d.guyongStartDps = {kNaN, kInf, -kInf, 2.5};
    const auto j = ToJson(d);

    // Maps from int are objects with decimal keys, not the library's arrays of pairs.
    EXPECT_EQ(j["bk_buyables"], nlohmann::ordered_json::parse(R"({"-3":"0","1":"1.235E5"})"));
    // Mantissa and exponent are stored apart, so 1.5E12 becomes 1.5 and 12 rather than one number.
    EXPECT_EQ(j["numberD"], nlohmann::ordered_json::parse(R"({"Mantissa":1.5,"Exponent":12})"));
    EXPECT_EQ(j["bd_progress"], "Infinity");
    EXPECT_EQ(j["guyongStartDps"], nlohmann::ordered_json::parse(R"(["NaN","Infinity","-Infinity",2.5])"));
    EXPECT_EQ(j["em_buyables"], nlohmann::ordered_json::parse("[0,2,7]"));
    // Stays a JSON number although it exceeds 32 bits.
    EXPECT_EQ(j["level"], 9000000000LL);

    PermanentData p;
    p.diamondD = BigDouble::NaN;
    // The NaN rule for doubles also holds inside a big-number object.
    EXPECT_EQ(ToJson(p)["diamondD"]["Mantissa"], "NaN");
}

TEST(RecordJson, ReadsWhatItAccepts) {
    struct Case {
        const char* what;
        const char* json;
        std::function<void(const GlobalData&)> check;
    };
    // Each case starts from a fresh record, so fields its text does not mention must hold their
    // defaults. The what text names the case in a failure.
    const std::vector<Case> cases = {
        {"empty object: every default", "{}",
         [](const GlobalData& d) { EXPECT_EQ(ToJson(d), ToJson(GlobalData())); }},
        {"an older file without a list", R"({"tg_MialStonList":[1],"level":4})",
         [](const GlobalData& d) {
             // A list absent from the text stays empty and does not make the reader refuse the
             // record.
             EXPECT_TRUE(d.tg_ChallsList.empty());
             EXPECT_EQ(d.tg_MialStonList, std::vector<int>{1});
             EXPECT_EQ(d.level, 4);
         }},
        {"unknown keys are ignored", R"({"somethingNew":[1,{"a":2}],"ZFPoints":"x","level":7})",
         [](const GlobalData& d) { EXPECT_EQ(d.level, 7); }},
        {"big-number objects are ignored, whatever they hold",
         R"({"numberD":{"Mantissa":9,"Exponent":99},"MonsterMaxHealthD":"junk","MonsterRealHealthD":null})",
         [](const GlobalData& d) {
             // The text offers 9E99 and the field still ends at zero; "junk" and null in its
             // neighbours are not type errors either.
             EXPECT_EQ(d.numberD, BigDouble::Zero);
             EXPECT_EQ(d.MonsterMaxHealthD, BigDouble::Zero);
         }},
        {"int-keyed objects", R"({"mg_buyables":{"1":"5","-2":"1.235E5","007":"1"}})",
         [](const GlobalData& d) {
             // Leading zeros are accepted, so "007" becomes key 7, and the sign of "-2" is kept.
             EXPECT_EQ(d.mg_buyables, (std::map<int, std::string>{{-2, "1.235E5"}, {1, "5"}, {7, "1"}}));
         }},
        {"non-finite doubles", R"({"bd_progress":"-Infinity","guyongStartDps":["NaN","Infinity",3,1e308]})",
         [](const GlobalData& d) {
             EXPECT_EQ(d.bd_progress, -kInf);
             // The size is asserted before the elements are indexed.
             ASSERT_EQ(d.guyongStartDps.size(), 4u);
             // NaN never equals itself, so an equality check could not succeed here.
             EXPECT_TRUE(std::isnan(d.guyongStartDps[0]));
             EXPECT_EQ(d.guyongStartDps[1], kInf);
             EXPECT_EQ(d.guyongStartDps[2], 3.0);
             EXPECT_EQ(d.guyongStartDps[3], 1e308);
         }},
        {"a whole number written with a point", R"({"level":5.0,"smallMonster":-2,"bd_progress":7})",
         [](const GlobalData& d) {
             // 5.0 has no fraction and is taken as 5; the next test shows 2.5 refused for the same
             // field.
             EXPECT_EQ(d.level, 5);
             EXPECT_EQ(d.smallMonster, -2);
             EXPECT_EQ(d.bd_progress, 7.0);
         }},
        {"64-bit extremes", R"({"AdDoubleEndTime":9223372036854775807,"ImgIndex":-9223372036854775808})",
         [](const GlobalData& d) {
             // Going through a double would round this value up to 2 to the power 63, which no
             // longer fits.
             EXPECT_EQ(d.AdDoubleEndTime, std::numeric_limits<std::int64_t>::max());
             EXPECT_EQ(d.ImgIndex, std::numeric_limits<std::int64_t>::min());
         }},
        {"a leading byte-order mark and surrounding whitespace", "\xEF\xBB\xBF {\"level\":3}\r\n",
         [](const GlobalData& d) { EXPECT_EQ(d.level, 3); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.check(GlobalDataFromJsonText(c.json));
        } catch (const RecordJsonError& e) {
            // A refusal is reported with its reason, and the remaining cases still run.
            ADD_FAILURE() << e.what();
        }
    }
}

TEST(RecordJson, RefusesTheWrongKindOfValueNamingTheKey) {
    struct Case {
        const char* json;
        const char* errorPart;
    };
    // Many cases sit just past a limit: 3000000000 does not fit 32 bits, and 9223372036854775808
    // is one more than the largest signed 64-bit value. A list element or map entry is named with
    // its index or key, as in "zf_upgradeList[1]". The key "1 " is refused for its trailing space,
    // and text after the closing brace makes the whole input not JSON.
    const std::vector<Case> cases = {
        {R"({"level":"3"})", "\"level\" should hold a 64-bit whole number but holds string \"3\""},
        {R"({"smallMonster":3000000000})", "\"smallMonster\" should hold a 32-bit whole number"},
        {R"({"AdDoubleEndTime":9223372036854775808})", "\"AdDoubleEndTime\" should hold a 64-bit"},
        {R"({"level":2.5})", "\"level\""},
        {R"({"isOpenBoss":1})", "\"isOpenBoss\" should hold true or false"},
        {R"({"number":5})", "\"number\" should hold a text but holds number 5"},
        {R"({"number":null})", "\"number\" should hold a text"},
        {R"({"zf_upgradeList":[1,"2"]})", "\"zf_upgradeList[1]\""},
        {R"({"zf_upgradeList":{"1":2}})", "\"zf_upgradeList\" should hold a list"},
        {R"({"bk_buyables":{"x":"1"}})", "\"bk_buyables\" has the key \"x\""},
        {R"({"bk_buyables":{"1 ":"1"}})", "has the key \"1 \""},
        {R"({"bk_buyables":{"":"1"}})", "has the key \"\""},
        {R"({"bk_buyables":{"99999999999":"1"}})", "not a 32-bit whole number"},
        {R"({"bk_buyables":{"1":1}})", "\"bk_buyables[1]\" should hold a text"},
        {R"({"bk_buyables":[[1,"1"]]})", "\"bk_buyables\" should hold an object"},
        {R"({"bd_progress":"nan"})", "\"bd_progress\""},
        {R"({"bd_progress":null})", "\"bd_progress\""},
        {R"({"guyongStartDps":[1,null]})", "\"guyongStartDps[1]\""},
        {"[]", "not a JSON object but array"},
        {"null", "not a JSON object but null"},
        {"\"text\"", "not a JSON object"},
        {"", "not JSON"},
        {"{\"level\":1", "not JSON"},
        {"{\"level\":1}x", "not JSON"},
        {"\x01\x02garbage", "not JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            (void)GlobalDataFromJsonText(c.json);
            // Reached only when nothing was thrown, so a wrongly accepted text cannot pass
            // unnoticed.
            ADD_FAILURE() << "accepted";
        } catch (const RecordJsonError& e) {
            // Looks for a fragment, so the rest of the wording can change without breaking the
            // case.
            EXPECT_NE(std::string(e.what()).find(c.errorPart), std::string::npos) << e.what();
            // Messages give the kind and then the value, as in string "3"; for null the two are
            // the same word, which must appear once.
            EXPECT_EQ(std::string(e.what()).find("null null"), std::string::npos) << e.what();
        }
    }
    // The permanent reader is equally strict in both directions: a number where a text belongs,
    // and a text where a number belongs.
    EXPECT_THROW(PermanentDataFromJsonText(R"({"diamond":250000})"), RecordJsonError);
    EXPECT_THROW(PermanentDataFromJsonText(R"({"offlineTime":"1"})"), RecordJsonError);
}

TEST(RecordJson, DeeplyNestedValuesAreRefusedWithoutExhaustingTheStack) {
    const int depth = 200000;
    // The brackets balance, so this is valid JSON and is refused for its type, not its syntax.
    // Parsing it, describing the bad value and freeing it must all avoid recursing 200000 levels
    // deep.
    const std::string hostile = R"({"number":)" + std::string(depth, '[') + std::string(depth, ']') + "}";
    try {
        GlobalDataFromJsonText(hostile);
        FAIL() << "a list where a text belongs must be refused";
    } catch (const RecordJsonError& e) {
        // The message must still name the key, which shows that the refusal came from the field
        // check.
        EXPECT_NE(std::string(e.what()).find("number"), std::string::npos) << e.what();
    }
}

TEST(RecordJson, FindsTheFirstAmountThatDoesNotParse) {
    // A record full of valid amounts and an untouched one must both pass, or the cases below would
    // prove nothing.
    EXPECT_EQ(FindUnparsableAmount(FullGlobal()), std::nullopt);
    EXPECT_EQ(FindUnparsableAmount(GlobalData()), std::nullopt);

    struct Case {
        const char* what;
        std::function<void(GlobalData&)> spoil;
        const char* errorPart;  // nullptr: accepted
    };
    // Each case spoils one thing in an otherwise valid record, so the reported name can only come
    // from that change. "1E" lacks its exponent digits and "1,5" uses a comma. A text of 500
    // letters must be shortened in the message and end in three dots.
    const std::vector<Case> cases = {
        {"energy points", [](GlobalData& d) { d.number = "abc"; }, "\"number\" holds \"abc\""},
        {"empty text", [](GlobalData& d) { d.MonsterRealHealth = ""; }, "\"MonsterRealHealth\" holds \"\""},
        {"a layer amount", [](GlobalData& d) { d.tg_totalPoint = "1E"; }, "\"tg_totalPoint\""},
        {"an extra amount", [](GlobalData& d) { d.wi_spent = "1,5"; }, "\"wi_spent\""},
        {"a buyable level", [](GlobalData& d) { d.so_buyables[3] = "x"s; }, "\"so_buyables[3]\" holds \"x\""},
        {"a long text is cut", [](GlobalData& d) { d.mg_allocated = std::string(500, 'z'); }, "zzz...\""},
        {"the work counts are the layer's business", [](GlobalData& d) { d.WorkDone = d.WorkUnDone = "x"s; },
         nullptr},
        {"the texts of NaN and infinity parse", [](GlobalData& d) { d.sp_magic = "NaN"; d.so_rating = "-Infinity"; },
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new copy per case keeps one spoiled field from being found again in the next.
        GlobalData d = FullGlobal();
        c.spoil(d);
        const auto bad = FindUnparsableAmount(d);
        if (c.errorPart == nullptr) {
            // Reading *bad is sound because the message is built only when the check fails, and
            // then a value is present.
            EXPECT_EQ(bad, std::nullopt) << *bad;
        } else {
            // Asserted, since the next line dereferences the result.
            ASSERT_TRUE(bad.has_value());
            EXPECT_NE(bad->find(c.errorPart), std::string::npos) << *bad;
        }
    }

    PermanentData p;
    // Differs from the global record, where an empty MonsterRealHealth is reported: here both
    // amounts may be empty.
    p.diamond = "";
    p.gadMoney = "";
    EXPECT_EQ(FindUnparsableAmount(p), std::nullopt) << "an empty text stands for 0";
    p.diamond = "lots";
    ASSERT_TRUE(FindUnparsableAmount(p).has_value());
    // gadMoney is still empty at this point, so the name found must be diamond.
    EXPECT_NE(FindUnparsableAmount(p)->find("\"diamond\""), std::string::npos);
}

// The stored text is written directly, not through the library's tree; it must stay the very
// bytes the tree dumps, for every kind of value the fields can hold.
TEST(RecordJson, StoredTextIsTheLibrarysDumpByteForByte) {
    // Covers what a hand-written escaper can get wrong: quotes, backslashes, a slash that stays
    // bare, control characters with and without a short escape, and multi-byte UTF-8. The last
    // text is given its length of 10 because a plain literal would end at the embedded zero.
    const std::vector<std::string> texts = {
        "", "plain 1.5E21", "quote\" backslash\\ slash/", "line\nbreak\ttab\x01\x1F", "\x7F", "升级 ✓",
        std::string("nul\0inside", 10)};
    // Includes negative zero, whose sign must be kept, 1e-310, which is below the normal range of
    // a double, and 5.0, where the form of a whole number has to match.
    const std::vector<double> doubles = {0.0, -0.0, 0.1, 5.0, -2.5e-7, 1e-310, 1.25e300,
                                         std::numeric_limits<double>::max(), kNaN, kInf, -kInf};

    GlobalData g = FullGlobal();
    // The smallest 64-bit value has no positive counterpart, so a writer that negates first and
    // then prints digits would overflow.
    g.level = std::numeric_limits<std::int64_t>::min();
    g.bestLevel = std::numeric_limits<std::int64_t>::max();
    g.smallMonster = std::numeric_limits<int>::min();
    g.zf_upgradeList = {std::numeric_limits<int>::max(), -1, 0};
    // Empty lists and maps take their own path through the brackets and commas.
    g.jx_upgradeList.clear();
    g.bk_buyables.clear();
    // The exponent needs more than 32 bits, and both parts are negative.
    g.numberD = BigDouble::FromMantissaExponent(-9.75, -4000000000000LL);
    g.guyongStartDps = doubles;
    // Keys run from -3 to 3 for the seven texts, so negative, zero and positive keys each meet a
    // text.
    for (std::size_t i = 0; i < texts.size(); ++i) g.so_buyables[static_cast<int>(i) - 3] = texts[i];
    // The list above already holds all the doubles; this loop puts each in a single field too, and
    // the message names the one that failed.
    for (const double x : doubles) {
        g.bd_progress = x;
        EXPECT_EQ(ToJsonText(g), ToJson(g).dump()) << x;
    }
    for (const auto& text : texts) {
        g.number = text;
        EXPECT_EQ(ToJsonText(g), ToJson(g).dump()) << text;
    }

    PermanentData p = FullPermanent();
    // Makes the big-number object hold a text, so that form is compared as well.
    p.diamondD = BigDouble::NaN;
    EXPECT_EQ(ToJsonText(p), ToJson(p).dump());
    EXPECT_EQ(ToJsonText(PermanentData()), ToJson(PermanentData()).dump());

    // A buffer reused for the next text holds only that text.
    std::string buffer = "left over";
    // The buffer starts with other content because appending to it instead of replacing it would
    // leave two texts joined.
    WriteJsonText(PermanentData(), buffer);
    EXPECT_EQ(buffer, ToJson(PermanentData()).dump());

    // A text that is not UTF-8 fails as the library's dump does, with its message.
    g.number = "bad \xC3(";
    // The byte C3 opens a two-byte sequence, but an opening bracket cannot continue it. The
    // library's own message is taken first, so the test does not depend on its exact wording.
    std::string expected;
    try {
        (void)ToJson(g).dump();
    } catch (const nlohmann::json::exception& e) {
        expected = e.what();
    }
    // Without this, a dump that did not throw would leave nothing meaningful to compare with.
    ASSERT_FALSE(expected.empty());
    try {
        (void)ToJsonText(g);
        ADD_FAILURE() << "no error for a text that is not UTF-8";
    } catch (const nlohmann::json::exception& e) {
        // The same exception family and the same message, so a caller handles both writers alike.
        EXPECT_EQ(std::string(e.what()), expected);
    }
}
