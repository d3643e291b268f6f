#include "app/desktop/Fonts.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>

#include <fontconfig/fontconfig.h>
#include <imgui.h>

#include "platform/SettingsStore.h"

// Generated at build time from the sources and data files; without it the atlas falls back to
// ImGui's common Simplified Chinese set, which is larger and slower to build.
#if __has_include("app/desktop/GameGlyphs.h")
#include "app/desktop/GameGlyphs.h"
#define IDLETREE_HAVE_GAME_GLYPHS 1
#endif

namespace idletree {

namespace {

constexpr const char* kInstallHint =
    "install the Debian package fonts-wqy-microhei, or name a font file in the setting \"UI.FontFile\" "
    "(settings.json in the data directory)";

bool Readable(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    return static_cast<bool>(in);
}

std::optional<FontFile> FromFontconfig() {
    if (FcInit() == FcFalse) return std::nullopt;
    std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(FcPatternCreate(), &FcPatternDestroy);
    if (!pattern) return std::nullopt;
    FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> match(FcFontMatch(nullptr, pattern.get(), &result),
                                                                 &FcPatternDestroy);
    if (!match || result != FcResultMatch) return std::nullopt;

    // fontconfig always answers with something; make sure it really covers Chinese.
    FcLangSet* langs = nullptr;
    if (FcPatternGetLangSet(match.get(), FC_LANG, 0, &langs) != FcResultMatch ||
        FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("zh-cn")) == FcLangDifferentLang) {
        return std::nullopt;
    }
    FcChar8* file = nullptr;
    if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch || file == nullptr) return std::nullopt;
    int index = 0;
    if (FcPatternGetInteger(match.get(), FC_INDEX, 0, &index) != FcResultMatch) index = 0;
    FontFile found{reinterpret_cast<const char*>(file), index};
    if (!Readable(found.path)) return std::nullopt;
    return found;
}

// Asks fontconfig (through FreeType) whether the file holds a TrueType or OpenType face: the glyph
// atlas reads only those and aborts on anything else.
bool IsFont(const std::string& path) {
    if (FcInit() == FcFalse) return false;
    int count = 0;
    std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> face(
        FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(path.c_str()), 0, nullptr, &count), &FcPatternDestroy);
    if (!face) return false;
    FcChar8* format = nullptr;
    if (FcPatternGetString(face.get(), FC_FONTFORMAT, 0, &format) != FcResultMatch || format == nullptr) return false;
    const std::string f = reinterpret_cast<const char*>(format);
    return f == "TrueType" || f == "CFF";
}

}  // namespace

std::optional<FontFile> FindChineseFont(std::string& error) {
    const std::string setting = SettingsStore::Instance().GetString(SettingKey::FontFile);
    if (!setting.empty()) {
        if (Readable(setting)) {
            if (IsFont(setting)) return FontFile{setting, 0};
            error = "the file \"" + setting + "\" named by the setting \"UI.FontFile\" is not a font; fix the " +
                    "setting, or remove it and install the Debian package fonts-wqy-microhei";
            return std::nullopt;
        }
        error = "the font file \"" + setting + "\" named by the setting \"UI.FontFile\" cannot be read; fix the " +
                "setting, or remove it and install the Debian package fonts-wqy-microhei";
        return std::nullopt;
    }
    if (auto found = FromFontconfig()) return found;
    error = std::string("no Simplified Chinese font found: ") + kInstallHint;
    return std::nullopt;
}

std::vector<unsigned short> GameGlyphRanges() {
    std::vector<unsigned short> ranges = {0x0020, 0x007E};
#ifdef IDLETREE_HAVE_GAME_GLYPHS
    // The atlas keeps 16-bit characters; the game's texts have none above that.
    std::vector<std::uint32_t> points;
    for (std::size_t i = 0; i < kGameGlyphCount; ++i) {
        const std::uint32_t cp = kGameGlyphs[i];
        if (cp > 0x7E && cp <= 0xFFFF) points.push_back(cp);
    }
    // Marks drawn by the renderer itself: the ellipsis of cut text and the replacement character.
    points.push_back(0x2026);
    points.push_back(0xFFFD);
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());
    for (std::size_t i = 0; i < points.size();) {
        std::size_t j = i;
        while (j + 1 < points.size() && points[j + 1] == points[j] + 1) ++j;
        ranges.push_back(static_cast<unsigned short>(points[i]));
        ranges.push_back(static_cast<unsigned short>(points[j]));
        i = j + 1;
    }
#else
    const ImWchar* common = ImGui::GetIO().Fonts->GetGlyphRangesChineseSimplifiedCommon();
    for (; *common != 0; ++common) ranges.push_back(*common);
#endif
    ranges.push_back(0);
    return ranges;
}

}  // namespace idletree
