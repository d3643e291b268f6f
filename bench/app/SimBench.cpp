// The headless game at its own rate: frames of 1/60 s through the whole engine (procedures,
// forms, the five-frame tick, autosaves), from a new game. A game day is 5,184,000 frames; each
// iteration runs ten game minutes and the figure is scaled to a day.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#include "core/GameApp.h"
#include "core/ProcessState.h"
#include "platform/Clock.h"
#include "platform/DateTime.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SettingsStore.h"

namespace idletree {
namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr long long kFramesPerIteration = 10LL * 60 * 60;  // ten game minutes
constexpr double kFramesPerDay = 24.0 * 60 * 60 * 60;

struct DataDir {
    std::filesystem::path path;
    DataDir() {
        // In memory where there is one: the autosaves' fsync would otherwise measure the disk.
        const auto base = std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                                     : std::filesystem::temp_directory_path();
        std::random_device rd;
        path = base / ("idletree-bench-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path);
    }
    ~DataDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// Runs a new game's first half hour and reports it scaled to a game day; `watched` says whether
// the screens' widgets are kept up to date as for a window, or left as the simulator leaves them.
void RunGameDay(benchmark::State& state, bool watched) {
    DataDir dir;
    ResetProcessState();
    Log::SetStderr(false);
    Log::SetLevel(LogLevel::Warning);
    Clock::UseFake(DateTime(2026, 12, 22, 12, 0, 0));
    SettingsStore::SetDirectory(dir.path);
    GameApp::Start(dir.path);
    std::string stuck;
    if (!GameApp::RunUntilMainScreen(1000, 0.02, &stuck)) {
        state.SkipWithError(("the main screen did not open: stuck in " + stuck).c_str());
        return;
    }
    Engine::SetWatched(watched);
    // The simulator skips the autosave of its throw-away copy; the window saves as it plays.
    GameApp::SetAutoSave(watched);
    double wall = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (long long i = 0; i < kFramesPerIteration; ++i) Engine::Frame(kFrameSeconds);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double frames = static_cast<double>(kFramesPerIteration) * static_cast<double>(state.iterations());
    state.counters["frames_run"] = frames;
    state.counters["wall_s_per_game_day"] = wall / frames * kFramesPerDay;
    state.SetLabel("scaled from " + std::to_string(static_cast<long long>(frames)) + " frames of 1/60 s");
    ResetProcessState();
    Clock::UseReal();
}

// As the simulator plays: nothing shows the screens, nothing autosaves. The engine alone, with no
// bot and an early game: the budget's figure is BM_SimCommand_GameDay's, the simulator's whole day.
void BM_SimGameDay(benchmark::State& state) { RunGameDay(state, false); }
BENCHMARK(BM_SimGameDay)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same with every screen kept up to date, as in the window (no budget: for comparison).
void BM_WindowGameDay(benchmark::State& state) { RunGameDay(state, true); }
BENCHMARK(BM_WindowGameDay)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace idletree
