// The value forms behind the console's paths: texts of every kind a table holds, the texts `set`
// reads back, and rows that leave a field alone when the text is bad.
#include <cmath>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/FieldTable.h"
#include "platform/Widgets.h"

namespace idletree {
namespace {

// Without a form argument a BigDouble prints all its digits; Display rounds to four significant
// ones, so 123456 becomes 1.235E5.
TEST(FieldTableTest, ValueTexts) {
    EXPECT_EQ(FieldText(BigDouble(123456)), "123456");
    EXPECT_EQ(FieldText(BigDouble(123456), ValueForm::Display), "1.235E5");
    // Widened to a double, 0.01f is about 0.0099999998, so the text has to come from the float's
    // own precision.
    EXPECT_EQ(FieldText(0.01f), "0.01");
    EXPECT_EQ(FieldText(2.5e-6), "2.5E-06");
    EXPECT_EQ(FieldText(true), "true");
    EXPECT_EQ(FieldText(-42), "-42");
    // The newline comes out as a backslash and an n, which keeps the value on one line. A string
    // on its own has no quotes.
    EXPECT_EQ(FieldText(std::string("a\nb")), "a\\nb");
    EXPECT_EQ(FieldText(std::vector<int>{3, 1}), "[3,1]");
    // Inside a list strings are quoted, so the comma in the first element cannot be taken for a
    // separator, and inner quotes are escaped.
    EXPECT_EQ(FieldText(std::vector<std::string>{"x,y", "say \"hi\""}), R"(["x,y","say \"hi\""])");
    EXPECT_EQ(FieldText(std::map<int, std::string>{{1, "0"}, {2, "1.235E5"}}), R"({1:"0",2:"1.235E5"})");
    const std::map<int, BigDouble> levels{{2, BigDouble(1.5e7)}};
    EXPECT_EQ(FieldText(levels), "{2:15000000}");
    // The form reaches the values inside a container, while the keys stay plain.
    EXPECT_EQ(FieldText(levels, ValueForm::Display), "{2:1.5E7}");
    // A fourth component of 255 adds no digits to the text.
    EXPECT_EQ(FieldText(Rgba{0x57, 0xBE, 0x85, 255}), "#57BE85");
    // Elements of a vector<bool> are proxy objects, not bools, yet they must print as words.
    EXPECT_EQ(FieldText(std::vector<bool>{true, false}), "[true,false]");
    EXPECT_EQ(FieldText(std::optional<int>()), "absent");
    const std::vector<int>* none = nullptr;
    // A null pointer reads the same as an empty optional and is not dereferenced.
    EXPECT_EQ(FieldText(none), "absent");
}

TEST(FieldTableTest, ParsesWhatItPrints) {
    EXPECT_EQ(ParseFieldValue<std::vector<int>>("[3,1]"), (std::vector<int>{3, 1}));
    EXPECT_TRUE(ParseFieldValue<std::vector<int>>("[]").empty());
    // In the raw literal the escapes are still two characters each; the parser turns them into a
    // quote and a real newline.
    const auto texts = ParseFieldValue<std::map<int, std::string>>(R"({1:"0",2:"a,b",3:"q\"\n"})");
    EXPECT_EQ(texts, (std::map<int, std::string>{{1, "0"}, {2, "a,b"}, {3, "q\"\n"}}));
    using Levels = std::map<int, BigDouble>;
    EXPECT_EQ(ParseFieldValue<Levels>("{2:1.5E5}").at(2), BigDouble(150000));
    EXPECT_EQ(ParseFieldValue<std::string>("two\\nlines"), "two\nlines");
    // An exponent is fine for an integer as long as the value is whole; 1.5 is refused in the next
    // test.
    EXPECT_EQ(ParseFieldValue<long long>("1E3"), 1000);
    EXPECT_EQ(ParseFieldValue<float>("0.25"), 0.25f);
}

TEST(FieldTableTest, RefusesTextsThatDoNotFit) {
    // The target type is a template argument, so each row wraps its own call and std::function
    // lets them share one table.
    struct Case {
        const char* text;
        std::function<void(const char*)> parse;
    };
    // Besides malformed texts there are well-formed ones that do not fit: 3000000000 is past a
    // 32-bit int's 2147483647, 1E30 is past a long long's roughly 9.2E18, key 1 appears twice in
    // one map, and two elements are too few for an array of three.
    const Case cases[] = {
        {"abc", [](const char* t) { ParseFieldValue<BigDouble>(t); }},
        {"yes", [](const char* t) { ParseFieldValue<bool>(t); }},
        {"1.5", [](const char* t) { ParseFieldValue<int>(t); }},
        {"3000000000", [](const char* t) { ParseFieldValue<int>(t); }},
        {"1E30", [](const char* t) { ParseFieldValue<long long>(t); }},
        {"[1,,2]", [](const char* t) { ParseFieldValue<std::vector<int>>(t); }},
        {"[1", [](const char* t) { ParseFieldValue<std::vector<int>>(t); }},
        {"{1:2,1:3}", [](const char* t) { ParseFieldValue<std::map<int, int>>(t); }},
        {"{1}", [](const char* t) { ParseFieldValue<std::map<int, int>>(t); }},
        {R"(["open])", [](const char* t) { ParseFieldValue<std::vector<std::string>>(t); }},
        {"[1,2]", [](const char* t) { ParseFieldValue<std::array<int, 3>>(t); }},
        // finite numbers a double or a float cannot hold: not stored as an infinity or a 0
        {"1E400", [](const char* t) { ParseFieldValue<double>(t); }},
        {"1E-400", [](const char* t) { ParseFieldValue<double>(t); }},
        {"1E39", [](const char* t) { ParseFieldValue<float>(t); }},
        {"1E-50", [](const char* t) { ParseFieldValue<float>(t); }},
    };
    for (const Case& c : cases) EXPECT_THROW(c.parse(c.text), FieldError) << c.text;
    EXPECT_TRUE(std::isinf(ParseFieldValue<float>("Infinity")));  // named, an infinity is meant
    // A written zero is accepted, unlike 1E-400, which would only become 0 by underflow.
    EXPECT_EQ(ParseFieldValue<double>("0"), 0.0);
}

