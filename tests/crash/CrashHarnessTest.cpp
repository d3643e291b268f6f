// Kills `idletree console` with SIGKILL at random moments while it saves, over and over, and
// checks after every kill that a fresh start loads a complete save: the last one written or the
// one before, never a damaged or empty one, with the backups in place.
//
// IDLETREE_CRASH_KILLS sets the number of kills (default 200), IDLETREE_CRASH_SEED the random
// seed (default: a new one, printed in the summary so that a failing run can be repeated).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "persistence/DesTool.h"
#include "persistence/RecordJson.h"
#include "support/TestFiles.h"

extern char** environ;

using namespace idletree;
namespace fs = std::filesystem;
using test::Slurp;
using test::TempDir;

namespace {

#ifndef IDLETREE_EXE_PATH
#define IDLETREE_EXE_PATH ""
#endif

constexpr int kSavesPerRun = 40;
constexpr auto kRunTimeout = std::chrono::seconds(60);

int EnvInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    if (v == nullptr || *v == '\0') return fallback;
    return std::atoi(v);
}

struct Counts {
    std::atomic<int> kills{0};
    std::atomic<int> insideWrite{0};    // the kill left a temporary file: it landed inside a file write
    std::atomic<int> betweenFiles{0};   // the game save was written, the permanent record not yet
    std::atomic<int> finished{0};       // the run ended on its own before the kill came
    std::atomic<int> loadsChecked{0};
};

// What a worker found wrong; the first few are reported.
class Failures {
public:
    void Add(std::string what) {
        std::lock_guard lock(m_mutex);
        ++m_count;
        if (m_first.size() < 10) m_first.push_back(std::move(what));
    }
    int Count() const {
        std::lock_guard lock(m_mutex);
        return m_count;
    }
    std::vector<std::string> First() const {
        std::lock_guard lock(m_mutex);
        return m_first;
    }

private:
    mutable std::mutex m_mutex;
    int m_count = 0;
    std::vector<std::string> m_first;
};

struct Child {
    pid_t pid = -1;
    int out = -1;  // the read end of its stdout
};

Child Spawn(const std::vector<std::string>& args, const fs::path& errFile) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    Child child;
    if (::posix_spawn(&child.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) child.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    child.out = fds[0];
    return child;
}

// Reads the child's output into lines until `want` complete lines are there, the output ends or
// the deadline passes. Returns false at the end of the output.
bool ReadLines(int fd, std::string& pending, std::vector<std::string>& lines, std::size_t want,
               std::chrono::steady_clock::time_point deadline) {
    char buffer[4096];
    while (lines.size() < want) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return true;
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) continue;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        pending.append(buffer, static_cast<std::size_t>(n));
        for (std::size_t cut; (cut = pending.find('\n')) != std::string::npos;) {
            lines.push_back(pending.substr(0, cut));
            pending.erase(0, cut + 1);
        }
    }
    return true;
}

std::optional<long long> Whole(const std::string& text) {
    try {
        std::size_t used = 0;
        const long long v = std::stoll(text, &used);
        if (used == text.size()) return v;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

// The numbers the harness writes into each record, read straight from a file: nothing when the
// file is not a complete record.
std::optional<long long> GameSaveNumber(const fs::path& file) {
    const auto plain = DesTool::DecryptString(Slurp(file), DesTool::DefaultKey);
    if (!plain) return std::nullopt;
    try {
        return Whole(GlobalDataFromJsonText(*plain.text).number);
    } catch (const RecordJsonError&) {
        return std::nullopt;
    }
}

std::optional<long long> PermanentNumber(const fs::path& file) {
    const auto plain = DesTool::DecryptString(Slurp(file), DesTool::DefaultKey);
    if (!plain) return std::nullopt;
    try {
        return PermanentDataFromJsonText(*plain.text).count100;
    } catch (const RecordJsonError&) {
        return std::nullopt;
    }
}

std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) out.push_back(e.path().filename().string());
    return out;
}

bool Has(const std::string& s, std::string_view part) { return s.find(part) != std::string::npos; }

// One data directory, killed again and again.
class Worker {
public:
    Worker(int id, int kills, std::uint64_t seed, Counts& counts, Failures& failures)
        : m_id(id), m_kills(kills), m_random(seed), m_counts(counts), m_failures(failures), m_dir("crash") {}

    void Run() {
        m_data = m_dir.path / "LocalFile" / "dataFile";
        for (int i = 0; i < m_kills && m_failures.Count() == 0; ++i) OneRun(i);
        if (m_failures.Count() == 0) LastLoad(m_kills);
        CheckLog();
    }

private:
    void Fail(int run, const std::string& what) { m_failures.Add(fmt::format("worker {} run {}: {}", m_id, run, what)); }

