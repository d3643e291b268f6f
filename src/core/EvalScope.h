#pragma once
// Scoped memo for effect reads. Item and layer effects are pure functions of the state and read
// each other in deep chains; inside one top-level read (a PointGen, one layer's GainMult or
// Effect, one item's Effect or text) each effect is computed at most once. Nothing writes state
// inside a scope, so the memo gives exactly the values of recomputing. The memo is forgotten when
// the outermost scope closes.
//
// An EvalCarry keeps part of the memo from one scope to the next: the start of a tick evaluates
// the effects three times, and between those reads only the energy points, their rate and the
// gold change. Reads of those amounts call EvalScope::NoteVolatile(); an effect that read one,
// directly or through another effect, is forgotten when its scope closes, while the others are
// kept for the scopes that follow inside the carry. Only code that writes nothing but those
// amounts may run inside an EvalCarry.
#include <cstddef>
#include <cstdint>
#include <utility>

#include "core/BigDouble.h"

namespace idletree {

class EvalScope {
public:
    // Opens a scope when none is open; a nested EvalScope is a no-op guard.
    EvalScope() noexcept : owner_(depth_ == 0) {
        ++depth_;
        if (owner_) {
            ++serial_;
            Clear();
        }
    }
    ~EvalScope() { --depth_; }
    EvalScope(const EvalScope&) = delete;
    EvalScope& operator=(const EvalScope&) = delete;

    static bool Active() noexcept { return depth_ > 0; }

    // The memoised value of compute() for (key, variant) within the current scope; opens a scope
    // for the duration of the call when none is open.
    template <class F>
    static BigDouble Memo(const void* key, int variant, F&& compute) {
        EvalScope scope;
        // Hashed once: a miss probes again to store, after compute() has filled other slots.
        const std::size_t hash = Hash(key, variant);
        bool stable = true;
        if (const BigDouble* hit = Find(key, variant, hash, stable)) {
            volatile_ |= !stable;
            return *hit;
        }
        // Whether compute() reads a volatile amount, kept apart from the reader's own flag.
        const bool outer = volatile_;
        volatile_ = false;
        struct Restore {
            bool outer;
            ~Restore() { volatile_ |= outer; }
        } restore{outer};
        BigDouble value = std::forward<F>(compute)();
        Store(key, variant, hash, value, !volatile_);
        return value;
    }

    // Marks the value being computed as read from an amount that changes inside an EvalCarry
    // (the energy points, their rate, the gold): it is not carried to the next scope.
    static void NoteVolatile() noexcept { volatile_ = true; }

    // Tells outermost scopes apart, so that a value derived from the state may be kept for the
    // rest of the open scope (nothing writes inside one). Never repeats.
    static std::uint64_t Serial() noexcept { return serial_; }

    // How many values the current (or last) scope computed; for tests and benchmarks.
    static int StoredCount() noexcept { return stored_; }

private:
    friend class EvalCarry;

    static std::size_t Hash(const void* key, int variant) noexcept {
        auto h = reinterpret_cast<std::uintptr_t>(key);
        h ^= static_cast<std::uintptr_t>(static_cast<unsigned>(variant)) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
        h *= 0xBF58476D1CE4E5B9ull;
        h ^= h >> 32;
        return static_cast<std::size_t>(h);
    }
    static const BigDouble* Find(const void* key, int variant, std::size_t hash, bool& stable) noexcept;
    static void Store(const void* key, int variant, std::size_t hash, const BigDouble& value, bool stable);
    static void Clear() noexcept;

    bool owner_;
    static inline int depth_ = 0;
    static inline int stored_ = 0;
    static inline bool volatile_ = false;
    static inline std::uint64_t serial_ = 0;
};

// Keeps the memo's stable values (those that read no volatile amount) from one outermost scope to
// the next while it lives. A nested EvalCarry is a no-op guard.
class EvalCarry {
public:
    EvalCarry() noexcept;
    ~EvalCarry();
    EvalCarry(const EvalCarry&) = delete;
    EvalCarry& operator=(const EvalCarry&) = delete;

    // Whether values are carried now. Tests switch carrying off to compare against recomputing.
    static bool Active() noexcept;
    static void SetEnabled(bool enabled) noexcept;

private:
    bool owner_;
};

}  // namespace idletree
