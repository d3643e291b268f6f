#pragma once
// The dictionary of framework-side texts (the window title, the confirm dialog's buttons). The
// game's own texts live in code. A dictionary is "Localization/<Language>/<Name>.txt" under the
// asset directory, "Key=Value" lines as in the configuration; when the current language has no
// such file the Simplified Chinese one is used, since every text of the game is Chinese.
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/NumberText.h"
#include "platform/Assets.h"

namespace idletree {

enum class Language { Unspecified, ChineseSimplified, ChineseTraditional, English, Korean };

// "ChineseSimplified", … ("Unspecified" for Unspecified): the form stored in "Setting.Language".
const char* LanguageName(Language language);
// The inverse; nothing for a name of no language the game knows.
std::optional<Language> LanguageFromName(std::string_view name);
// The language of a POSIX locale name ("zh_CN.UTF-8", "zh_TW", "en_US", "ko_KR", "C", …);
// Unspecified for any language not listed above.
Language LanguageOfLocale(std::string_view locale);

class Localization {
public:
    static constexpr Language FallbackLanguage = Language::ChineseSimplified;

    static Localization& Instance();
    // Forgets the texts and the language (process-state reset).
    static void Drop();

    // The system's language from LC_ALL, LC_MESSAGES or LANG (the first that is set).
    static Language SystemLanguage();

    Language GetLanguage() const { return m_language; }
    // Chooses the dictionaries that later loads read; texts already loaded stay.
    void SetLanguage(Language language) { m_language = language; }

    // "Localization/<Language>/<name>.txt"
    static std::string AssetNameOf(Language language, std::string_view name);

    // Adds the texts of the named dictionary in the current language (or the fallback
    // language); a key already known takes the new text. On failure nothing changes.
    AssetLoadResult LoadDictionary(std::string_view name);

    bool HasString(std::string_view key) const;
    // The text of a key. A missing key is a programming error: it asserts in debug builds;
    // otherwise it is logged and the key itself is returned.
    std::string GetString(std::string_view key) const;
    // The text with "{0}", "{1}" … filled as every text of the game is.
    template <class A, class... Args>
    std::string GetString(std::string_view key, const A& a, const Args&... args) const {
        return FormatText(GetString(key), a, args...);
    }
    std::size_t Count() const { return m_strings.size(); }

private:
    Language m_language = FallbackLanguage;
    std::map<std::string, std::string, std::less<>> m_strings;
};

}  // namespace idletree
