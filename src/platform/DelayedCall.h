#pragma once
// Calls that run once after a delay of logical time: they wait while the game is paused (the frame
// driver passes a logical dt of 0 then). Main thread only.
//
//   DelayedCallId id = DelayedCalls::Schedule(0.1, [this] { Die(); });
//   DelayedCalls::Cancel(id);
#include <cstddef>
#include <cstdint>
#include <functional>

namespace idletree {

// 0 is never a valid id.
using DelayedCallId = std::uint64_t;

class DelayedCalls {
public:
    DelayedCalls() = delete;

    // Runs `call` once `delaySeconds` of logical time have passed, at the earliest on the next
    // Tick (also from inside a running call, even with no delay). A negative or NaN delay counts
    // as 0; an infinite one never comes due. An empty `call` schedules nothing and returns 0.
    static DelayedCallId Schedule(double delaySeconds, std::function<void()> call);
    // Forgets a call that has not run yet; false when there is none by that id.
    static bool Cancel(DelayedCallId id);
    static bool IsScheduled(DelayedCallId id);
    static std::size_t Count();

    // The frame entry: advances logical time and runs every call due by then that was scheduled
    // before this Tick began, in due-time order, ties in scheduling order. A negative or NaN dt
    // counts as 0. A call cancelled by an earlier one of the same Tick does not run.
    static void Tick(double logicalDt);

    // Logical seconds ticked so far.
    static double Now();

    // Forgets every call and starts time again at 0 (process-state reset).
    static void Drop();
};

}  // namespace idletree
