#pragma once
// The window's font: a Simplified Chinese font found through fontconfig, or the file the setting
// "UI.FontFile" names, and the characters its glyph atlas is built for.
#include <optional>
#include <string>
#include <vector>

namespace idletree {

struct FontFile {
    std::string path;
    int faceIndex = 0;  // the face inside a collection (.ttc)
};

// The setting's file when it is set (an error when that file cannot be read), else fontconfig's
// best Simplified Chinese font. On failure `error` says what to install or set.
std::optional<FontFile> FindChineseFont(std::string& error);

// ASCII plus every character of the game's own texts, as ImGui glyph ranges (pairs, 0-ended).
std::vector<unsigned short> GameGlyphRanges();

}  // namespace idletree
