#include "core/RandomHelper.h"

#include <cmath>

namespace idletree {

namespace {

struct RandomState {
    std::optional<std::uint32_t> seed;
    std::mt19937 generator;
    bool seeded = false;
};

RandomState& State() {
    static RandomState state;
    return state;
}

void Apply(RandomState& s) {
    // Four bytes of the system's random source when no seed was configured.
    const std::uint32_t value = s.seed ? *s.seed : static_cast<std::uint32_t>(std::random_device{}());
    s.generator.seed(value);
    s.seeded = true;
}

}  // namespace

void RandomHelper::SetSeed(std::uint32_t seed) {
    State().seed = seed;
    Apply(State());
}

void RandomHelper::ClearSeed() {
    State().seed.reset();
    Apply(State());
}

std::optional<std::uint32_t> RandomHelper::ConfiguredSeed() { return State().seed; }

void RandomHelper::Reseed() { Apply(State()); }

std::mt19937& RandomHelper::Generator() {
    RandomState& s = State();
    if (!s.seeded) Apply(s);
    return s.generator;
}

int RandomHelper::GetRandom(int min, int max) {
    if (min > max) std::swap(min, max);
    return std::uniform_int_distribution<int>(min, max)(Generator());
}

float RandomHelper::GetRandomFloat(float min, float max) {
    if (!(min < max)) return min;  // empty or NaN range: nothing to draw from
    const float v = std::uniform_real_distribution<float>(min, max)(Generator());
    // The distribution may round up to max itself; keep the range half-open.
    return v < max ? v : std::nextafter(max, min);
}

bool RandomHelper::Percent(int value) { return GetRandom(0, 99) < value; }

std::size_t RandomHelper::Index(std::size_t size) {
    return std::uniform_int_distribution<std::size_t>(0, size - 1)(Generator());
}

}  // namespace idletree
