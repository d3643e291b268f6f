// Big-number texts: Parse and TryParse agree, and what parses writes texts that parse back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "core/BigDouble.h"

namespace {

using idletree::BigDouble;
using idletree::BigDoubleParseError;

bool Same(const BigDouble& a, const BigDouble& b) {
    if (a.IsNaN() || b.IsNaN()) return a.IsNaN() && b.IsNaN();
    return a.Mantissa() == b.Mantissa() && a.Exponent() == b.Exponent();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<BigDouble> tried = BigDouble::TryParse(text);
    std::optional<BigDouble> parsed;
    try {
        parsed = BigDouble::Parse(text);
    } catch (const BigDoubleParseError&) {
    }
    if (tried.has_value() != parsed.has_value()) std::abort();
    if (!tried) return 0;
    if (!Same(*tried, *parsed)) std::abort();

    const BigDouble x = *tried;
    // A finite value is normalised: its mantissa is 0 or in [1, 10).
    if (x.IsFinite()) {
        const double m = x.Mantissa() < 0 ? -x.Mantissa() : x.Mantissa();
        if (!(m == 0 || (m >= 1 && m < 10))) std::abort();
    }

    // The save text reads back to the same amount, up to the last bits of a double (the text of
    // an amount of double size is its double's digits, which a mantissa cannot always hold), and
    // a second save and load changes nothing at all.
    const std::string saved = x.ToString("E");
    const std::optional<BigDouble> back = BigDouble::TryParse(saved);
    if (!back) std::abort();
    if (back->IsNaN() != x.IsNaN() || back->IsInfinity() != x.IsInfinity() || back->Sign() != x.Sign()) std::abort();
    if (x.IsFinite() && x.Sign() != 0) {
        const BigDouble drift = (*back - x) / x;
        if (drift.Exponent() > -15 && drift.Sign() != 0) std::abort();
    }
    const std::string resaved = back->ToString("E");
    const std::optional<BigDouble> again = BigDouble::TryParse(resaved);
    if (!again || again->ToString("E") != resaved) std::abort();

    // The display text is what buyable levels and diamonds are stored as: it must read back too,
    // rounded (to two decimals below 100,000, so a tiny amount shows as 0) but never of the
    // other sign.
    const std::string shown = x.ToString();
    const std::optional<BigDouble> fromShown = BigDouble::TryParse(shown);
    if (!fromShown) std::abort();
    if (fromShown->IsNaN() != x.IsNaN()) std::abort();
    if (fromShown->Sign() != 0 && fromShown->Sign() != x.Sign()) std::abort();
    return 0;
}