// The message says how the value is written, and shows a NUL byte rather than end at it.
TEST(FieldTableTest, RefusalsShowTheFormAndTheWholeText) {
    // Returns the refusal's text, or "no error" when the parse succeeds, so a wrongly accepted
    // value shows up as a plain text mismatch. An exception of another type is not caught and
    // fails the test.
    const auto message = [](auto parse) -> std::string {
        try {
            parse();
        } catch (const FieldError& e) {
            return e.what();
        }
        return "no error";
    };
    using Texts = std::map<int, std::string>;
    EXPECT_EQ(message([] { ParseFieldValue<Texts>(R"({1:"1")"); }), R"(not a map: '{1:"1"' (written {KEY:VALUE,...}))");
    EXPECT_EQ(message([] { ParseFieldValue<std::vector<int>>("[1"); }), "not a list: '[1' (written [a,b])");
    // The explicit length is needed: built from the literal alone, the string would end at the
    // NUL.
    EXPECT_EQ(message([] { ParseFieldValue<bool>(std::string("tr\0ue", 5)); }), "not true or false: 'tr\\0ue'");
    // Read only up to the NUL this would be a valid 1, so the check proves that the whole text
    // counts.
    EXPECT_EQ(message([] { ParseFieldValue<BigDouble>(std::string("1\0", 2)); }), "not a number: '1\\0'");
    EXPECT_EQ(message([] { ParseFieldValue<double>("nan"); }), "not a number: 'nan'");
}

// Offers a plain value, a pointer to a list it does not own, a fixed array and a getter with a
// setter, one for each way a row reaches its data. The call counter tells a write through SetMode
// from a direct write to the field.
struct Owner {
    BigDouble amount = BigDouble(5);
    std::vector<int>* shared = nullptr;
    std::array<int, 2> pair{};
    int setterCalls = 0;
    int Mode() const { return mode; }
    void SetMode(int m) {
        ++setterCalls;
        mode = m;
    }
    int mode = 0;
};

// The steps build on each other: the amount set first is what the two queries multiply at the end.
TEST(FieldTableTest, RowsWriteInPlaceOrThroughTheSetterAndKeepBadTextsOut) {
    std::vector<int> record{1};
    Owner o;
    o.shared = &record;
    FieldTable<Owner> t;
    t.Field("amount", &Owner::amount)
        .Field("shared", &Owner::shared)
        .Field("pair", &Owner::pair)
        .Property("mode", &Owner::Mode, &Owner::SetMode)
        .Query("twice", [](Owner& x) { return x.amount * 2; })
        .QueryWithArg("times", [](Owner& x, long long n) { return x.amount * BigDouble(n); });

    t.Find("amount")->set(o, "1.5E5");
    EXPECT_EQ(t.Find("amount")->get(o, ValueForm::Display), "1.5E5");
    // The text starts with a valid number, so this would catch a parser that stored 1.5 before
    // reaching the X.
    EXPECT_THROW(t.Find("amount")->set(o, "1.5X"), FieldError);
    EXPECT_EQ(o.amount, BigDouble(150000));

    // The shared list is written where it is; the pointer stays.
    t.Find("shared")->set(o, "[4,2]");
    EXPECT_EQ(o.shared, &record);
    EXPECT_EQ(record, (std::vector<int>{4, 2}));
    // The first element is good and the second is not; comparing the whole list afterwards shows
    // that no partial result was written.
    EXPECT_THROW(t.Find("shared")->set(o, "[4,x]"), FieldError);
    EXPECT_EQ(record, (std::vector<int>{4, 2}));

    t.Find("pair")->set(o, "[7,8]");
    EXPECT_EQ(t.Find("pair")->get(o, ValueForm::Save), "[7,8]");

    t.Find("mode")->set(o, "4");
    // Exactly one call: the write goes through the setter, and only once.
    EXPECT_EQ(o.setterCalls, 1);
    EXPECT_EQ(o.mode, 4);

    EXPECT_FALSE(t.Find("twice")->Settable());
    EXPECT_EQ(t.Find("twice")->get(o, ValueForm::Save), "300000");
    // ASSERT rather than EXPECT, so the test stops here instead of calling getArg on a row that
    // takes no argument.
    ASSERT_TRUE(t.Find("times")->TakesArgument());
    // 150000 times 3; the argument arrives as a number, already parsed.
    EXPECT_EQ(t.Find("times")->getArg(o, 3, ValueForm::Save), "450000");
    // An unknown name gives null, so a caller has to check the result before using the row.
    EXPECT_EQ(t.Find("missing"), nullptr);
}

}  // namespace
}  // namespace idletree
