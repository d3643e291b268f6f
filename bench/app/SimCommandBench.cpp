// The simulator as a designer runs it: `idletree sim --hours 24`, the greedy bot playing a whole
// game day at the game's own rate from a new game. The figure is the one the summary prints
// ("game day at the game's own rate"), which times the run itself, without the process's start
// or the writing of its files. Skipped when the game binary is missing.
#include <benchmark/benchmark.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "BenchProcess.h"

namespace idletree {
namespace {

namespace fs = std::filesystem;

struct SimRun {
    double wallSeconds = 0;
    std::string error;  // empty when the summary gave the figure
};

SimRun RunSimDay(const fs::path& game, const fs::path& outDir) {
    SimRun run;
    const auto spawned =
        bench::SpawnReading({game.string(), "sim", "--hours", "24", "--out", outDir.string()}, STDOUT_FILENO);
    if (!spawned) {
        run.error = "could not start the game";
        return run;
    }
    const pid_t pid = spawned->pid;
    FILE* out = spawned->out;
    std::string everything;
    char line[1024];
    bool found = false;
    while (out != nullptr && std::fgets(line, sizeof line, out) != nullptr) {
        everything += line;
        double s = 0;
        if (!found && std::sscanf(line, "game day at the game's own rate: %lf s of wall time", &s) == 1) {
            run.wallSeconds = s;
            found = true;
        }
    }
    if (out != nullptr) std::fclose(out);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!found) run.error = "no game-day line in the summary: " + everything.substr(0, 300);
    return run;
}

void BM_SimCommand_GameDay(benchmark::State& state) {
    const auto game = bench::FindGame();
    if (!game) {
        state.SkipWithError("skipped: the idletree binary was not found (build it, or set IDLETREE_BIN)");
        return;
    }
    std::random_device rd;
    const fs::path outDir = fs::temp_directory_path() / ("idletree-bench-sim-" + std::to_string(rd()) + std::to_string(rd()));
    double total = 0;
    for (auto _ : state) {
        const SimRun run = RunSimDay(*game, outDir);
        if (!run.error.empty()) {
            state.SkipWithError(run.error.c_str());
            break;
        }
        state.SetIterationTime(run.wallSeconds);
        total += run.wallSeconds;
    }
    std::error_code ec;
    fs::remove_all(outDir, ec);
    if (state.iterations() > 0) state.counters["wall_s_per_game_day"] = total / static_cast<double>(state.iterations());
    state.counters["budget_s"] = 6;
    state.SetLabel("idletree sim --hours 24: the greedy bot's whole day from a new game");
}
BENCHMARK(BM_SimCommand_GameDay)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace idletree
