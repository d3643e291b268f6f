#include "core/EvalScope.h"

#include <array>
#include <cstddef>

namespace idletree {

namespace {

// Open addressing with generation stamps, so clearing is O(1). A point-generation read touches a
// few hundred effects; the table is sized well above that and grows never: when it is full the
// value is simply not memoised (correct, only slower). A slot is live while its generation is the
// current scope's, or while it is stable and stamped with the running carry. Slots that lapse in
// the middle of a probe chain can hide a live one behind them: that costs a recomputation, never a
// wrong value (the copy stored again is computed from the same state).
constexpr std::size_t kSlots = 2048;

struct Slot {
    const void* key = nullptr;
    int variant = 0;
    std::uint32_t generation = 0;
    std::uint32_t carry = 0;
    bool stable = false;
    BigDouble value;
};

std::array<Slot, kSlots> g_slots;
std::uint32_t g_generation = 1;
std::uint32_t g_carry = 0;        // the running carry's stamp; 0 when none runs
std::uint32_t g_carryCount = 0;   // stamps handed out, so that a new carry never sees an old one
int g_occupied = 0;               // live slots, counting carried ones
bool g_carryEnabled = true;

bool Live(const Slot& s) noexcept {
    return s.generation == g_generation || (g_carry != 0 && s.stable && s.carry == g_carry);
}

}  // namespace

const BigDouble* EvalScope::Find(const void* key, int variant, std::size_t hash, bool& stable) noexcept {
    for (std::size_t i = hash & (kSlots - 1), n = 0; n < kSlots; i = (i + 1) & (kSlots - 1), ++n) {
        const Slot& s = g_slots[i];
        if (!Live(s)) return nullptr;
        if (s.key == key && s.variant == variant) {
            stable = s.stable;
            return &s.value;
        }
    }
    return nullptr;
}

void EvalScope::Store(const void* key, int variant, std::size_t hash, const BigDouble& value, bool stable) {
    if (g_occupied * 4 >= static_cast<int>(kSlots) * 3) return;
    for (std::size_t i = hash & (kSlots - 1);; i = (i + 1) & (kSlots - 1)) {
        Slot& s = g_slots[i];
        if (!Live(s)) {
            s = Slot{key, variant, g_generation, g_carry, stable, value};
            ++stored_;
            ++g_occupied;
            return;
        }
    }
}

void EvalScope::Clear() noexcept {
    stored_ = 0;
    volatile_ = false;
    if (++g_generation == 0) {
        for (auto& s : g_slots) s = Slot{};
        g_generation = 1;
        g_carry = 0;  // the carried values went with the table: the carry goes on empty
    }
    // Inside a carry the count only grows (lapsed slots are not counted back): an upper bound,
    // so a long carry stops memoising early rather than filling the table.
    if (g_carry == 0) g_occupied = 0;
}

EvalCarry::EvalCarry() noexcept : owner_(g_carry == 0 && g_carryEnabled) {
    if (!owner_) return;
    if (++g_carryCount == 0) g_carryCount = 1;
    g_carry = g_carryCount;
    // Slots stamped with an old carry whose number came round again must not come back to life.
    if (g_carryCount == 1) {
        for (auto& s : g_slots) s.carry = 0;
    }
}

EvalCarry::~EvalCarry() {
    if (owner_) g_carry = 0;
}

bool EvalCarry::Active() noexcept { return g_carry != 0; }

void EvalCarry::SetEnabled(bool enabled) noexcept { g_carryEnabled = enabled; }

}  // namespace idletree
