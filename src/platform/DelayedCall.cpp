#include "platform/DelayedCall.h"

#include <cmath>
#include <limits>
#include <map>
#include <unordered_map>
#include <utility>

#include "platform/ChangeCount.h"

namespace idletree {

namespace {

// Time is kept in whole nanoseconds: frame times summed as doubles drift, and a call due after
// five frames of 0.02 s must come due on the fifth, not the sixth.
using Nanos = std::int64_t;
constexpr Nanos kNever = std::numeric_limits<Nanos>::max();

Nanos ToNanos(double seconds) {
    if (!(seconds > 0.0)) return 0;  // negative and NaN
    if (seconds >= 9.0e9) return kNever;  // beyond what the clock can reach
    return static_cast<Nanos>(std::llround(seconds * 1e9));
}

struct Key {
    Nanos due;
    DelayedCallId id;
    bool operator<(const Key& other) const {
        return due != other.due ? due < other.due : id < other.id;
    }
};

struct State {
    Nanos now = 0;
    DelayedCallId nextId = 1;
    std::uint64_t generation = 0;  // changes on Drop, so a running Tick stops
    std::map<Key, std::function<void()>> calls;
    std::unordered_map<DelayedCallId, Nanos> dueById;
};

State& S() {
    static State state;
    return state;
}

}  // namespace

DelayedCallId DelayedCalls::Schedule(double delaySeconds, std::function<void()> call) {
    if (!call) return 0;
    State& s = S();
    const Nanos delay = ToNanos(delaySeconds);
    const Nanos due = delay >= kNever - s.now ? kNever : s.now + delay;
    const DelayedCallId id = s.nextId++;
    s.calls.emplace(Key{due, id}, std::move(call));
    s.dueById.emplace(id, due);
    return id;
}

bool DelayedCalls::Cancel(DelayedCallId id) {
    State& s = S();
    auto found = s.dueById.find(id);
    if (found == s.dueById.end()) return false;
    s.calls.erase(Key{found->second, id});
    s.dueById.erase(found);
    return true;
}

bool DelayedCalls::IsScheduled(DelayedCallId id) { return S().dueById.count(id) != 0; }

std::size_t DelayedCalls::Count() { return S().calls.size(); }

void DelayedCalls::Tick(double logicalDt) {
    State& s = S();
    const Nanos dt = ToNanos(logicalDt);
    s.now = dt >= kNever - s.now ? kNever - 1 : s.now + dt;
    const Nanos now = s.now;
    // Calls scheduled from here on have ids from `boundary` up and wait for the next Tick.
    const DelayedCallId boundary = s.nextId;
    const std::uint64_t generation = s.generation;

    for (;;) {
        auto it = s.calls.begin();
        while (it != s.calls.end() && it->first.due <= now && it->first.id >= boundary) ++it;
        if (it == s.calls.end() || it->first.due > now) return;
        // Taken out before it runs: it may schedule, cancel or throw, and the list stays sound.
        std::function<void()> call = std::move(it->second);
        s.dueById.erase(it->first.id);
        s.calls.erase(it);
        call();
        ChangeCount::Note();
        if (s.generation != generation) return;
    }
}

double DelayedCalls::Now() { return static_cast<double>(S().now) / 1e9; }

void DelayedCalls::Drop() {
    State& s = S();
    // Moved out first: destroying a call's captures may schedule or cancel.
    auto calls = std::move(s.calls);
    s.calls.clear();
    s.dueById.clear();
    s.now = 0;
    ++s.generation;  // ids keep counting, so a handle kept across the reset cancels nothing new
    calls.clear();
}

}  // namespace idletree
