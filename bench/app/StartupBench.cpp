// The window's start-up: `idletree play --frames 1` under a virtual X server. The game prints,
// once its first frame is presented, the time since it started and its own peak resident memory;
// the time from spawning xvfb-run (which starts the X server first) is shown beside it. Skipped when xvfb-run or the game binary is missing.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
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

extern char** environ;

namespace idletree {
namespace {

namespace fs = std::filesystem;

std::optional<fs::path> FindOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (path == nullptr) return std::nullopt;
    std::string all = path;
    std::size_t start = 0;
    while (start <= all.size()) {
        const std::size_t end = all.find(':', start);
        const fs::path candidate = fs::path(all.substr(start, end == std::string::npos ? std::string::npos : end - start)) / name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return std::nullopt;
}

// $IDLETREE_BIN, else the game built beside this benchmark (build/bench/.. -> build/src/idletree).
std::optional<fs::path> FindGame() {
    if (const char* bin = std::getenv("IDLETREE_BIN")) {
        if (access(bin, X_OK) == 0) return fs::path(bin);
        return std::nullopt;
    }
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return std::nullopt;
    const fs::path game = self.parent_path().parent_path() / "src" / "idletree";
    if (access(game.c_str(), X_OK) == 0) return game;
    return std::nullopt;
}

struct Run {
    bool ok = false;
    std::string error;
    double spawnToFrameMs = 0;
    double reportedMs = 0;
    long peakKb = 0;
};

Run StartOnce(const fs::path& xvfbRun, const fs::path& game, const fs::path& dataDir) {
    Run run;
    int fds[2];
    if (pipe(fds) != 0) {
        run.error = "pipe failed";
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);

    std::vector<std::string> args = {xvfbRun.string(), "-a", game.string(), "play", "--frames", "1",
                                     "--data-dir", dataDir.string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
    env.emplace_back("IDLETREE_REPORT_STARTUP=1");
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, xvfbRun.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        run.error = "cannot start xvfb-run";
        return run;
    }
    FILE* out = fdopen(fds[0], "r");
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