    fs::path WriteScript(long long first) const {
        std::string script = "get record.number\nget permanent.count100\n";
        for (int j = 0; j < kSavesPerRun; ++j) {
            // Frames of zero seconds run the whole frame without moving the autosave clock or
            // the amounts, so each save holds exactly the number set before it.
            script += fmt::format("frames 1 0\nset ctr.Number {0}\nset permanent.count100 {0}\nsave\nget record.number\n",
                                  first + j);
        }
        const fs::path file = m_dir.path / "run.console";
        std::ofstream(file, std::ios::binary) << script;
        return file;
    }

    // The last confirmed save, or the one after it when the kill may have come after it was written.
    bool Acceptable(long long value) const {
        return std::find(m_acceptable.begin(), m_acceptable.end(), value) != m_acceptable.end();
    }
    std::string AcceptableText() const {
        std::string out;
        for (const long long v : m_acceptable) out += (out.empty() ? "" : " or ") + std::to_string(v);
        return out;
    }

    void CheckLoaded(int run, const std::vector<std::string>& lines) {
        const auto game = Whole(lines[0]);
        const auto permanent = Whole(lines[1]);
        if (!game || !permanent) {
            Fail(run, fmt::format("the start printed '{}' and '{}'", lines[0], lines[1]));
            return;
        }
        m_counts.loadsChecked++;
        if (!Acceptable(*game) || !Acceptable(*permanent) || *permanent > *game) {
            Fail(run, fmt::format("loaded game save {} and permanent record {}; expected {}", *game, *permanent,
                                  AcceptableText()));
        }
        if (*game != 0 && m_savesConfirmed > 0 && *game != *permanent) m_counts.betweenFiles++;
        const auto names = Names(m_data);
        for (const auto& name : names) {
            if (Has(name, ".corrupt-")) Fail(run, "a file was kept aside as damaged: " + name);
        }
    }

    // The files as the kill left them: complete records, the backups in place and not newer.
    void CheckFiles(int run, pid_t killed) {
        bool tempLeft = false;
        for (const auto& name : Names(m_data)) {
            if (!Has(name, ".tmp-")) continue;
            if (Has(name, fmt::format(".tmp-{}-", killed))) tempLeft = true;
            else Fail(run, "a temporary file of an earlier run is still there: " + name);
        }
        if (tempLeft) m_counts.insideWrite++;
        if (m_savesConfirmed == 0) return;
        for (const char* key : {"GlobalMgr", "PermanentMgr"}) {
            const fs::path file = m_data / (std::string(key) + ".txt");
            const fs::path bak = m_data / (std::string(key) + ".txt.bak");
            const bool game = std::string(key) == "GlobalMgr";
            const auto main = game ? GameSaveNumber(file) : PermanentNumber(file);
            if (!main) {
                Fail(run, fmt::format("{} is not a complete record", file.filename().string()));
                continue;
            }
            if (!Acceptable(*main)) Fail(run, fmt::format("{} holds {}; expected {}", key, *main, AcceptableText()));
            if (m_savesConfirmed < 2) continue;
            if (!fs::exists(bak)) {
                Fail(run, fmt::format("{} is missing after {} saves", bak.filename().string(), m_savesConfirmed));
                continue;
            }
            const auto older = game ? GameSaveNumber(bak) : PermanentNumber(bak);
            if (!older) Fail(run, fmt::format("{} is not a complete record", bak.filename().string()));
            else if (*older > *main) Fail(run, fmt::format("{} holds {}, newer than the file's {}", key, *older, *main));
        }
    }

    // A start after the last kill that only reads the save back and ends by itself.
    void LastLoad(int run) {
        const fs::path script = m_dir.path / "last.console";
        std::ofstream(script, std::ios::binary) << "get record.number\nget permanent.count100\n";
        const fs::path err = m_dir.path / "stderr.txt";
        const Child child = Spawn({IDLETREE_EXE_PATH, "console", "--data-dir", m_dir.path.string(), "--clock",
                                   "2026-12-22T12:00:00", "--seed", "1", script.string()},
                                  err);
        if (child.pid < 0) {
            Fail(run, "cannot start " + std::string(IDLETREE_EXE_PATH));
            return;
        }
        std::string pending;
        std::vector<std::string> lines;
        ReadLines(child.out, pending, lines, 3, std::chrono::steady_clock::now() + kRunTimeout);
        ::close(child.out);
        int status = 0;
        while (::waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || lines.size() != 2) {
            Fail(run, fmt::format("the last start ended with status {} after {} lines: {}", status, lines.size(), Slurp(err)));
            return;
        }
        CheckLoaded(run, lines);
    }

