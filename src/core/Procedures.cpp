/*
 * Takes the game from launch to its menu as a chain of procedures, each handing over through
 * ChangeState. Launch settles language and sound, splash passes straight on, and preload reads the
 * config, tables, dictionary and font before starting the data managers. Preload then leaves the
 * scene id in the owner's data, where the scene change picks it up, looks up the asset name and
 * enters the menu.
 */
#include "core/Procedures.h"

#include <string>

#include "core/NumberText.h"
#include "core/ProcedureMenu.h"
#include "events/Constant.h"
#include "persistence/DataManagerPool.h"
#include "platform/AdService.h"
#include "platform/Assets.h"
#include "platform/Config.h"
#include "platform/DataRows.h"
#include "platform/DataTable.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/SettingsStore.h"
#include "platform/Sound.h"

namespace idletree {

namespace {

// Simplified Chinese has no case of its own and shares the default, so every language yields a
// variant.
const char* VariantOf(Language language) {
    switch (language) {
        case Language::ChineseTraditional: return "zh-tw";
        case Language::English: return "en-us";
        case Language::Korean: return "ko-kr";
        default: return "zh-cn";
    }
}

// A stored choice wins over the system language. The result is written back, so the first launch
// fixes the language and later ones read it from the settings.
void InitLanguageSettings() {
    SettingsStore& settings = SettingsStore::Instance();
    Language language = Language::Unspecified;
    const std::string key(Constant::Setting::Language);
    if (settings.HasSetting(key)) {
        // A stored name that is not recognised becomes Unspecified, which the switch below turns
        // into Simplified Chinese; the system language is not consulted in that case.
        language = LanguageFromName(settings.GetString(key)).value_or(Language::Unspecified);
    } else {
        language = Localization::SystemLanguage();
    }
    switch (language) {
        case Language::ChineseSimplified:
        case Language::ChineseTraditional:
        case Language::English:
        case Language::Korean: break;
        // Only the four languages above are kept. A system set to French, for example, ends up
        // with Simplified Chinese, and that is also what gets saved.
        default: language = Language::ChineseSimplified; break;
    }
    Localization::Instance().SetLanguage(language);
    settings.SetString(key, LanguageName(language));
    settings.Save();
    Log::Info(FormatText("Init language settings complete, current language is '{0}'.", LanguageName(language)));
}

void InitSoundSettings() {
    SettingsStore& settings = SettingsStore::Instance();
    const struct {
        const char* group;
        float defaultVolume;
    } groups[] = {{SoundSystem::kMusicGroup, 0.3f}, {SoundSystem::kSoundGroup, 1.0f}, {SoundSystem::kUISoundGroup, 1.0f}};
    for (const auto& g : groups) {
        SoundGroup* group = SoundSystem::GetGroup(g.group);
        // A group the sound system does not have is passed over, and the others still get their
        // settings.
        if (group == nullptr) continue;
        group->SetMute(settings.GetBool(FormatText(Constant::Setting::SoundGroupMuted, g.group), false));
        // Each group has its own key, made by putting its name into the pattern. With nothing
        // stored, music starts at 0.3 and the two sound groups at 1.0.
        group->SetVolume(settings.GetFloat(FormatText(Constant::Setting::SoundGroupVolume, g.group), g.defaultVolume));
    }
    Log::Info("Init sound settings complete.");
}

}  // namespace

void ProcedureLaunch::OnEnter(ProcedureOwner&) {
    InitLanguageSettings();
    // Must follow InitLanguageSettings, which sets the language read here.
    m_variant = VariantOf(Localization::Instance().GetLanguage());
    Log::Info("Init current variant complete.");
    InitSoundSettings();
    // The framework's own built-in dictionary has no entries this game reads; "Default" is
    // loaded with the other assets during preload.
    AdService::FunctionDispatch("msdk_init");
}

void ProcedureLaunch::OnUpdate(ProcedureOwner& owner, float, float) { owner.ChangeState<ProcedureSplash>(); }

void ProcedureSplash::OnUpdate(ProcedureOwner& owner, float, float) {
    Log::Info("Editor resource mode detected.");
    owner.ChangeState<ProcedurePreload>();
}

void ProcedurePreload::OnEnter(ProcedureOwner&) {
    // Flags from an earlier entry would otherwise count towards this one.
    m_LoadedFlag.clear();

    auto track = [this](const AssetLoadResult& result, const std::string& failureText) {
        // Keyed by asset path, or by name when the result carries no path, so a failure without a
        // path still gets an entry of its own. A false entry is what holds OnUpdate back.
        m_LoadedFlag[result.assetPath.empty() ? result.name : result.assetPath] = result.ok();
        if (!result.ok()) Log::Error(failureText);
    };

    const AssetLoadResult config = Config::Instance().LoadConfig("DefaultConfig");
    track(config, FormatText("Can not load config '{0}' from '{1}' with error message '{2}'.", config.name,
                             config.assetPath, config.error));
    for (std::string_view name : DataTableManager::DataTableNames) {
        const AssetLoadResult table = DataTableManager::Instance().LoadDataTable(name);
        track(table, DataTableManager::FailureLogText(table));
    }
    const AssetLoadResult dictionary = Localization::Instance().LoadDictionary("Default");
    track(dictionary, FormatText("Can not load dictionary '{0}' from '{1}' with error message '{2}'.",
                                 dictionary.name, dictionary.assetPath, dictionary.error));

    // Headless there is nothing to build from the font; the asset must be there for the window.
    AssetLoadResult font;
    font.name = "MainFont";
    font.assetPath = Assets::Path("Fonts/MainFont.txt").string();
    if (!Assets::Exists("Fonts/MainFont.txt")) font.error = "the font asset is missing";
    track(font, FormatText("Can not load font '{0}' from '{1}' with error message '{2}'.", font.name, font.assetPath,
                           font.error));

    // Comes last, once the config and tables have been through their loading.
    DataManagerPool::Instance().OnInit();
}

void ProcedurePreload::OnUpdate(ProcedureOwner& owner, float, float) {
    for (const auto& [name, done] : m_LoadedFlag) {
        // One failed asset keeps the game in this procedure: the loads run in OnEnter alone, so
        // waiting here does not try them again.
        if (!done) return;
    }
    // Stored before the state change, because the next procedure reads it on entering.
    owner.SetData("NextSceneId", Config::Instance().GetInt("Scene.Menu"));
    owner.ChangeState<ProcedureChangeScene>();
}

void ProcedurePreload::OnLeave(ProcedureOwner&, bool) {}

void ProcedureChangeScene::OnEnter(ProcedureOwner& owner) {
    m_IsChangeSceneComplete = false;
    SoundSystem::StopAllLoadedSounds();
    // With no id stored, 0 is used and goes through the same table lookup.
    const int sceneId = owner.GetData<int>("NextSceneId").value_or(0);
    m_ChangeToMenu = sceneId == MenuSceneId;
    // Cleared first so that a failed lookup leaves it empty instead of keeping the previous
    // scene's name; OnUpdate takes empty to mean there is nothing to load.
    m_sceneAsset.clear();
    if (const auto* table = DataTableManager::Instance().GetDataTable<DRScene>()) {
        if (const DRScene* row = table->GetDataRow(sceneId)) m_sceneAsset = row->AssetName;
    }
    if (m_sceneAsset.empty()) {
        Log::Error(FormatText("Can not load scene '{0}' from data table.", sceneId));
        return;
    }
    Log::Info(FormatText("Load scene '{0}'.", m_sceneAsset));
}

void ProcedureChangeScene::OnUpdate(ProcedureOwner& owner, float, float) {
    if (m_sceneAsset.empty()) return;
    // A scene holds nothing for the game beyond the procedure it leads to: it has loaded by the
    // first update after the request.
    if (!m_IsChangeSceneComplete) {
        // The first update only marks the scene as loaded; the menu is entered on the second.
        m_IsChangeSceneComplete = true;
        Log::Info(FormatText("Load scene '{0}' OK.", m_sceneAsset));
        return;
    }
    // Any scene other than the menu has no procedure to lead to, so the state stays here.
    if (m_ChangeToMenu) owner.ChangeState<ProcedureMenu>();
}

}  // namespace idletree
