#pragma once
// Sound groups and play requests. The game asks for sounds by asset name in a group ("Music",
// "Sound", "UISound"); every request gets a serial id and is recorded, so tests and the console
// can see what would be heard. The sounds themselves are a backend's business: headless, nothing
// plays; the desktop plugs in its audio device. Main thread only.
#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace idletree {

struct PlaySoundParams {
    // Higher plays first when the group's voices are busy.
    int priority = 0;
    bool loop = false;
    // Relative to the group's volume, in [0, 1].
    float volumeInSoundGroup = 1.0f;
    float fadeInSeconds = 0.0f;
    // 0 is plain 2-D sound.
    float spatialBlend = 0.0f;
};

enum class SoundRequestKind { Play, Stop };

// One play or stop request as the game made it.
struct SoundRequest {
    SoundRequestKind kind = SoundRequestKind::Play;
    int serialId = 0;
    std::string assetName;
    std::string groupName;
    // Loading priority of the asset (plays only).
    int assetPriority = 0;
    PlaySoundParams params;  // plays only
    float fadeOutSeconds = 0.0f;  // stops only
};

class SoundGroup {
public:
    explicit SoundGroup(std::string name) : m_name(std::move(name)) {}

    const std::string& Name() const { return m_name; }

    bool Mute() const { return m_mute; }
    void SetMute(bool mute);
    float Volume() const { return m_volume; }
    // Kept within [0, 1]; NaN is ignored (logged) and the volume stays as it was.
    void SetVolume(float volume);

private:
    std::string m_name;
    bool m_mute = false;
    float m_volume = 1.0f;
};

// What actually makes the noise. Calls come on the main thread.
class SoundBackend {
public:
    virtual ~SoundBackend() = default;
    // Starts a sound; the group's mute and volume apply on top of the request's. True while it
    // goes on playing; false when it could not play or has already ended (a backend without a
    // clock ends one-shot sounds at once). A sound that ends later is reported with
    // SoundSystem::SoundFinished.
    virtual bool Play(const SoundRequest& request, const SoundGroup& group) = 0;
    virtual void Stop(int serialId, float fadeOutSeconds) = 0;
    // A group's mute or volume changed: playing sounds of the group follow it.
    virtual void GroupChanged(const SoundGroup& group) = 0;
};

// Records and plays nothing; loops count as playing until stopped, one-shots end at once.
class HeadlessSoundBackend : public SoundBackend {
public:
    bool Play(const SoundRequest& request, const SoundGroup& group) override;
    void Stop(int serialId, float fadeOutSeconds) override;
    void GroupChanged(const SoundGroup& group) override;
};

class SoundSystem {
public:
    SoundSystem() = delete;

    static constexpr const char* kMusicGroup = "Music";
    static constexpr const char* kSoundGroup = "Sound";
    static constexpr const char* kUISoundGroup = "UISound";
    // How many requests History keeps.
    static constexpr std::size_t kHistoryLength = 256;

    static bool HasGroup(std::string_view name);
    // Null when there is no such group.
    static SoundGroup* GetGroup(std::string_view name);
    // "Music", "Sound", "UISound".
    static std::vector<std::string> GroupNames();

    // Asks for a sound. The serial id, or nothing (logged) for an empty asset name or a group that
    // does not exist. Volume and fade are kept within their ranges.
    static std::optional<int> PlaySound(std::string_view assetName, std::string_view groupName,
                                        int assetPriority, const PlaySoundParams& params = {});
    // Stops a playing sound; false when none by that id is playing.
    static bool StopSound(int serialId, float fadeOutSeconds = 0.0f);
    // Stops every playing sound; returns how many.
    static std::size_t StopAllLoadedSounds(float fadeOutSeconds = 0.0f);

    static bool IsPlaying(int serialId);
    // The play requests of the sounds that are playing, oldest first.
    static std::vector<SoundRequest> PlayingSounds();
    // The latest requests, oldest first (at most kHistoryLength).
    static std::vector<SoundRequest> History();
    // The latest request, or nothing before the first.
    static std::optional<SoundRequest> LastRequest();

    // A backend reports that a sound ended by itself.
    static void SoundFinished(int serialId);

    // Replaces the backend (null: the headless one). Playing sounds are stopped on the old one.
    static void SetBackend(std::unique_ptr<SoundBackend> backend);
    static SoundBackend& Backend();

    // A group's state changed (called by SoundGroup).
    static void NotifyGroupChanged(const SoundGroup& group);

    // Stops what plays and forgets groups, requests and playing sounds (process-state reset). The
    // backend stays: it is the device, not game state. Serial ids keep counting.
    static void Drop();
};

}  // namespace idletree
