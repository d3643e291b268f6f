/*
 * Exercises the event bus: Messenger adds, removes and broadcasts handlers by event name and
 * argument types, and MessengerInternal holds the one table and broadcast hook they share. Small
 * handlers append a line to a vector, so the order and the set of calls can be compared exactly.
 * The tests go from plain delivery through subscription errors, changes made while a broadcast
 * runs and handler equality to the hook and its argument text. The table and hook outlive a single
 * test, so the fixture clears both around each one.
 */
#include "events/Messenger.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace idletree {
namespace {

// Clears on both sides of a test. Handlers and hooks here capture the test's local variables by
// reference, so none may stay registered once the test has returned.
class MessengerTest : public ::testing::Test {
protected:
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }
    static void Clear() {
        MessengerInternal::Reset();
        // Needed beside Reset, which empties the table but leaves the hook in place.
        MessengerInternal::SetBroadcastHook(nullptr);
    }
};

// Plain functions cannot capture anything, so FreeA and FreeB find their log through this pointer.
// It refers to a local vector of the running test; a test must set it before a broadcast can reach
// either function.
std::vector<std::string>* g_calls = nullptr;
void FreeA() { g_calls->push_back("A"); }
void FreeB() { g_calls->push_back("B"); }

// Offers several methods with the same signature, one of them const, so that handlers can differ
// by method alone as well as by object. The log is borrowed and must outlive the Screen.
struct Screen {
    std::vector<std::string>* calls;
    std::string name;
    void OnMoney() { calls->push_back(name + ".OnMoney"); }
    void OnOther() { calls->push_back(name + ".OnOther"); }
    void OnBoost(float seconds) { calls->push_back(name + ".OnBoost " + std::to_string(seconds)); }
    void OnPeek() const { calls->push_back(name + ".OnPeek"); }
};
struct Base {
    int hits = 0;
    void OnHit() { ++hits; }
};
// Comes first among Derived's bases and has a field, which in the usual object layouts puts Base
// at a different address from the Derived object itself.
struct Other {
    int pad = 0;
};
struct Derived : Other, Base {};

// Runs a broadcast and returns which handlers ran.
template <class... Args, class... Values>
std::vector<std::string> RunAll(std::vector<std::string>& calls, std::string_view name,
                                Values&&... values) {
    // The log is cleared first, so the returned copy holds this broadcast's calls alone. Args is
    // spelled out by the caller and picks the signature; Values is deduced from the arguments.
    calls.clear();
    Messenger<Args...>::Broadcast(name, std::forward<Values>(values)...);
    return calls;
}

// Turns a failure into text whose prefix tells which of the two exception types was thrown. Any
// other exception passes through and fails the test.
template <class F>
std::string ThrownText(F&& f) {
    try {
        f();
    } catch (const MessengerInternal::ListenerException& e) {
        return std::string("Listener: ") + e.what();
    } catch (const MessengerInternal::BroadcastException& e) {
        return std::string("Broadcast: ") + e.what();
    }
    return "no exception";
}

TEST_F(MessengerTest, BroadcastWithoutSubscribersDoesNothingInEitherMode) {
    EXPECT_NO_THROW(Messenger<>::Broadcast("Nobody"));
    // Even REQUIRE_LISTENER, also the default mode, raises no error when nobody listens.
    EXPECT_NO_THROW(Messenger<>::Broadcast("Nobody", MessengerMode::REQUIRE_LISTENER));
    EXPECT_NO_THROW(Messenger<>::Broadcast("Nobody", MessengerMode::DONT_REQUIRE_LISTENER));
    EXPECT_NO_THROW(Messenger<float>::Broadcast("Nobody", 1.5f, MessengerMode::REQUIRE_LISTENER));
    // Broadcasting must not leave an entry behind for a name it merely looked up.
    EXPECT_TRUE(MessengerInternal::eventTable().empty());
    EXPECT_EQ(MessengerInternal::DEFAULT_MODE, MessengerMode::REQUIRE_LISTENER);
    EXPECT_EQ(static_cast<int>(MessengerMode::DONT_REQUIRE_LISTENER), 0);
    EXPECT_EQ(static_cast<int>(MessengerMode::REQUIRE_LISTENER), 1);
}