    void OneRun(int run) {
        const long long first = m_next;
        const fs::path script = WriteScript(first);
        const fs::path err = m_dir.path / "stderr.txt";
        const Child child = Spawn({IDLETREE_EXE_PATH, "console", "--data-dir", m_dir.path.string(), "--clock",
                                   "2026-12-22T12:00:00", "--seed", "1", script.string()},
                                  err);
        if (child.pid < 0) {
            Fail(run, "cannot start " + std::string(IDLETREE_EXE_PATH));
            return;
        }
        const auto deadline = std::chrono::steady_clock::now() + kRunTimeout;
        std::string pending;
        std::vector<std::string> lines;
        // The two values loaded, then the first save of this run.
        ReadLines(child.out, pending, lines, 3, deadline);
        if (lines.size() >= 2) CheckLoaded(run, lines);

        // Log-uniform from 10 µs to 60 ms: as many kills right at the start of a save as late in one.
        std::uniform_real_distribution<double> exponent(std::log(10.0), std::log(60000.0));
        std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long>(std::exp(exponent(m_random)))));
        ::kill(child.pid, SIGKILL);
        ReadLines(child.out, pending, lines, static_cast<std::size_t>(kSavesPerRun) + 2, deadline);
        ::close(child.out);
        int status = 0;
        while (::waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (std::chrono::steady_clock::now() >= deadline) Fail(run, "the run did not end in time");

        const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        const bool finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (killed) m_counts.kills++;
        else if (finished) m_counts.finished++;
        else Fail(run, fmt::format("the game ended with status {}: {}", status, Slurp(err)));

        // Every line after the first two confirms one save of this run.
        const long long saved = lines.size() > 2 ? static_cast<long long>(lines.size() - 2) : 0;
        for (long long j = 0; j < saved; ++j) {
            if (lines[static_cast<std::size_t>(j + 2)] != std::to_string(first + j)) {
                Fail(run, fmt::format("save {} printed '{}'", first + j, lines[static_cast<std::size_t>(j + 2)]));
            }
        }
        if (saved > 0) {
            m_savesConfirmed += saved;
            m_acceptable = {first + saved - 1};
        }
        // The save after the last confirmed one may have been written completely before the kill.
        if (killed && saved < kSavesPerRun) m_acceptable.push_back(first + saved);
        CheckFiles(run, child.pid);
        // The next run starts above anything this one may have written.
        m_next = first + kSavesPerRun;
    }

    void CheckLog() {
        std::istringstream log(Slurp(m_dir.path / "LocalFile" / "Log" / "idletree.log"));
        for (std::string line; std::getline(log, line);) {
            if (Has(line, "] [error] ")) Fail(-1, "the log holds an error: " + line.substr(0, 300));
        }
    }

    int m_id;
    int m_kills;
    std::mt19937_64 m_random;
    Counts& m_counts;
    Failures& m_failures;
    TempDir m_dir;
    fs::path m_data;
    std::vector<long long> m_acceptable{0};  // what the files may hold now; 0: a new game
    long long m_savesConfirmed = 0;           // how many saves were confirmed in this directory
    long long m_next = 1;                     // the first value the next run saves
};

}  // namespace

TEST(CrashHarness, KillsDuringSavesNeverLoseTheSave) {
    ASSERT_TRUE(fs::exists(IDLETREE_EXE_PATH)) << "the game executable is not built: " << IDLETREE_EXE_PATH;
    ::unsetenv(DesTool::KeyEnvironmentVariable);
    const int kills = std::max(1, EnvInt("IDLETREE_CRASH_KILLS", 200));
    const std::uint64_t seed = static_cast<std::uint64_t>(EnvInt("IDLETREE_CRASH_SEED", static_cast<int>(std::random_device{}() & 0x7FFFFFFF)));
    const int workers = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 4);

    Counts counts;
    Failures failures;
    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w) {
        const int share = kills / workers + (w < kills % workers ? 1 : 0);
        threads.emplace_back([&, w, share] { Worker(w, share, seed + static_cast<std::uint64_t>(w), counts, failures).Run(); });
    }
    for (auto& t : threads) t.join();

    for (const auto& f : failures.First()) ADD_FAILURE() << f;
    const std::string summary = fmt::format(
        "crash harness: {} kills ({} inside a file write, {} between the two files), {} runs ended before their "
        "kill, {} loads checked, {} workers, seed {}: {}",
        counts.kills.load(), counts.insideWrite.load(), counts.betweenFiles.load(), counts.finished.load(),
        counts.loadsChecked.load(), workers, seed,
        failures.Count() == 0 ? "no save lost" : fmt::format("{} FAILURES", failures.Count()));
    std::printf("%s\n", summary.c_str());
    std::fflush(stdout);
    EXPECT_EQ(failures.Count(), 0);
    EXPECT_GE(counts.kills.load() + counts.finished.load(), kills);
}
