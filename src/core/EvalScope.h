#pragma once
// Scoped memo for effect reads. Item and layer effects are pure functions of the state and read
// each other in deep chains; inside one top-level read (a PointGen, one layer's GainMult or
// Effect, one item's Effect or text) each effect is computed at most once. Nothing writes state
// inside a scope, so the memo gives exactly the values of recomputing. The memo is forgotten when
// the outermost scope closes.
#include <cstdint>
#include <utility>

#include "core/BigDouble.h"

namespace idletree {

class EvalScope {
public:
    // Opens a scope when none is open; a nested EvalScope is a no-op guard.
    EvalScope() noexcept : owner_(depth_ == 0) { ++depth_; if (owner_) Clear(); }
    ~EvalScope() { --depth_; }
    EvalScope(const EvalScope&) = delete;
    EvalScope& operator=(const EvalScope&) = delete;

    static bool Active() noexcept { return depth_ > 0; }

    // The memoised value of compute() for (key, variant) within the current scope; opens a scope
    // for the duration of the call when none is open.
    template <class F>
    static BigDouble Memo(const void* key, int variant, F&& compute) {
        EvalScope scope;
        if (const BigDouble* hit = Find(key, variant)) return *hit;
        BigDouble value = std::forward<F>(compute)();
        Store(key, variant, value);
        return value;
    }

    // How many values the current (or last) scope computed; for tests and benchmarks.
    static int StoredCount() noexcept { return stored_; }

private:
    static const BigDouble* Find(const void* key, int variant) noexcept;
    static void Store(const void* key, int variant, const BigDouble& value);
    static void Clear() noexcept;

    bool owner_;
    static inline int depth_ = 0;
    static inline int stored_ = 0;
};

}  // namespace idletree
