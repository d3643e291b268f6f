/*
 * Applies mute, volume, music and UI sound requests to SoundSystem. Mute and SetVolume change the
 * live group first and then save the value under a key built from the group's name, while the
 * getters read the live group and not the store. PlayMusic and StopMusic share one serial id, so a
 * single background track is followed at a time. What to play comes from data table rows.
 */
#include "screens/SoundExtension.h"

#include <string>

#include "core/NumberText.h"
#include "events/Constant.h"
#include "platform/DataRows.h"
#include "platform/DataTable.h"
#include "platform/Log.h"
#include "platform/SettingsStore.h"
#include "platform/Sound.h"

namespace idletree {

namespace {

// The asset priorities are passed to PlaySound as a separate argument, while kMusicPriority goes
// into the sound's parameters. UI sounds take that second priority from their table row.
constexpr int kMusicAssetPriority = 20;
constexpr int kMusicPriority = 64;
constexpr int kUISoundAssetPriority = 30;

// Empty before the first music, after StopMusic, and when PlaySound returned no id.
std::optional<int> s_MusicSerialId;

// The group, or null after logging why there is none.
SoundGroup* Group(std::string_view name) {
    if (name.empty()) {
        Log::Error("Sound group is invalid.");
        return nullptr;
    }
    SoundGroup* group = SoundSystem::GetGroup(name);
    if (group == nullptr) Log::Error("Sound group '{}' is invalid.", name);
    return group;
}

}  // namespace

void SoundExtension::Mute(std::string_view soundGroupName, bool mute) {
    SoundGroup* group = Group(soundGroupName);
    if (group == nullptr) return;
    group->SetMute(mute);
    SettingsStore& settings = SettingsStore::Instance();
    // The group's name replaces {0} in the key, so "Music" is stored under "Setting.MusicMuted".
    settings.SetBool(FormatText(Constant::Setting::SoundGroupMuted, soundGroupName), mute);
    settings.Save();
}

void SoundExtension::SetVolume(std::string_view soundGroupName, float volume) {
    SoundGroup* group = Group(soundGroupName);
    if (group == nullptr) return;
    group->SetVolume(volume);
    // What the group kept (NaN is refused, the rest clamped), so the store never holds more.
    SettingsStore& settings = SettingsStore::Instance();
    settings.SetFloat(FormatText(Constant::Setting::SoundGroupVolume, soundGroupName), group->Volume());
    settings.Save();
}

bool SoundExtension::IsMuted(std::string_view soundGroupName) {
    const SoundGroup* group = Group(soundGroupName);
    // A missing group reads as muted, and GetVolume gives it 0, so the settings form shows such a
    // row as silent.
    return group == nullptr || group->Mute();
}

float SoundExtension::GetVolume(std::string_view soundGroupName) {
    const SoundGroup* group = Group(soundGroupName);
    return group == nullptr ? 0.0f : group->Volume();
}

std::optional<int> SoundExtension::PlayMusic(int musicId, const std::any&) {
    // Runs before the row is looked up, so an unknown id still ends the old music and leaves no
    // serial id behind.
    StopMusic();
    const auto* table = DataTableManager::Instance().GetDataTable<DRMusic>();
    const DRMusic* row = table != nullptr ? table->GetDataRow(musicId) : nullptr;
    if (row == nullptr) {
        Log::Warning("Can not load music '{}' from data table.", musicId);
        return std::nullopt;
    }
    PlaySoundParams params;
    params.priority = kMusicPriority;
    params.loop = true;
    params.volumeInSoundGroup = 1.0f;
    params.fadeInSeconds = FadeVolumeDuration;
    params.spatialBlend = 0.0f;
    s_MusicSerialId =
        SoundSystem::PlaySound(row->AssetName, SoundSystem::kMusicGroup, kMusicAssetPriority, params);
    return s_MusicSerialId;
}

void SoundExtension::StopMusic() {
    if (!s_MusicSerialId) return;
    SoundSystem::StopSound(*s_MusicSerialId, FadeVolumeDuration);
    // The id is forgotten at once although the fade-out was given a second, so MusicSerialId is
    // already empty during the fade.
    s_MusicSerialId.reset();
}

std::optional<int> SoundExtension::MusicSerialId() { return s_MusicSerialId; }

std::optional<int> SoundExtension::PlayUISound(int uiSoundId, const std::any&) {
    const auto* table = DataTableManager::Instance().GetDataTable<DRUISound>();
    // A missing table and a missing row both end as a null row and share one warning.
    const DRUISound* row = table != nullptr ? table->GetDataRow(uiSoundId) : nullptr;
    if (row == nullptr) {
        Log::Warning("Can not load UI sound '{}' from data table.", uiSoundId);
        return std::nullopt;
    }
    PlaySoundParams params;
    params.priority = row->Priority;
    params.loop = false;
    params.volumeInSoundGroup = row->Volume;
    params.spatialBlend = 0.0f;
    // The id goes only to the caller and is not kept here, so starting a UI sound does not stop an
    // earlier one.
    return SoundSystem::PlaySound(row->AssetName, SoundSystem::kUISoundGroup, kUISoundAssetPriority, params);
}

}  // namespace idletree
