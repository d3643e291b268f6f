#include "core/EvalScope.h"

#include <array>
#include <bit>
#include <limits>

namespace idletree {

namespace {

// Neither the scope counter nor the carry counter wraps in practice (64 bits, one step per scope
// or per tick), so a value can only be taken for the scope or carry it was computed in.
std::uint64_t g_carryCount = 0;  // carries handed out
bool g_carryEnabled = true;

// The running carry's watch: for each kind of volatile amount (bit k), where it is held and the
// values seen at its last scope. A kind not watched changes at every scope.
constexpr int kKinds = EvalScope::kKinds;
constexpr int kMaxAmounts = 3;
constexpr std::uint32_t kNever = std::numeric_limits<std::uint32_t>::max();

struct Watched {
    const BigDouble* amounts[kMaxAmounts] = {};
    BigDouble seen[kMaxAmounts];
    int count = 0;
    bool watched = false;
};

std::array<Watched, kKinds> g_watched;

// The same bits: -0 and 0 differ, a NaN equals itself. Either way a value computed from the one
// is what recomputing from the other gives.
bool SameBits(const BigDouble& a, const BigDouble& b) noexcept {
    return std::bit_cast<std::uint64_t>(a.Mantissa()) == std::bit_cast<std::uint64_t>(b.Mantissa()) &&
           a.Exponent() == b.Exponent();
}

}  // namespace

void EvalScope::Clear() noexcept {
    stored_ = 0;
    reads_ = 0;
    ++generation_;
    if (carry_ == 0) return;
    // A new outermost scope inside the carry: the watched amounts are compared with the last's.
    ++carryScope_;
    for (int k = 0; k < kKinds; ++k) {
        Watched& w = g_watched[static_cast<std::size_t>(k)];
        if (!w.watched) continue;
        bool same = true;
        for (int i = 0; i < w.count; ++i) {
            if (!SameBits(*w.amounts[i], w.seen[i])) {
                w.seen[i] = *w.amounts[i];
                same = false;
            }
        }
        if (!same) sameSince_[k] = carryScope_;
    }
}

EvalCarry::EvalCarry() noexcept : EvalCarry(std::initializer_list<Watch>{}) {}

EvalCarry::EvalCarry(std::initializer_list<Watch> watched) noexcept
    : owner_(EvalScope::carry_ == 0 && g_carryEnabled) {
    if (!owner_) return;
    EvalScope::carry_ = ++g_carryCount;
    EvalScope::carryScope_ = 0;
    g_watched = {};
    for (const Watch& w : watched) {
        const int k = std::countr_zero(static_cast<unsigned>(w.kind));
        Watched& slot = g_watched[static_cast<std::size_t>(k)];
        slot.watched = true;
        for (const BigDouble* amount : w.amounts) {
            if (amount == nullptr || slot.count == kMaxAmounts) continue;
            slot.amounts[slot.count] = amount;
            slot.seen[slot.count] = *amount;
            ++slot.count;
        }
    }
    for (int k = 0; k < kKinds; ++k) {
        EvalScope::sameSince_[k] = g_watched[static_cast<std::size_t>(k)].watched ? 0 : kNever;
    }
}

EvalCarry::~EvalCarry() {
    if (owner_) EvalScope::carry_ = 0;
}

bool EvalCarry::Active() noexcept { return EvalScope::carry_ != 0; }

void EvalCarry::SetEnabled(bool enabled) noexcept { g_carryEnabled = enabled; }

}  // namespace idletree
