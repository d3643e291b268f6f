/*
 * Turns tagged text into coloured lines with measured positions. ParseRichText flattens the text
 * to one colour per character; LayoutText splits that list at newlines, fills each line until the
 * next character no longer fits, and merges neighbours of equal colour into runs.
 * LayoutTextBalanced reruns LayoutText at narrower widths to even out a short last line. Nothing
 * is kept between calls, and widths are in whatever unit the caller's advance function returns.
 */
#include "app/desktop/TextLayout.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>
#include <utility>

#include "app/desktop/Utf8.h"

namespace idletree {

namespace {

// Names must be lower case: ColorValue lowers the text's spelling, not the table's, before
// comparing.
struct NamedColor {
    std::string_view name;
    Rgba color;
};

// The colour names texts may use, as rich text knows them.
constexpr NamedColor kNamedColors[] = {
    {"aqua", {0, 255, 255, 255}},     {"black", {0, 0, 0, 255}},        {"blue", {0, 0, 255, 255}},
    {"brown", {165, 42, 42, 255}},    {"cyan", {0, 255, 255, 255}},     {"darkblue", {0, 0, 160, 255}},
    {"fuchsia", {255, 0, 255, 255}},  {"green", {0, 128, 0, 255}},      {"grey", {128, 128, 128, 255}},
    {"gray", {128, 128, 128, 255}},   {"lightblue", {173, 216, 230, 255}}, {"lime", {0, 255, 0, 255}},
    {"magenta", {255, 0, 255, 255}},  {"maroon", {128, 0, 0, 255}},     {"navy", {0, 0, 128, 255}},
    {"olive", {128, 128, 0, 255}},    {"orange", {255, 165, 0, 255}},   {"purple", {128, 0, 128, 255}},
    {"red", {255, 0, 0, 255}},        {"silver", {192, 192, 192, 255}}, {"teal", {0, 128, 128, 255}},
    {"white", {255, 255, 255, 255}},  {"yellow", {255, 255, 0, 255}},
};

std::optional<Rgba> ColorValue(std::string_view value) {
    // The size test keeps a lone quote from matching itself as both ends, which would make size()
    // - 2 wrap around.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    // A doubled '#' ("##f2eadd") occurs in the game's own texts: read it as the colour it means.
    if (value.size() > 1 && value[0] == '#' && value[1] == '#') value.remove_prefix(1);
    // A value starting with '#' is settled by FromHex alone and never tried as a name.
    if (!value.empty() && value.front() == '#') return Rgba::FromHex(value);
    std::string lower(value);
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // UTF-8 bytes are where char is signed.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const auto& named : kNamedColors) {
        if (named.name == lower) return named.color;
    }
    return std::nullopt;
}

// Decodes one code point at i (advancing i); invalid bytes give U+FFFD and advance by one.
char32_t Decode(std::string_view s, std::size_t& i) {
    char32_t cp = 0;
    return utf8::Next(s, i, cp) ? cp : char32_t{0xFFFD};
}

// U+3000 is also in IsCjk's range, but it must be listed here to be trimmed at line ends. A
// newline is not, as LayoutText splits on it first.
bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

}  // namespace

// The lead byte tells the length and each later byte carries six bits: U+4E2D becomes E4 B8 AD.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x2FFF) ||   // radicals
           (c >= 0x3000 && c <= 0x303F) ||   // CJK punctuation
           (c >= 0x3040 && c <= 0x30FF) ||   // kana
           (c >= 0x3400 && c <= 0x4DBF) ||   // extension A
           (c >= 0x4E00 && c <= 0x9FFF) ||   // unified ideographs
           (c >= 0xAC00 && c <= 0xD7AF) ||   // hangul
           (c >= 0xF900 && c <= 0xFAFF) ||   // compatibility ideographs
           (c >= 0xFE30 && c <= 0xFE4F) ||   // compatibility forms
           (c >= 0xFF00 && c <= 0xFFEF) ||   // full-width forms
           (c >= 0x20000 && c <= 0x3FFFF);   // supplementary ideographs
}

// LayoutText keeps these off the start of a line, except where it has to cut a line that offers no
// break.
bool IsClosingPunctuation(char32_t c) {
    switch (c) {
        case U'，': case U'。': case U'、': case U'；': case U'：': case U'！': case U'？': case U'）':
        case U'」': case U'』': case U'》': case U'〉': case U'】': case U'〕': case U'”': case U'’':
        case U'…': case U'．': case U'～': case U'％': case U'·':
        case ',': case '.': case ';': case ':': case '!': case '?': case ')': case ']': case '}': case '%':
            return true;
        default:
            return false;
    }
}

bool IsOpeningPunctuation(char32_t c) {
    switch (c) {
        case U'（': case U'「': case U'『': case U'《': case U'〈': case U'【': case U'〔': case U'“': case U'‘':
        case '(': case '[': case '{':
            return true;
        default:
            return false;
    }
}

