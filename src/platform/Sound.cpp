/*
 * Turns play and stop requests into a list of playing sounds, a short history and calls to a
 * backend. PlaySound records the request and lists it before it calls the backend; the entry goes
 * when StopSound, SoundFinished, SetBackend or Drop removes it. The state is built on first use
 * through S(), which also tells the backend about the new groups. A group's setters report back
 * through NotifyGroupChanged, so the device follows each real change.
 */
#include "platform/Sound.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/Log.h"

namespace idletree {

namespace {

// What Drop forgets in one go; pointers from GetGroup lead in here and dangle after it.
struct State {
    std::vector<std::unique_ptr<SoundGroup>> groups;
    std::vector<SoundRequest> playing;
    std::deque<SoundRequest> history;

    State() {
        for (const char* name :
             {SoundSystem::kMusicGroup, SoundSystem::kSoundGroup, SoundSystem::kUISoundGroup}) {
            groups.push_back(std::make_unique<SoundGroup>(name));
        }
    }
};

// Outside the state: ids stay unique across a reset, and the backend outlives it.
int g_nextSerialId = 1;
std::unique_ptr<State> g_state;
std::unique_ptr<SoundBackend> g_backend;

SoundBackend& TheBackend() {
    if (g_backend == nullptr) g_backend = std::make_unique<HeadlessSoundBackend>();
    return *g_backend;
}

State& S() {
    if (g_state == nullptr) {
        // Assigned before the loop, so a backend that asks for the state during GroupChanged finds
        // it and does not build another.
        g_state = std::make_unique<State>();
        // Fresh groups: the device learns their state.
        for (const auto& g : g_state->groups) TheBackend().GroupChanged(*g);
    }
    return *g_state;
}

// The test is written so that NaN gives 0 too; 1.7 gives 1 and -0.2 gives 0.
float Unit(float value) { return value > 0.0f ? std::min(value, 1.0f) : 0.0f; }
float NonNegative(float value) { return value > 0.0f ? value : 0.0f; }

void Record(SoundRequest request) {
    State& s = S();
    if (s.history.size() >= SoundSystem::kHistoryLength) s.history.pop_front();
    s.history.push_back(std::move(request));
}

// Takes the list by value, because a backend may call SoundFinished from Stop and so change the
// live one. These stops are not recorded in the history.
void StopAll(SoundBackend& backend, std::vector<SoundRequest> playing, float fadeOutSeconds) {
    for (const SoundRequest& r : playing) backend.Stop(r.serialId, fadeOutSeconds);
}

}  // namespace

void SoundGroup::SetMute(bool mute) {
    if (m_mute == mute) return;
    m_mute = mute;
    SoundSystem::NotifyGroupChanged(*this);
}

void SoundGroup::SetVolume(float volume) {
    if (std::isnan(volume)) {
        Log::Warning("Sound group '{}' ignores a volume that is not a number.", m_name);
        return;
    }
    const float kept = std::clamp(volume, 0.0f, 1.0f);
    // Compared after clamping: at full volume, a request for 3 changes nothing and the backend is
    // not told.
    if (kept == m_volume) return;
    m_volume = kept;
    SoundSystem::NotifyGroupChanged(*this);
}

bool HeadlessSoundBackend::Play(const SoundRequest& request, const SoundGroup& group) {
    (void)group;
    // A loop stays listed until it is stopped; for a one-shot, false makes PlaySound take it off
    // the list at once.
    return request.params.loop;
}

void HeadlessSoundBackend::Stop(int serialId, float fadeOutSeconds) {
    (void)serialId;
    (void)fadeOutSeconds;
}

void HeadlessSoundBackend::GroupChanged(const SoundGroup& group) { (void)group; }

bool SoundSystem::HasGroup(std::string_view name) { return GetGroup(name) != nullptr; }

SoundGroup* SoundSystem::GetGroup(std::string_view name) {
    for (auto& g : S().groups) {
        if (g->Name() == name) return g.get();
    }
    return nullptr;
}

std::vector<std::string> SoundSystem::GroupNames() {
    std::vector<std::string> names;
    for (const auto& g : S().groups) names.push_back(g->Name());
    return names;
}

std::optional<int> SoundSystem::PlaySound(std::string_view assetName, std::string_view groupName,
                                          int assetPriority, const PlaySoundParams& params) {
    // Both refusals come before an id is used up or anything is recorded.
    if (assetName.empty()) {
        Log::Warning("Can not play a sound without an asset name.");
        return std::nullopt;
    }
    SoundGroup* group = GetGroup(groupName);
    if (group == nullptr) {
        Log::Warning("Can not play sound '{}': sound group '{}' does not exist.", assetName,
                     groupName);
        return std::nullopt;
    }
    SoundRequest request;
    request.kind = SoundRequestKind::Play;
    request.serialId = g_nextSerialId++;
    request.assetName = std::string(assetName);
    request.groupName = group->Name();
    request.assetPriority = assetPriority;
    request.params = params;
    request.params.volumeInSoundGroup = Unit(params.volumeInSoundGroup);
    request.params.fadeInSeconds = NonNegative(params.fadeInSeconds);
    request.params.spatialBlend = Unit(params.spatialBlend);
    Record(request);
    const int id = request.serialId;
    // Listed before the backend hears of it, so a backend that reports the end at once finds it.
    S().playing.push_back(request);
    // The id is returned even when the backend refuses or the sound has already ended, so ask
    // IsPlaying whether it still plays.
    if (!Backend().Play(request, *group)) SoundFinished(id);
    return id;
}

bool SoundSystem::StopSound(int serialId, float fadeOutSeconds) {
    State& s = S();
    auto found = std::find_if(s.playing.begin(), s.playing.end(),
                              [serialId](const SoundRequest& r) { return r.serialId == serialId; });
    if (found == s.playing.end()) return false;
    SoundRequest stop;
    stop.kind = SoundRequestKind::Stop;
    stop.serialId = serialId;
    stop.assetName = found->assetName;
    stop.groupName = found->groupName;
    stop.fadeOutSeconds = NonNegative(fadeOutSeconds);
    // Off the list before the backend is called: IsPlaying is false during the fade-out, and a
    // SoundFinished from Stop finds nothing to remove.
    s.playing.erase(found);
    Record(stop);
    Backend().Stop(serialId, stop.fadeOutSeconds);
    return true;
}

std::size_t SoundSystem::StopAllLoadedSounds(float fadeOutSeconds) {
    std::vector<int> ids;
    // Ids are gathered first, because StopSound erases from the list being walked.
    for (const SoundRequest& r : S().playing) ids.push_back(r.serialId);
    std::size_t stopped = 0;
    for (int id : ids) stopped += StopSound(id, fadeOutSeconds) ? 1 : 0;
    return stopped;
}

bool SoundSystem::IsPlaying(int serialId) {
    const State& s = S();
    return std::any_of(s.playing.begin(), s.playing.end(),
                       [serialId](const SoundRequest& r) { return r.serialId == serialId; });
}

std::vector<SoundRequest> SoundSystem::PlayingSounds() { return S().playing; }

std::vector<SoundRequest> SoundSystem::History() {
    const State& s = S();
    return {s.history.begin(), s.history.end()};
}

std::optional<SoundRequest> SoundSystem::LastRequest() {
    const State& s = S();
    if (s.history.empty()) return std::nullopt;
    return s.history.back();
}

void SoundSystem::SoundFinished(int serialId) {
    // An unknown or already removed id does nothing, and an end is not recorded in the history.
    std::erase_if(S().playing,
                  [serialId](const SoundRequest& r) { return r.serialId == serialId; });
}

void SoundSystem::SetBackend(std::unique_ptr<SoundBackend> backend) {
    std::vector<SoundRequest> playing = S().playing;
    // The old backend must be told while it still exists; the assignment below destroys it.
    StopAll(Backend(), playing, 0.0f);
    g_backend = std::move(backend);
    if (g_backend == nullptr) g_backend = std::make_unique<HeadlessSoundBackend>();
    // The new device starts silent: what was playing is forgotten, and it learns the groups.
    S().playing.clear();
    for (const auto& g : S().groups) g_backend->GroupChanged(*g);
}

SoundBackend& SoundSystem::Backend() { return TheBackend(); }

// Compared by address, so a separate SoundGroup that is also named "Music" does not reach the
// device.
void SoundSystem::NotifyGroupChanged(const SoundGroup& group) {
    // Only the live groups concern the device (a group built outside the system does not).
    if (GetGroup(group.Name()) != &group) return;
    Backend().GroupChanged(group);
}

void SoundSystem::Drop() {
    if (g_state == nullptr) return;
    // Detached first: calls back from Stop cannot alter this list, and the next S() builds fresh
    // groups with default mute and volume.
    std::unique_ptr<State> gone = std::move(g_state);
    StopAll(Backend(), gone->playing, 0.0f);
}

}  // namespace idletree
