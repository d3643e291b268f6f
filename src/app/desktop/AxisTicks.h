#pragma once
// The text of a chart axis tick at `value`, a multiple of `step`. Whole steps print whole numbers;
// a step below 1 keeps its fraction ("-0.5", where rounding to a whole number gave "-1" twice),
// rounded to the step so that drift does not show ("0.3"). A negative zero reads "0".
#include <cmath>
#include <string>

#include <fmt/format.h>

namespace idletree {

inline std::string AxisTickText(double value, double step) {
    if (step >= 1.0) return fmt::format("{}", std::llround(value));
    return fmt::format("{:g}", std::round(value / step) * step + 0.0);
}

}  // namespace idletree