TEST_F(MessengerTest, HandlersRunInSubscriptionOrderWithTheArguments) {
    std::vector<std::string> calls;
    g_calls = &calls;
    Screen screen{&calls, "s"};
    // FreeB is added before FreeA and the kinds of handler are mixed, so the expected order can
    // only come from the order of subscription.
    Messenger<>::AddListener("E", &FreeB);
    Messenger<>::AddListener("E", {&screen, &Screen::OnMoney});
    Messenger<>::AddListener("E", Callback<>([&] { calls.push_back("lambda"); }));
    Messenger<>::AddListener("E", &FreeA);
    EXPECT_EQ(RunAll(calls, "E"), (std::vector<std::string>{"B", "s.OnMoney", "lambda", "A"}));

    Messenger<int, float, std::string>::AddListener(
        "Three", Callback<int, float, std::string>([&](int a, float b, const std::string& c) {
            // std::to_string writes a float with six decimals, so 0.5 appears as 0.500000.
            calls.push_back(std::to_string(a) + "|" + std::to_string(b) + "|" + c);
        }));
    EXPECT_EQ((RunAll<int, float, std::string>(calls, "Three", 7, 0.5f, std::string("x"))),
              (std::vector<std::string>{"7|0.500000|x"}));

    Messenger<float>::AddListener("Boost", {&screen, &Screen::OnBoost});
    Messenger<float>::Broadcast("Boost", 2.0f, MessengerMode::DONT_REQUIRE_LISTENER);
    // The log was not cleared after the previous broadcast, hence the look at the last entry
    // alone.
    EXPECT_EQ(calls.back(), "s.OnBoost 2.000000");
}

TEST_F(MessengerTest, DuplicatesRunTwiceAndRemovalTakesTheLastOccurrence) {
    std::vector<std::string> calls;
    g_calls = &calls;
    Messenger<>::AddListener("E", &FreeA);
    Messenger<>::AddListener("E", &FreeB);
    Messenger<>::AddListener("E", &FreeA);
    EXPECT_EQ(RunAll(calls, "E"), (std::vector<std::string>{"A", "B", "A"}));

    // From A, B, A the last A goes and leaves A, B; taking the first one instead would leave B, A.
    Messenger<>::RemoveListener("E", &FreeA);
    EXPECT_EQ(RunAll(calls, "E"), (std::vector<std::string>{"A", "B"}));

    // Not subscribed: nothing changes, no error.
    Screen screen{&calls, "s"};
    Messenger<>::RemoveListener("E", {&screen, &Screen::OnMoney});
    EXPECT_EQ(RunAll(calls, "E"), (std::vector<std::string>{"A", "B"}));
}

TEST_F(MessengerTest, RemovingTheLastHandlerErasesTheNameAndFreesItsSignature) {
    Messenger<>::AddListener("E", &FreeA);
    Messenger<>::RemoveListener("E", &FreeA);
    EXPECT_EQ(MessengerInternal::eventTable().count("E"), 0u);
    EXPECT_EQ(MessengerInternal::ListenerCount("E"), 0u);

    float got = 0;
    // The name carried handlers without arguments a moment ago. With the last of them gone, a
    // float handler is accepted where it would otherwise raise the inconsistent signature error.
    Messenger<float>::AddListener("E", Callback<float>([&](float v) { got = v; }));
    Messenger<float>::Broadcast("E", 3.5f);
    EXPECT_EQ(got, 3.5f);
}

TEST_F(MessengerTest, SubscriptionErrorsHaveTheirTextsAndLeaveTheBusAsItWas) {
    std::vector<std::string> calls;
    g_calls = &calls;
    Messenger<>::AddListener("E", &FreeA);

    // The texts are compared in full. A handler type without arguments is written as Callback with
    // no angle brackets, and several arguments are joined by commas without spaces.
    EXPECT_EQ(ThrownText([] { Messenger<float>::AddListener("E", Callback<float>([](float) {})); }),
              "Listener: Attempting to add listener with inconsistent signature for event type E. "
              "Current listeners have type Callback and listener being added has type "
              "Callback<float>");
    EXPECT_EQ(ThrownText([] {
                  Messenger<int, float>::RemoveListener("E",
                                                        Callback<int, float>([](int, float) {}));
              }),
              "Listener: Attempting to remove listener with inconsistent signature for event type "
              "E. Current listeners have type Callback and listener being removed has type "
              "Callback<int,float>");
    EXPECT_EQ(ThrownText([] { Messenger<>::RemoveListener("Never", &FreeA); }),
              "Listener: Attempting to remove listener for type Never but Messenger doesn't know "
              "about this event type.");

    // The failed calls may neither create an entry for "Never" nor touch the list of "E", where
    // FreeA must still run.
    EXPECT_EQ(MessengerInternal::eventTable().size(), 1u);
    EXPECT_EQ(RunAll(calls, "E"), (std::vector<std::string>{"A"}));
}

