#pragma once
// The game's sound operations over the sound groups "Music", "Sound" and "UISound": mute and
// volume that persist in the settings store ("Setting.{0}Muted", "Setting.{0}Volume"), the one
// background music, and the buttons' and screens' UI sounds.
#include <any>
#include <optional>
#include <string_view>

namespace idletree {

class SoundExtension {
public:
    SoundExtension() = delete;

    static constexpr float FadeVolumeDuration = 1.0f;

    // Sets the group's mute and stores it; an empty or unknown group changes nothing (logged).
    static void Mute(std::string_view soundGroupName, bool mute);
    // Sets the group's volume and stores it; an empty or unknown group changes nothing (logged).
    static void SetVolume(std::string_view soundGroupName, float volume);
    // True for an empty or unknown group (logged).
    static bool IsMuted(std::string_view soundGroupName);
    // 0 for an empty or unknown group (logged).
    static float GetVolume(std::string_view soundGroupName);

    // Stops the current music and starts the music table's row `musicId`, looping, with a fade-in.
    // Its serial id; nothing for a missing row (logged) or when it could not start.
    static std::optional<int> PlayMusic(int musicId, const std::any& userData = {});
    // Fades the current music out and forgets it.
    static void StopMusic();
    // The music playing now, if any.
    static std::optional<int> MusicSerialId();

    // Plays the UI sound table's row `uiSoundId` once. Its serial id; nothing for a missing row
    // (logged) or when it could not play.
    static std::optional<int> PlayUISound(int uiSoundId, const std::any& userData = {});
};

}  // namespace idletree
