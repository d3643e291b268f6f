#pragma once
// A count of the things that may have changed what the screens show: the tick, an event, a press,
// a delayed call or a tween's end, a form or panel opening or closing, a console command or a
// simulator decision, a dictionary loaded, the wall clock's second. A screen that only reads may
// skip a frame on which the count did not move: the state it would read is the one it showed.
// The tick moves it every fifth frame, so a change that reaches the state by another path is
// shown at most four frames late.
#include <cstdint>

namespace idletree::ChangeCount {

namespace detail {
inline std::uint64_t count = 1;
}

inline void Note() { ++detail::count; }

// Whether the count moved since `seen` took it (0: never); `seen` then takes it.
inline bool MovedSince(std::uint64_t& seen) {
    if (seen == detail::count) return false;
    seen = detail::count;
    return true;
}

}  // namespace idletree::ChangeCount