TEST_F(MessengerTest, AnEmptyEntryIsReportedOnRemoveAndReusedOnAdd) {
    // The table may briefly hold a name with no handlers; each operation copes with it.
    MessengerInternal::eventTable()["Empty"];
    EXPECT_EQ(ThrownText([] { Messenger<>::RemoveListener("Empty", &FreeA); }),
              "Listener: Attempting to remove listener with for event type Empty but current "
              "listener is null.");
    EXPECT_NO_THROW(Messenger<float>::Broadcast("Empty", 1.0f));

    float got = 0;
    // An entry without handlers has no signature to clash with, so the first one added may take
    // any arguments.
    Messenger<float>::AddListener("Empty", Callback<float>([&](float v) { got = v; }));
    Messenger<float>::Broadcast("Empty", 2.0f);
    EXPECT_EQ(got, 2.0f);
}

TEST_F(MessengerTest, BroadcastOfAnotherSignatureFailsBeforeAnyHandlerRuns) {
    std::vector<std::string> calls;
    g_calls = &calls;
    Messenger<>::AddListener("E", &FreeA);
    EXPECT_EQ(ThrownText([] { Messenger<float>::Broadcast("E", 1.0f); }),
              "Broadcast: Broadcasting message E but listeners have a different signature than "
              "the broadcaster.");
    EXPECT_EQ(ThrownText([] {
                  // DONT_REQUIRE_LISTENER does not relax the signature check; the same error comes
                  // back.
                  Messenger<int>::Broadcast("E", 1, MessengerMode::DONT_REQUIRE_LISTENER);
              }),
              "Broadcast: Broadcasting message E but listeners have a different signature than "
              "the broadcaster.");
    EXPECT_TRUE(calls.empty());
}

// The first handler edits the list in the middle of a broadcast. The first round still runs self
// and second, both present at its start, and the second round finds only late.
TEST_F(MessengerTest, ABroadcastRunsTheListAsItWasWhenItStarted) {
    std::vector<std::string> calls;
    Callback<> late([&] { calls.push_back("late"); });
    Callback<> second([&] { calls.push_back("second"); });
    // Declared with an empty body first so that the real one, assigned next, can refer to self.
    // The reference is read when the handler runs, and by then self equals the copy that was
    // subscribed.
    Callback<> self([] {});
    self = Callback<>([&] {
        calls.push_back("self");
        Messenger<>::RemoveListener("E", self);     // itself
        Messenger<>::RemoveListener("E", second);   // one still to come in this broadcast
        Messenger<>::AddListener("E", late);        // joins from the next broadcast
    });
    Messenger<>::AddListener("E", self);
    Messenger<>::AddListener("E", second);

    calls.clear();
    Messenger<>::Broadcast("E");
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "second"}));
    calls.clear();
    Messenger<>::Broadcast("E");
    EXPECT_EQ(calls, (std::vector<std::string>{"late"}));
}

// Goes further than removing one handler: the whole table is emptied while the first handler runs,
// yet the second still gets its call.
TEST_F(MessengerTest, ResettingTheBusDuringABroadcastFinishesThatBroadcastSafely) {
    std::vector<std::string> calls;
    Messenger<>::AddListener("E", Callback<>([&] {
        calls.push_back("first");
        MessengerInternal::Reset();
    }));
    Messenger<>::AddListener("E", Callback<>([&] { calls.push_back("second"); }));
    Messenger<>::Broadcast("E");
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(MessengerInternal::eventTable().empty());
}

