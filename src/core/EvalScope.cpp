#include "core/EvalScope.h"

#include <array>
#include <cstddef>

namespace idletree {

namespace {

// Open addressing with a generation stamp, so clearing is O(1). A point-generation read touches a
// few hundred effects; the table is sized well above that and grows never: when it is full the
// value is simply not memoised (correct, only slower).
constexpr std::size_t kSlots = 2048;

struct Slot {
    const void* key = nullptr;
    int variant = 0;
    std::uint32_t generation = 0;
    BigDouble value;
};

std::array<Slot, kSlots> g_slots;
std::uint32_t g_generation = 1;

}  // namespace

const BigDouble* EvalScope::Find(const void* key, int variant, std::size_t hash) noexcept {
    for (std::size_t i = hash & (kSlots - 1), n = 0; n < kSlots; i = (i + 1) & (kSlots - 1), ++n) {
        const Slot& s = g_slots[i];
        if (s.generation != g_generation) return nullptr;
        if (s.key == key && s.variant == variant) return &s.value;
    }
    return nullptr;
}

void EvalScope::Store(const void* key, int variant, std::size_t hash, const BigDouble& value) {
    if (stored_ * 4 >= static_cast<int>(kSlots) * 3) return;
    for (std::size_t i = hash & (kSlots - 1);; i = (i + 1) & (kSlots - 1)) {
        Slot& s = g_slots[i];
        if (s.generation != g_generation) {
            s = Slot{key, variant, g_generation, value};
            ++stored_;
            return;
        }
    }
}

void EvalScope::Clear() noexcept {
    stored_ = 0;
    if (++g_generation == 0) {
        for (auto& s : g_slots) s.generation = 0;
        g_generation = 1;
    }
}

}  // namespace idletree
