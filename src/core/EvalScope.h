#pragma once
// Scoped memo for effect reads. Item and layer effects are pure functions of the state and read
// each other in deep chains; inside one top-level read (a PointGen, one layer's GainMult or
// Effect, one item's Effect or text) each effect is computed at most once. Nothing writes state
// inside a scope, so the memo gives exactly the values of recomputing. The memo is forgotten when
// the outermost scope closes.
//
// An EvalCarry keeps part of the memo from one scope to the next: the start of a tick evaluates
// the effects three times, and between those reads only the energy points, their rate and the
// gold change. Reads of those amounts call EvalScope::NoteVolatile(kind); an effect remembers
// which kinds it read, directly or through another effect. The carry is told where each kind is
// held and compares the amounts at every scope it opens: a value is kept for the scopes that
// follow while none of the amounts it read has changed. Only code that writes nothing but those
// amounts may run inside an EvalCarry.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>

#include "core/BigDouble.h"

namespace idletree {

// The amounts that change inside an EvalCarry, as bits of a read set.
enum class Volatile : std::uint8_t { Energy = 1, Rate = 2, Gold = 4 };

class EvalScope;

// Where one memoised value lives: a member of the object whose effect it is, one per kind of read
// (an entity's effect, gain factor, gain exponent). Looked up by no key, so a read costs a compare.
// A copy starts empty: it is another object's memo.
class MemoCell {
public:
    MemoCell() noexcept = default;
    MemoCell(const MemoCell&) noexcept {}
    MemoCell& operator=(const MemoCell&) noexcept {
        m_generation = 0;
        m_carry = 0;
        return *this;
    }

private:
    friend class EvalScope;
    std::uint64_t m_generation = 0;  // the outermost scope it was computed in
    std::uint64_t m_carry = 0;       // the carry it was computed in; 0 for none
    std::uint32_t m_scope = 0;       // which of that carry's scopes
    std::uint8_t m_reads = 0;        // the volatile amounts it read (Volatile bits)
    BigDouble m_value;
};

class EvalScope {
public:
    // Opens a scope when none is open; a nested EvalScope is a no-op guard.
    EvalScope() noexcept : owner_(depth_ == 0) {
        ++depth_;
        if (owner_) Clear();
    }
    ~EvalScope() { --depth_; }
    EvalScope(const EvalScope&) = delete;
    EvalScope& operator=(const EvalScope&) = delete;

    static bool Active() noexcept { return depth_ > 0; }

    // The memoised value of compute() held in `cell` within the current scope; opens a scope for
    // the duration of the call when none is open.
    template <class F>
    static BigDouble Memo(MemoCell& cell, F&& compute) {
        EvalScope scope;
        if (cell.m_generation == generation_ || (carry_ != 0 && cell.m_carry == carry_ && StillHolds(cell))) {
            reads_ |= cell.m_reads;
            return cell.m_value;
        }
        // The volatile amounts compute() reads, kept apart from the reader's own.
        const std::uint8_t outer = reads_;
        reads_ = 0;
        struct Restore {
            std::uint8_t outer;
            ~Restore() { reads_ |= outer; }
        } restore{outer};
        BigDouble value = std::forward<F>(compute)();
        cell.m_generation = generation_;
        cell.m_carry = carry_;
        cell.m_scope = carryScope_;
        cell.m_reads = reads_;
        cell.m_value = value;
        ++stored_;
        return value;
    }

    // Marks the value being computed as read from an amount that changes inside an EvalCarry (the
    // energy points, their rate, the gold): it is carried to the next scope only while that
    // amount stays as it was.
    static void NoteVolatile(Volatile kind) noexcept { reads_ |= static_cast<std::uint8_t>(kind); }

    // Tells outermost scopes apart, so that a value derived from the state may be kept for the
    // rest of the open scope (nothing writes inside one). Never repeats.
    static std::uint64_t Serial() noexcept { return generation_; }

    // How many values the current (or last) scope computed; for tests and benchmarks.
    static int StoredCount() noexcept { return stored_; }

    // The kinds of Volatile.
    static constexpr int kKinds = 3;

private:
    friend class EvalCarry;

    // A value from an earlier scope of the running carry: whether none of the volatile amounts it
    // read has changed since.
    static bool StillHolds(const MemoCell& cell) noexcept {
        for (int k = 0; k < kKinds; ++k) {
            if ((cell.m_reads >> k & 1) != 0 && sameSince_[k] > cell.m_scope) return false;
        }
        return true;
    }
    static void Clear() noexcept;

    bool owner_;
    static inline int depth_ = 0;
    static inline int stored_ = 0;
    static inline std::uint8_t reads_ = 0;
    static inline std::uint64_t generation_ = 0;
    static inline std::uint64_t carry_ = 0;       // the running carry; 0 when none runs
    static inline std::uint32_t carryScope_ = 0;  // outermost scopes opened inside it
    // For each kind of volatile amount, the carry's scope from which it has been as it is.
    static inline std::uint32_t sameSince_[kKinds] = {};
};

// Keeps the memo's values from one outermost scope to the next while it lives: those that read no
// volatile amount, and those whose volatile amounts, among the watched ones, are as they were
// when the value was computed. A nested EvalCarry is a no-op guard.
class EvalCarry {
public:
    // Where one kind of volatile amount is held (the gold is its points, best and total).
    struct Watch {
        Volatile kind;
        std::initializer_list<const BigDouble*> amounts;
    };

    // Watches nothing: a value that read a volatile amount is not carried.
    EvalCarry() noexcept;
    // The amounts must outlive the carry; a kind not listed is never carried.
    explicit EvalCarry(std::initializer_list<Watch> watched) noexcept;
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
