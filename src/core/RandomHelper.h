#pragma once
// The game's one random generator. Seeded from the system's random source unless a seed was
// configured (--seed), so a seeded run replays the same draws.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <random>
#include <utility>
#include <vector>

namespace idletree {

class RandomHelper {
public:
    // Configures the seed and re-seeds the generator with it.
    static void SetSeed(std::uint32_t seed);
    // Forgets a configured seed; the generator is re-seeded from the system's random source.
    static void ClearSeed();
    static std::optional<std::uint32_t> ConfiguredSeed();
    // Starts the sequence again: from the configured seed, else from a fresh random one.
    static void Reseed();

    // Uniform integer in [min, max], both ends included. Bounds given the wrong way round are
    // swapped.
    static int GetRandom(int min, int max);
    // Uniform float in [min, max).
    static float GetRandomFloat(float min, float max);
    // True with `value` percent probability: a draw in 0..99 below value.
    static bool Percent(int value);

    // A random element; a default value for an empty list.
    template <class T>
    static T RandomElement(const std::vector<T>& list) {
        if (list.empty()) return T{};
        return list[Index(list.size())];
    }

    // A random value among the first `count` values of an enumeration numbered from 0.
    template <class E>
    static E RandomEnum(int count) {
        if (count <= 0) return E{};
        return static_cast<E>(GetRandom(0, count - 1));
    }

    // `n` elements from distinct positions, in random order. Asking for more than the list holds
    // gives the whole list shuffled.
    template <class T>
    static std::vector<T> RandomPicks(const std::vector<T>& list, int n) {
        std::vector<T> pool = list;
        const std::size_t want = n <= 0 ? 0 : std::min(static_cast<std::size_t>(n), pool.size());
        // A partial shuffle: the first `want` slots are the picks.
        for (std::size_t i = 0; i < want; ++i) {
            const std::size_t j = i + Index(pool.size() - i);
            using std::swap;
            swap(pool[i], pool[j]);
        }
        pool.resize(want);
        return pool;
    }

    // Shuffles in place; every order is equally likely.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        for (std::size_t i = list.size(); i > 1; --i) {
            const std::size_t j = Index(i);
            using std::swap;
            swap(list[i - 1], list[j]);
        }
    }

    // The generator itself, for draws of other shapes.
    static std::mt19937& Generator();

private:
    // Uniform index in [0, size); size must be at least 1.
    static std::size_t Index(std::size_t size);
};

}  // namespace idletree
