// The window's start-up: `idletree play --frames 1` under a virtual X server. The game prints,
// once its first frame is presented, the time since it started and its own peak resident memory;
// the time from spawning xvfb-run (which starts the X server first) is shown beside it. Skipped when xvfb-run or the game binary is missing.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "BenchProcess.h"

namespace idletree {
namespace {

namespace fs = std::filesystem;
using bench::FindGame;
using bench::FindOnPath;

struct Run {
    bool ok = false;
    std::string error;
    double spawnToFrameMs = 0;
    double reportedMs = 0;
    long peakKb = 0;
};

Run StartOnce(const fs::path& xvfbRun, const fs::path& game, const fs::path& dataDir) {
    Run run;
    const auto start = std::chrono::steady_clock::now();
    const auto spawned = bench::SpawnReading({xvfbRun.string(), "-a", game.string(), "play", "--frames", "1",
                                              "--data-dir", dataDir.string()},
                                             STDERR_FILENO, {"IDLETREE_REPORT_STARTUP=1"});
    if (!spawned) {
        run.error = "cannot start xvfb-run";
        return run;
    }
    const pid_t pid = spawned->pid;
    FILE* out = spawned->out;
    std::string everything;
    char line[1024];
    while (out != nullptr && std::fgets(line, sizeof line, out) != nullptr) {
        everything += line;
        double ms = 0;
        long kb = 0;
        if (!run.ok && std::sscanf(line, "startup: first frame %lf ms, peak RSS %ld KB", &ms, &kb) == 2) {
            run.spawnToFrameMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            run.reportedMs = ms;
            run.peakKb = kb;
            run.ok = true;
        }
    }
    if (out != nullptr) std::fclose(out);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!run.ok) run.error = "no start-up line from the game: " + everything.substr(0, 300);
    return run;
}

void BM_Startup_FirstFrame(benchmark::State& state) {
    const auto xvfbRun = FindOnPath("xvfb-run");
    const auto game = FindGame();
    if (!xvfbRun) {
        state.SkipWithError("skipped: xvfb-run is not installed (apt install xvfb xauth)");
        return;
    }
    if (!game) {
        state.SkipWithError("skipped: the idletree binary was not found (build it, or set IDLETREE_BIN)");
        return;
    }
    std::random_device rd;
    const fs::path dataDir = fs::temp_directory_path() / ("idletree-bench-" + std::to_string(rd()) + std::to_string(rd()));
    double reported = 0;
    long peak = 0;
    for (auto _ : state) {
        // A new player each time: the first start creates the data directory and its files.
        std::error_code ec;
        fs::remove_all(dataDir, ec);
        const Run run = StartOnce(*xvfbRun, *game, dataDir);
        if (!run.ok) {
            state.SkipWithError(run.error.c_str());
            break;
        }
        state.SetIterationTime(run.reportedMs / 1000.0);
        reported += run.spawnToFrameMs;
        peak = std::max(peak, run.peakKb);
    }
    std::error_code ec;
    fs::remove_all(dataDir, ec);
    const double n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["with_xvfb_start_ms"] = reported / n;
    state.counters["budget_ms"] = 500;
    state.counters["peak_rss_MB"] = static_cast<double>(peak) / 1024.0;
    state.counters["budget_rss_MB"] = 150;
    state.SetLabel("time: program start to first frame presented");
}
BENCHMARK(BM_Startup_FirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace idletree
