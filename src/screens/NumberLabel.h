#pragma once
#include <bit>
#include <cstdint>

#include "core/BigDouble.h"
#include "core/NumberText.h"
#include "platform/Widgets.h"

namespace idletree {

// A label showing one number, formatted only when the number changes: the panels refresh every
// frame, and formatting dominated those frames. Values are compared bit for bit, so any change at
// all reformats, and a NaN does not reformat every frame; so does a change of the notation.
class NumberLabel {
public:
    NumberLabel() = default;
    explicit NumberLabel(Text& text) : m_text(&text) {}

    // Inline: the panels call this a dozen times a frame, nearly always with the value shown.
    void Show(const BigDouble& value) {
        if (m_shown && SameBits(value, m_last) && m_notation == ScreenNotationSerial()) return;
        Format(value);
    }
    // The next Show formats whatever it is given.
    void Forget() { m_shown = false; }
    Text& Widget() const { return *m_text; }

    static bool SameBits(const BigDouble& a, const BigDouble& b) noexcept {
        return std::bit_cast<std::uint64_t>(a.Mantissa()) == std::bit_cast<std::uint64_t>(b.Mantissa()) &&
               a.Exponent() == b.Exponent();
    }

private:
    void Format(const BigDouble& value);

    Text* m_text = nullptr;
    BigDouble m_last;
    std::uint64_t m_notation = 0;  // the screen notation's serial when formatted
    bool m_shown = false;
};

}  // namespace idletree
