/*
 * Keeps one process-wide table of texts and fills it from asset files picked by language. Language
 * names double as the directory part of the asset path, and the system's language is derived from
 * the locale variables. A load uses the language set at that moment, so SetLanguage has to come
 * before LoadDictionary.
 */
#include "platform/Localization.h"

#include <cassert>
#include <cstdlib>
#include <memory>

#include <fmt/format.h>

#include "platform/ChangeCount.h"
#include "platform/Config.h"
#include "platform/Log.h"

namespace idletree {

namespace {

std::unique_ptr<Localization>& Slot() {
    static std::unique_ptr<Localization> instance;
    return instance;
}

// LanguageFromName searches this list, so a new language must be added both here and in
// LanguageName.
constexpr Language kLanguages[] = {Language::Unspecified, Language::ChineseSimplified,
                                   Language::ChineseTraditional, Language::English, Language::Korean};

}  // namespace

const char* LanguageName(Language language) {
    switch (language) {
        case Language::Unspecified: return "Unspecified";
        case Language::ChineseSimplified: return "ChineseSimplified";
        case Language::ChineseTraditional: return "ChineseTraditional";
        case Language::English: return "English";
        case Language::Korean: return "Korean";
    }
    return "Unspecified";
}

std::optional<Language> LanguageFromName(std::string_view name) {
    for (Language l : kLanguages) {
        if (name == LanguageName(l)) return l;
    }
    return std::nullopt;
}

// "zh_TW.UTF-8" is cut to "zh_TW" and split into "zh" and "TW", giving ChineseTraditional; plain
// "zh" gives ChineseSimplified.
Language LanguageOfLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]
    const std::size_t cut = locale.find_first_of(".@");
    const std::string_view base = locale.substr(0, cut);
    const std::string_view lang = base.substr(0, base.find('_'));
    const std::string_view territory =
        base.find('_') == std::string_view::npos ? std::string_view() : base.substr(base.find('_') + 1);
    if (lang == "zh") {
        return territory == "TW" || territory == "HK" || territory == "MO" ? Language::ChineseTraditional
                                                                            : Language::ChineseSimplified;
    }
    if (lang == "en") return Language::English;
    if (lang == "ko") return Language::Korean;
    return Language::Unspecified;
}

Localization& Localization::Instance() {
    auto& slot = Slot();
    if (!slot) slot = std::make_unique<Localization>();
    return *slot;
}

// References obtained from Instance dangle after this; the next Instance call builds an empty
// object with the fallback language.
void Localization::Drop() { Slot().reset(); }

Language Localization::SystemLanguage() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // An empty variable counts as unset. The first other value decides even if its language is
        // unknown: LC_ALL=C hides LANG=ko_KR.
        if (value != nullptr && *value != '\0') return LanguageOfLocale(value);
    }
    return Language::Unspecified;
}

std::string Localization::AssetNameOf(Language language, std::string_view name) {
    return fmt::format("Localization/{}/{}.txt", LanguageName(language), name);
}

AssetLoadResult Localization::LoadDictionary(std::string_view name) {
    AssetLoadResult result;
    result.name = std::string(name);
    std::string relative = AssetNameOf(m_language, name);
    // Only a missing file leads to the fallback; one that exists but fails to load does not.
    if (m_language != FallbackLanguage && !Assets::Exists(relative)) {
        const std::string fallback = AssetNameOf(FallbackLanguage, name);
        Log::Info("Dictionary '{}' has no {} version; using '{}'.", name, LanguageName(m_language), fallback);
        relative = fallback;
    }
    auto entries = LoadKeyValueAsset(relative, result);
    // Returning before the merge keeps the loaded texts as they were.
    if (!entries) return result;
    // Keys absent from the new dictionary keep their earlier text, and of duplicate keys the last
    // wins.
    for (auto& e : *entries) m_strings[std::move(e.key)] = std::move(e.value);
    ChangeCount::Note();
    return result;
}

bool Localization::HasString(std::string_view key) const { return m_strings.find(key) != m_strings.end(); }

std::string Localization::GetString(std::string_view key) const {
    auto it = m_strings.find(key);
    if (it != m_strings.end()) return it->second;
    Log::Error("The dictionary has no text for '{}'.", key);
    assert(!"dictionary key missing: callers that cannot be sure ask HasString first");
    return std::string(key);
}

}  // namespace idletree
