/*
 * Adds boosted periods to a base amount, keeping the boosts in units of 1/10000 until one final
 * division.
 */
#include "core/BigNumExtension.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/Log.h"

namespace idletree {

namespace {

// Whole seconds, halves to even.
std::int64_t WholeSeconds(const TimeSpan& span) {
    return static_cast<std::int64_t>(std::nearbyint(span.TotalSeconds()));
}

}  // namespace

BigDouble BigNumExtension::OfflineGain(const DateTime& starTime, const DateTime& endTime, const BigDouble& Speed,
                                       const std::vector<OfflineAdd>& offlineAddList) {
    const BigDouble base = BigDouble(WholeSeconds(endTime - starTime)) * Speed;
    BigDouble sum = BigDouble::Zero;
    for (const OfflineAdd& add : offlineAddList) {
        // Periods that overlap each other each count in full, so their boosts add up.
        if (!(add.endTime > starTime && add.starTime < endTime)) continue;
        if (!(add.endTime > add.starTime)) {
            Log::Warning("离线增量收益结束时间不能小于开始时间");
            continue;
        }
        // Clipped to a span of 0 to 100 s, a period of 50 to 200 s counts 50 s; at Speed 2 and
        // multiple 5000 it adds 50 to the base 200.
        const DateTime from = std::max(add.starTime, starTime);
        const DateTime to = std::min(add.endTime, endTime);
        sum += BigDouble(WholeSeconds(to - from)) * Speed * BigDouble(add.multiple);
    }
    return base + sum / BigDouble(10000);
}

}  // namespace idletree
