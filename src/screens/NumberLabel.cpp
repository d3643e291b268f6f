#include "screens/NumberLabel.h"

#include <bit>
#include <cstdint>

#include "core/NumberText.h"

namespace idletree {

bool NumberLabel::SameBits(const BigDouble& a, const BigDouble& b) noexcept {
    return std::bit_cast<std::uint64_t>(a.Mantissa()) == std::bit_cast<std::uint64_t>(b.Mantissa()) &&
           a.Exponent() == b.Exponent();
}

void NumberLabel::Show(const BigDouble& value) {
    if (m_shown && SameBits(value, m_last)) return;
    m_text->SetText(NumberText(value));
    m_last = value;
    m_shown = true;
}

}  // namespace idletree
