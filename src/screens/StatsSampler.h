#pragma once
// The statistics screen's memory of the last hour: every 10 s of game time, the most energy points
// held since the previous sample and the gold (ZF points) as it stands. The energy is a peak
// because every attack spends the whole pool: the pool as it stands at a sample would only show
// when the last auto-attack fell. 360 samples in a fixed ring, so the oldest falls out as a
// new one comes in and nothing is allocated once it exists. Kept in memory only: a new session
// starts with an empty chart. It also counts the session's play time (game time, so it stops
// while the game is paused), which the save records have no field for.
#include <array>
#include <cstddef>
#include <cstdint>

#include "core/BigDouble.h"

namespace idletree {

struct StatsSample {
    // Session game time of the sample, in seconds.
    double time = 0.0;
    // The most held since the previous sample (this one's own frame included).
    BigDouble energy = BigDouble::Zero;
    // As it stands at the sample.
    BigDouble gold = BigDouble::Zero;
};

class StatsSampler {
public:
    static constexpr std::size_t Capacity = 360;
    static constexpr double Interval = 10.0;

    // Adds dt seconds of game time (negative or non-finite counts as 0). The first call samples at
    // once, so a fresh chart has a point; then one sample each time the play time reaches the next
    // multiple of Interval. A frame longer than Interval takes one sample, not a row of copies.
    // Fed every frame, paused ones included, so that the energy's peak misses no frame.
    // Returns whether a sample was taken.
    bool Update(double dt, const BigDouble& energy, const BigDouble& gold);

    // Session game time, seconds.
    double PlayTime() const { return static_cast<double>(m_playMicros) / 1e6; }

    // Samples held, at most Capacity.
    std::size_t Count() const { return m_count; }
    // 0 is the oldest held, Count() - 1 the newest. Out of range is a programming error.
    const StatsSample& At(std::size_t index) const;
    // The newest; null when none was taken yet.
    const StatsSample* Latest() const { return m_count == 0 ? nullptr : &At(m_count - 1); }
    // Samples ever taken, including those dropped: a reader refreshes when it changes.
    std::uint64_t Taken() const { return m_taken; }

private:
    std::array<StatsSample, Capacity> m_ring{};
    std::size_t m_head = 0;  // where the next sample goes
    std::size_t m_count = 0;
    std::uint64_t m_taken = 0;
    // Whole microseconds, so that frames of 0.02 s add up to exactly 10 s and not to 9.9999…
    std::int64_t m_playMicros = 0;
    std::int64_t m_nextSample = 0;
    // The most energy fed since the last sample; none yet right after one.
    BigDouble m_peakEnergy = BigDouble::Zero;
    bool m_hasPeak = false;
};

}  // namespace idletree
