// The late-game tick and point generation, each with its budget, and the heap allocations one
// tick makes once warm (the game ticks twelve times a second for hours: it should make none).
#include <benchmark/benchmark.h>

#include "AllocCounter.h"
#include "LateGameState.h"

namespace idletree::bench {
namespace {

// The game's own tick: five frames of 1/60 s.
constexpr float kTickSeconds = 5.0f / 60.0f;

void BM_Tick_LateGame(benchmark::State& state) {
    LateGameState game;
    PlayerEntity& player = game.Player();
    // Warm up: the first ticks fill lazily created entries and scratch buffers.
    for (int i = 0; i < 100; ++i) player.OnUpdate(kTickSeconds, kTickSeconds);
    const long long before = AllocationCount();
    for (auto _ : state) {
        player.OnUpdate(kTickSeconds, kTickSeconds);
        benchmark::ClobberMemory();
    }
    const long long allocations = AllocationCount() - before;
    if (!game.Finite()) state.SkipWithError("the late-game state ran out of the number range");
    state.counters["allocs_per_tick"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["budget_us"] = 5;
}
BENCHMARK(BM_Tick_LateGame)->Unit(benchmark::kMicrosecond);

void BM_PointGen_LateGame(benchmark::State& state) {
    LateGameState game;
    PlayerEntity& player = game.Player();
    benchmark::DoNotOptimize(player.PointGen());
    const long long before = AllocationCount();
    for (auto _ : state) benchmark::DoNotOptimize(player.PointGen());
    if (!game.Finite()) state.SkipWithError("the late-game state ran out of the number range");
    state.counters["allocs_per_call"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations());
    state.counters["budget_us"] = 2;
}
BENCHMARK(BM_PointGen_LateGame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace idletree::bench