// The exception reaches the broadcaster with its own type, not wrapped in a bus exception.
// Handlers after the throwing one are skipped, and all three stay subscribed.
TEST_F(MessengerTest, AThrowingHandlerEndsTheBroadcastAndTheErrorReachesTheCaller) {
    std::vector<std::string> calls;
    Messenger<>::AddListener("E", Callback<>([&] { calls.push_back("before"); }));
    Messenger<>::AddListener("E", Callback<>([] { throw std::logic_error("boom"); }));
    Messenger<>::AddListener("E", Callback<>([&] { calls.push_back("after"); }));
    EXPECT_THROW(Messenger<>::Broadcast("E"), std::logic_error);
    EXPECT_EQ(calls, (std::vector<std::string>{"before"}));
    EXPECT_EQ(MessengerInternal::ListenerCount("E"), 3u);
}

TEST_F(MessengerTest, HandlersAreEqualWhenTheyCallTheSameFunctionOnTheSameObject) {
    std::vector<std::string> calls;
    g_calls = &calls;
    Screen one{&calls, "one"};
    Screen two{&calls, "two"};

    // A screen removes with freshly made handlers, in either spelling.
    Messenger<>::AddListener("E", Callback<>::Of<&Screen::OnMoney>(&one));
    Messenger<>::AddListener("E", {&two, &Screen::OnMoney});
    Messenger<>::AddListener("E", {&one, &Screen::OnOther});
    Messenger<>::AddListener("E", {&one, &Screen::OnPeek});
    Messenger<>::RemoveListener("E", {&one, &Screen::OnMoney});
    // One handler is gone. The same method on another object and other methods on the same object
    // stay, so both halves take part in the comparison.
    EXPECT_EQ(RunAll(calls, "E"),
              (std::vector<std::string>{"two.OnMoney", "one.OnOther", "one.OnPeek"}));
    Messenger<>::RemoveListener("E", Callback<>::Of<&Screen::OnPeek>(&one));
    Messenger<>::RemoveListener("E", Callback<>::Of<&Screen::OnOther>(&one));
    Messenger<>::RemoveListener("E", Callback<>::Of<&Screen::OnMoney>(&two));
    EXPECT_EQ(MessengerInternal::ListenerCount("E"), 0u);

    // A base-class method bound through a derived object.
    Derived derived;
    // OnHit belongs to Base, so &Derived::OnHit is really a pointer to a Base method. The call has
    // to reach the Base part of derived, and the removal below has to match although it names Base
    // directly.
    Messenger<>::AddListener("Hit", {&derived, &Derived::OnHit});
    Messenger<>::Broadcast("Hit");
    EXPECT_EQ(derived.hits, 1);
    Messenger<>::RemoveListener("Hit", Callback<>::Of<&Base::OnHit>(&derived));
    EXPECT_EQ(MessengerInternal::ListenerCount("Hit"), 0u);

    EXPECT_TRUE(Callback<>(&FreeA) == Callback<>(&FreeA));
    EXPECT_FALSE(Callback<>(&FreeA) == Callback<>(&FreeB));
    EXPECT_FALSE(Callback<>(&one, &Screen::OnMoney) == Callback<>(&one, &Screen::OnOther));
}

// A lambda offers nothing to compare, so identity comes from the Callback made around it. A
// subscriber that wants to remove one later has to keep that Callback or a copy of it.
TEST_F(MessengerTest, OtherCallablesAreEqualOnlyToCopiesOfThemselves) {
    int runs = 0;
    auto body = [&] { ++runs; };
    Callback<> kept(body);
    Messenger<>::AddListener("E", kept);
    // The name is known and the signature fits, so a handler that matches nothing is ignored
    // without an error.
    Messenger<>::RemoveListener("E", Callback<>(body));  // a new handler, though the same code
    EXPECT_EQ(MessengerInternal::ListenerCount("E"), 1u);
    Callback<> copy = kept;
    Messenger<>::RemoveListener("E", copy);
    EXPECT_EQ(MessengerInternal::ListenerCount("E"), 0u);
    Messenger<>::Broadcast("E");
    EXPECT_EQ(runs, 0);
}

