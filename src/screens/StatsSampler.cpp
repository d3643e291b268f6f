#include "screens/StatsSampler.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace idletree {

namespace {

constexpr double kMaxFrame = 365.0 * 86400.0;
constexpr std::int64_t kIntervalMicros = static_cast<std::int64_t>(StatsSampler::Interval * 1e6);

}  // namespace

bool StatsSampler::Update(double dt, const BigDouble& energy, const BigDouble& gold) {
    // A NaN is kept only while nothing better was fed, so one bad frame cannot hide the peak.
    if (!m_hasPeak || energy > m_peakEnergy || m_peakEnergy.IsNaN()) m_peakEnergy = energy;
    m_hasPeak = true;
    // Capped at a year a frame, so that a wild dt can neither overflow the conversion nor the sum.
    if (std::isfinite(dt) && dt > 0.0) m_playMicros += std::llround(std::min(dt, kMaxFrame) * 1e6);
    if (m_playMicros < m_nextSample) return false;

    m_ring[m_head] = StatsSample{PlayTime(), m_peakEnergy, gold};
    m_hasPeak = false;
    m_head = (m_head + 1) % Capacity;
    if (m_count < Capacity) ++m_count;
    ++m_taken;
    // The next multiple of the interval strictly after now: a long frame skips, it does not catch up.
    m_nextSample = (m_playMicros / kIntervalMicros + 1) * kIntervalMicros;
    return true;
}

const StatsSample& StatsSampler::At(std::size_t index) const {
    assert(index < m_count);
    const std::size_t oldest = (m_head + Capacity - m_count) % Capacity;
    return m_ring[(oldest + index) % Capacity];
}

}  // namespace idletree
