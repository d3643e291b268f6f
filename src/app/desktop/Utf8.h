#pragma once
// Decoding UTF-8 one code point at a time, shared by the text layout and the build step that
// gathers the game's characters. Header-only: that build step links nothing.
#include <cstddef>
#include <string_view>

namespace idletree::utf8 {

// Decodes the code point at i into cp and advances i past it. An invalid sequence (a stray or
// missing continuation byte, an overlong form, a surrogate, beyond U+10FFFF, cut short at the
// end) returns false and advances i by one byte.
inline bool Next(std::string_view s, std::size_t& i, char32_t& cp) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
        ++i;
        cp = c;
        return true;
    }
    int extra = 0;
    char32_t v = 0;
    if ((c & 0xE0) == 0xC0) {
        extra = 1;
        v = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        v = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        v = c & 0x07;
    } else {
        ++i;
        return false;
    }
    if (i + static_cast<std::size_t>(extra) >= s.size()) {
        ++i;
        return false;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if ((cc & 0xC0) != 0x80) {
            ++i;
            return false;
        }
        v = (v << 6) | (cc & 0x3F);
    }
    const bool overlong = (extra == 1 && v < 0x80) || (extra == 2 && v < 0x800) || (extra == 3 && v < 0x10000);
    if (overlong || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) {
        ++i;
        return false;
    }
    i += static_cast<std::size_t>(extra) + 1;
    cp = v;
    return true;
}

}  // namespace idletree::utf8
