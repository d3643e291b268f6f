#pragma once
// The rewarded-video ad service, reached through one dispatch of a command text:
//   "msdk_init"         start the SDK (at launch)
//   "reward_express_v"  preload a rewarded video
//   "reward_show"       show one; the callback runs only once the reward is earned
// A shown video stays pending until it is completed (the reward is earned) or closed early. While
// one is pending, another "reward_show" is ignored, as a busy SDK does. Main thread only: a
// backend on another thread must hand its results over to the main thread first.
#include <functional>
#include <memory>
#include <string>

namespace idletree {

// The ad SDK's side. Headless, nothing is shown: a video waits for Complete or Close (the
// console's `ad complete|close`). The desktop shows a countdown overlay and calls
// AdService::Complete when it has run out, AdService::Close when the player closes it early.
class AdBackend {
public:
    virtual ~AdBackend() = default;
    virtual void Init() {}
    virtual void Preload() {}
    // A rewarded video is to be shown. False when none can be shown now: the request ends there,
    // and its callback never runs.
    virtual bool ShowRewarded() { return true; }
};

class AdService {
public:
    AdService() = delete;

    static constexpr const char* kInit = "msdk_init";
    static constexpr const char* kPreload = "reward_express_v";
    static constexpr const char* kShow = "reward_show";

    // Runs one ad command. The callback matters only to "reward_show"; an unknown command is
    // logged and does nothing.
    static void FunctionDispatch(std::string command, std::function<void()> callback = {});

    // A rewarded video is showing and has neither completed nor been closed.
    static bool Pending();

    // The pending video earned its reward: raises "ADRewardComplete", then "ADRewardSuccess", then
    // runs the callback. False, with `error` set when given, when none is pending.
    static bool Complete(std::string* error = nullptr);
    // The pending video was closed before the end: raises "ADRewardClose"; the callback never
    // runs. False, with `error` set when given, when none is pending.
    static bool Close(std::string* error = nullptr);

    // Replaces the backend (null: the headless one).
    static void SetBackend(std::unique_ptr<AdBackend> backend);
    static AdBackend& Backend();

    // Forgets a pending video and its callback (process-state reset). The backend stays.
    static void Drop();
};

}  // namespace idletree
