/*
 * Turns text commands into calls on one process-wide ad backend and keeps the single video that
 * may be pending, together with its reward callback. Showing sets the pending state and Complete
 * or Close ends it; both clear it before they broadcast, so a listener finds the service free for
 * the next video. The backend is held apart from that state, so Drop leaves it in place.
 */
#include "platform/AdService.h"

#include <utility>

#include "events/Constant.h"
#include "events/Messenger.h"
#include "platform/Log.h"

namespace idletree {

namespace {

struct State {
    bool pending = false;
    std::function<void()> callback;
};

State& S() {
    static State state;
    return state;
}

std::unique_ptr<AdBackend> g_backend;

constexpr const char* kNonePending = "no rewarded video is pending";

}  // namespace

void AdService::FunctionDispatch(std::string command, std::function<void()> callback) {
    if (command == kInit) {
        Log::Debug("Ad command 'msdk_init'.");
        Backend().Init();
        return;
    }
    if (command == kPreload) {
        Log::Debug("Ad command 'reward_express_v'.");
        Backend().Preload();
        return;
    }
    if (command == kShow) {
        if (S().pending) {
            Log::Warning("A rewarded video is already showing; 'reward_show' is ignored.");
            return;
        }
        // Pending before the backend hears of it: a backend that finishes at once finds it.
        S().pending = true;
        S().callback = std::move(callback);
        // Pending is read again after the call because the backend may have completed or closed
        // the video inside ShowRewarded; the state is then already cleared.
        if (!Backend().ShowRewarded() && S().pending) {
            Log::Info("No rewarded video can be shown now.");
            S().pending = false;
            S().callback = nullptr;
        }
        return;
    }
    Log::Warning("Unknown ad command '{}'.", command);
}

bool AdService::Pending() { return S().pending; }

bool AdService::Complete(std::string* error) {
    if (!S().pending) {
        if (error != nullptr) *error = kNonePending;
        return false;
    }
    // Taken out first: a handler or the callback may show the next video, and this one must not
    // pay twice.
    std::function<void()> callback = std::move(S().callback);
    // A moved-from std::function holds an unspecified value, so it is emptied explicitly.
    S().callback = nullptr;
    S().pending = false;
    Messenger<>::Broadcast(Constant::ADRewardComplete);
    Messenger<>::Broadcast(Constant::ADRewardSuccess);
    if (callback) callback();
    return true;
}

bool AdService::Close(std::string* error) {
    if (!S().pending) {
        if (error != nullptr) *error = kNonePending;
        return false;
    }
    // Held in a local, the callback is destroyed uncalled when Close returns, after the broadcast.
    std::function<void()> dropped = std::move(S().callback);
    S().callback = nullptr;
    S().pending = false;
    Messenger<>::Broadcast(Constant::ADRewardClose);
    return true;
}

void AdService::SetBackend(std::unique_ptr<AdBackend> backend) {
    g_backend = std::move(backend);
}

AdBackend& AdService::Backend() {
    if (g_backend == nullptr) g_backend = std::make_unique<AdBackend>();
    return *g_backend;
}

void AdService::Drop() {
    // What the callback captured is destroyed on return, once the state is already reset.
    std::function<void()> dropped = std::move(S().callback);
    S() = State{};
}

}  // namespace idletree
