#pragma once
// Text layout for the window: the rich-text colour tags of the game's texts become coloured runs,
// and lines break the way Chinese text breaks — between any two CJK characters, at spaces inside
// Latin text, never before closing punctuation nor after opening punctuation. Knows nothing of the
// font: the caller measures each character.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Widgets.h"

namespace idletree {

// One character with the colour the tags give it.
struct StyledChar {
    char32_t code = 0;
    Rgba color;
};

// Reads <color=#RRGGBB>, <color=#RRGGBBAA> and named colours (<color=red>) up to </color>; tags
// nest. A tag that is not a colour tag, or a colour that cannot be read, stays in the text as
// written. Invalid UTF-8 becomes U+FFFD.
std::vector<StyledChar> ParseRichText(std::string_view text, Rgba baseColor);

// The text without its colour tags (what a player reads).
std::string PlainText(std::string_view text);

// A run of characters of one colour on a line, x measured from the line's start.
struct TextRun {
    std::string utf8;
    Rgba color;
    float x = 0.0f;
    float width = 0.0f;
};

struct TextLine {
    std::vector<TextRun> runs;
    float width = 0.0f;
};

using AdvanceFn = std::function<float(char32_t)>;

// Breaks the text into lines no wider than maxWidth (a line holds at least one character; a
// maxWidth of 0 or less means no wrapping). "\n" always breaks. Spaces at a break are dropped.
std::vector<TextLine> LayoutText(std::string_view text, Rgba baseColor, float maxWidth, const AdvanceFn& advance);

// LayoutText for a centred caption: when its last line is a stub (under half the widest), the
// lines are evened out at the narrowest width that still gives as many ("看广告/领钻石", not
// "看广告领钻/石").
std::vector<TextLine> LayoutTextBalanced(std::string_view text, Rgba baseColor, float maxWidth,
                                         const AdvanceFn& advance);

// Character classes used by the breaking rules.
bool IsCjk(char32_t c);
bool IsClosingPunctuation(char32_t c);
bool IsOpeningPunctuation(char32_t c);

// One code point as UTF-8.
void AppendUtf8(std::string& out, char32_t c);

}  // namespace idletree