// These names end up in the signature errors, so their spelling is fixed here. std::string and
// BigDouble appear without a namespace, while a type such as Screen keeps its full qualification.
TEST_F(MessengerTest, HandlerTypeNamesAreReadable) {
    EXPECT_EQ(CallbackTypeName<>(), "Callback");
    EXPECT_EQ(CallbackTypeName<float>(), "Callback<float>");
    EXPECT_EQ(CallbackTypeName<BigDouble>(), "Callback<BigDouble>");
    EXPECT_EQ((CallbackTypeName<int, float>()), "Callback<int,float>");
    EXPECT_EQ((CallbackTypeName<double, long, bool>()), "Callback<double,long,bool>");
    EXPECT_EQ(CallbackTypeName<std::string>(), "Callback<string>");
    EXPECT_EQ(CallbackTypeName<unsigned>(), "Callback<unsigned int>");
    EXPECT_EQ(CallbackTypeName<Screen>(), "Callback<idletree::(anonymous namespace)::Screen>");
}

TEST_F(MessengerTest, TheHookSeesEveryBroadcastFirstWithItsArguments) {
    std::vector<std::string> seen;
    // The hook receives the arguments as one string, joined by commas, or "-" when there are none.
    MessengerInternal::SetBroadcastHook([&](const std::string& name, const std::string& args) {
        seen.push_back(name + " " + args);
    });
    Messenger<>::AddListener("Sub", Callback<>([&] { seen.push_back("handler"); }));

    Messenger<>::Broadcast("Sub");
    Messenger<>::Broadcast("Nobody", MessengerMode::DONT_REQUIRE_LISTENER);
    Messenger<float>::Broadcast("AdDoubleRefresh", 14400.0f);
    Messenger<int, double, bool>::Broadcast("Three", -3, 0.1, true);
    Messenger<std::string, long>::Broadcast("Two", std::string("a b"), 9L);
    // "Sub -" stands before "handler" because the hook runs ahead of the subscribers, and names
    // without subscribers are reported as well. Text arguments are not quoted, so "a b" and 9
    // become "a b,9".
    EXPECT_EQ(seen, (std::vector<std::string>{"Sub -", "handler", "Nobody -",
                                              "AdDoubleRefresh 14400", "Three -3,0.1,true",
                                              "Two a b,9"}));

    // Tools keep counting across a bus reset; an empty hook switches it off.
    MessengerInternal::Reset();
    Messenger<>::Broadcast("AfterReset");
    EXPECT_EQ(seen.back(), "AfterReset -");
    MessengerInternal::SetBroadcastHook(nullptr);
    EXPECT_FALSE(MessengerInternal::HasBroadcastHook());
    Messenger<>::Broadcast("Off");
    EXPECT_EQ(seen.back(), "AfterReset -");
}

// The first hook is replaced while its own call is still in progress. The replacement takes effect
// from the next broadcast: if it also ran in the same one, second would end at 2.
TEST_F(MessengerTest, AHookMayReplaceItselfWhileItRuns) {
    int first = 0;
    int second = 0;
    MessengerInternal::SetBroadcastHook([&](const std::string&, const std::string&) {
        ++first;
        MessengerInternal::SetBroadcastHook(
            [&](const std::string&, const std::string&) { ++second; });
    });
    Messenger<>::Broadcast("E");
    Messenger<>::Broadcast("E");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

// Each number is written at its own precision: 0.1f widened to double first would come out as
// 0.10000000149011612.
TEST(MessengerArgTextTest, NumbersUseTheShortestRoundTripDigitsOfTheirPrecision) {
    EXPECT_EQ(MessengerArgText(0.01f), "0.01");
    EXPECT_EQ(MessengerArgText(0.1f), "0.1");
    EXPECT_EQ(MessengerArgText(0.1), "0.1");
    EXPECT_EQ(MessengerArgText(7200.0f), "7200");
    EXPECT_EQ(MessengerArgText(-42), "-42");
    // The largest 32-bit unsigned value, which would turn into -1 if it passed through a signed
    // int.
    EXPECT_EQ(MessengerArgText(4294967295u), "4294967295");
    EXPECT_EQ(MessengerArgText(false), "false");
    // C++ prefers the built-in conversion from a character pointer to bool over one that
    // constructs a string object, so literals need a path of their own.
    EXPECT_EQ(MessengerArgText("text"), "text");  // not taken for a bool
}

}  // namespace
}  // namespace idletree
