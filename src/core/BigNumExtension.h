#pragma once
// Offline output: what a rate earns over a span of time, with optional boosted periods.
#include <vector>

#include "core/BigDouble.h"
#include "platform/DateTime.h"

namespace idletree {

// A period of boosted output; multiple is in units of 1/10000 (10000 adds the output once more).
struct OfflineAdd {
    DateTime starTime;
    DateTime endTime;
    int multiple = 0;
};

class BigNumExtension {
public:
    // Whole seconds from starTime to endTime × Speed, plus each boosted period's overlap with that
    // span × Speed × multiple / 10000.
    static BigDouble OfflineGain(const DateTime& starTime, const DateTime& endTime, const BigDouble& Speed,
                                 const std::vector<OfflineAdd>& offlineAddList);
};

}  // namespace idletree