std::vector<StyledChar> ParseRichText(std::string_view text, Rgba baseColor) {
    std::vector<StyledChar> out;
    // Each character uses up at least one byte, so the byte count is enough room.
    out.reserve(text.size());
    // baseColor stays at the bottom and is never popped, so stack.back() is valid even after a
    // stray </color>, which is dropped from the output.
    std::vector<Rgba> stack{baseColor};
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            const std::size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos) {
                const std::string_view tag = text.substr(i + 1, close - i - 1);
                if (tag == "/color") {
                    if (stack.size() > 1) stack.pop_back();
                    i = close + 1;
                    continue;
                }
                if (tag.size() > 6 && tag.substr(0, 6) == "color=") {
                    if (auto color = ColorValue(tag.substr(6))) {
                        stack.push_back(*color);
                        i = close + 1;
                        continue;
                    }
                }
            }
        }
        // A '<' that opens no accepted tag is taken alone and scanning resumes right after it, so
        // in "<b<color=red>" the inner tag still counts.
        const char32_t c = Decode(text, i);
        out.push_back({c, stack.back()});
    }
    return out;
}

std::string PlainText(std::string_view text) {
    std::string out;
    for (const auto& sc : ParseRichText(text, Rgba::White())) AppendUtf8(out, sc.code);
    return out;
}

// With every advance 10 and maxWidth 30, "ab cde" overflows at 'c'; the last break lies before
// 'c', giving "ab" (20 wide, its space trimmed) and "cde".
std::vector<TextLine> LayoutText(std::string_view text, Rgba baseColor, float maxWidth, const AdvanceFn& advance) {
    const std::vector<StyledChar> chars = ParseRichText(text, baseColor);
    std::vector<TextLine> lines;

    // Whether a line may end before chars[k] (k > start of its paragraph).
    const auto canBreakBefore = [&](std::size_t k) {
        const char32_t c = chars[k].code;
        const char32_t prev = chars[k - 1].code;
        // Tested before spaces and CJK, so punctuation wins: no break falls between 中 and 。
        // although both are CJK.
        if (IsClosingPunctuation(c) || IsOpeningPunctuation(prev)) return false;
        if (IsSpace(c) || IsSpace(prev)) return true;
        return IsCjk(c) || IsCjk(prev);
    };

    const auto emit = [&](std::size_t from, std::size_t to) {
        // Spaces at either end of a wrapped line are not drawn.
        while (to > from && IsSpace(chars[to - 1].code)) --to;
        TextLine line;
        float x = 0.0f;
        for (std::size_t k = from; k < to; ++k) {
            const float w = advance(chars[k].code);
            // A new run starts at the current x whenever the colour changes. An empty range yields
            // a line without runs, which keeps blank lines.
            if (line.runs.empty() || !(line.runs.back().color == chars[k].color)) {
                line.runs.push_back(TextRun{{}, chars[k].color, x, 0.0f});
            }
            AppendUtf8(line.runs.back().utf8, chars[k].code);
            line.runs.back().width += w;
            x += w;
        }
        line.width = x;
        lines.push_back(std::move(line));
    };

    std::size_t paragraph = 0;
    // The <= gives a last empty paragraph its line: "" makes one line and "a\n" two, so the result
    // is never empty.
    while (paragraph <= chars.size()) {
        std::size_t end = paragraph;
        while (end < chars.size() && chars[end].code != '\n') ++end;

        std::size_t start = paragraph;
        while (true) {
            // A wrapped line does not start with the spaces it broke at.
            if (start != paragraph) {
                while (start < end && IsSpace(chars[start].code)) ++start;
            }
            float width = 0.0f;
            std::size_t k = start;
            std::size_t lastBreak = start;
            bool wrapped = false;
            for (; k < end; ++k) {
                if (k > start && canBreakBefore(k)) lastBreak = k;
                const float w = advance(chars[k].code);
                // k > start puts at least one character on each line, so the loop advances even
                // when a single one is too wide. Spaces may pass the edge because emit trims them.
                if (maxWidth > 0.0f && k > start && width + w > maxWidth && !IsSpace(chars[k].code)) {
                    wrapped = true;
                    break;
                }
                width += w;
            }
            if (!wrapped) {
                emit(start, end);
                break;
            }
            // No break opportunity on this line: cut where the width runs out.
            const std::size_t cut = lastBreak > start ? lastBreak : k;
            emit(start, cut);
            // Characters between the break and k are measured again as part of the next line.
            start = cut;
        }
        paragraph = end + 1;
    }
    return lines;
}

// Bisects the width. Six CJK characters of advance 10 at maxWidth 50 give lines of 50 and 10; the
// search starts from 25 to 50, ends near 30.5, and gives 30 and 30.
std::vector<TextLine> LayoutTextBalanced(std::string_view text, Rgba baseColor, float maxWidth,
                                         const AdvanceFn& advance) {
    std::vector<TextLine> lines = LayoutText(text, baseColor, maxWidth, advance);
    float widest = 0;
    for (const TextLine& line : lines) widest = std::max(widest, line.width);
    if (lines.size() < 2 || !(lines.back().width < 0.5f * widest)) return lines;
    float lo = maxWidth / static_cast<float>(lines.size());
    float hi = maxWidth;
    // With a maxWidth of 0 or less, hi - lo is not positive, so the search is skipped.
    for (int i = 0; i < 12 && hi - lo > 1.0f; ++i) {
        const float mid = (lo + hi) * 0.5f;
        if (LayoutText(text, baseColor, mid, advance).size() == lines.size()) {
            hi = mid;
        } else {
            lo = mid;
        }
    }
    // hi only ever holds a width that gave the original line count, so this result keeps it.
    return LayoutText(text, baseColor, hi, advance);
}

}  // namespace idletree
