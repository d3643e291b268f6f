#include "app/sim/Sim.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "app/sim/SimBot.h"
#include "app/sim/SimRecord.h"
#include "core/GameApp.h"
#include "core/GlobalCtr.h"
#include "core/PlayerEntity.h"
#include "core/RandomHelper.h"
#include "layers/tg/TGEntity.h"
#include "persistence/DesTool.h"
#include "persistence/SaveTransfer.h"
#include "persistence/GlobalMgr.h"
#include "platform/ChangeCount.h"
#include "platform/Clock.h"
#include "platform/DateTime.h"
#include "platform/Engine.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "screens/GameUIForm.h"

namespace idletree {

namespace {

// The game's own frame; it ticks the layers every fifth one.
constexpr double kGameFrame = 1.0 / 60.0;
constexpr int kFramesPerTick = 5;
constexpr double kDecisionSeconds = 0.5;
constexpr double kMaxStep = 1.0;
constexpr double kMaxHours = 24.0 * 365.0;
// About this many rows in progress.csv, whatever the length of the run.
constexpr double kTargetSamples = 2000.0;

std::optional<double> ParseNumber(const std::string& text) {
    double v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || p != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// A private copy of the data directory to play in: the player's own save is never written.
std::filesystem::path MakeWorkDirectory(std::string& error) {
    // The saves the game still makes (a reset, a video) sync to the disk; in memory those syncs
    // cost nothing, so a long run is not held up by the disk.
    std::error_code ec;
    std::filesystem::path base = "/dev/shm";
    if (!std::filesystem::is_directory(base, ec) || access(base.c_str(), W_OK) != 0) {
        base = std::filesystem::temp_directory_path(ec);
        if (ec) base = "/tmp";
    }
    std::string pattern = (base / "idletree-sim-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        error = fmt::format("cannot make a working directory in '{}'", base.string());
        return {};
    }
    return pattern;
}

// Set by SIGINT, SIGTERM or SIGHUP: the run stops at the next frame and still removes its copy.
volatile std::sig_atomic_t g_stopSignal = 0;

extern "C" void NoteStopSignal(int signal) { g_stopSignal = signal; }

// Restores the previous handlers when the run ends.
class StopOnSignals {
public:
    StopOnSignals() {
        g_stopSignal = 0;
        for (std::size_t i = 0; i < kSignals.size(); ++i) m_previous[i] = std::signal(kSignals[i], NoteStopSignal);
        // A closed pipe on standard output is an error to report, not a silent death that would
        // leave the working copy behind.
        m_previousPipe = std::signal(SIGPIPE, SIG_IGN);
    }
    ~StopOnSignals() {
        for (std::size_t i = 0; i < kSignals.size(); ++i) std::signal(kSignals[i], m_previous[i]);
        std::signal(SIGPIPE, m_previousPipe);
    }
    StopOnSignals(const StopOnSignals&) = delete;
    StopOnSignals& operator=(const StopOnSignals&) = delete;

private:
    static constexpr std::array<int, 3> kSignals = {SIGINT, SIGTERM, SIGHUP};
    std::array<void (*)(int), 3> m_previous{};
    void (*m_previousPipe)(int) = SIG_DFL;
};

// Why `file` cannot be (re)written, or an empty text: a directory or other non-file in its place,
// or a file this user may not write. Found now, not after hours of simulation.
std::string OutputFileProblem(const std::filesystem::path& file) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status st = fs::status(file, ec);
    if (ec && ec != std::errc::no_such_file_or_directory) return ec.message();
    if (!fs::exists(st)) return {};
    if (fs::is_directory(st)) return "it is a directory";
    if (!fs::is_regular_file(st)) return "it is not a regular file";
    if (access(file.c_str(), W_OK) != 0) return std::strerror(errno);
    return {};
}

// Whether files can be made in `dir`: found now, not after hours of simulation.
std::string WritableProblem(const std::filesystem::path& dir) {
    std::string probe = (dir / ".idletree-sim-XXXXXX").string();
    const int fd = mkstemp(probe.data());
    if (fd < 0) return std::strerror(errno);
    close(fd);
    unlink(probe.c_str());
    return {};
}

// The files a start reads from a data directory: the settings and the two saves with their
// backups. Nothing else is copied: a data directory may hold anything beside them, files an
// earlier start set aside as damaged among them.
std::string CopySaves(const std::filesystem::path& from, const std::filesystem::path& to) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path settings = from / "settings.json";
    if (fs::exists(settings, ec)) {
        fs::copy_file(settings, to / "settings.json", ec);
        if (ec) return fmt::format("cannot copy '{}': {}", settings.string(), ec.message());
    }
    const fs::path saves = from / "LocalFile" / "dataFile";
    if (!fs::is_directory(saves, ec)) return {};
    const fs::path target = to / "LocalFile" / "dataFile";
    fs::create_directories(target, ec);
    if (ec) return fmt::format("cannot make '{}': {}", target.string(), ec.message());
    for (const char* record : {"GlobalMgr.txt", "PermanentMgr.txt"}) {
        for (const fs::path& file : {saves / record, FileSystem::BackupPath(saves / record)}) {
            if (!fs::exists(file, ec)) continue;
            fs::copy_file(file, target / file.filename(), ec);
            if (ec) return fmt::format("cannot copy '{}': {}", file.string(), ec.message());
        }
    }
    return {};
}

// The files the start moved aside as damaged (named <file>.corrupt-<date>-<time>).
std::vector<std::string> DamagedFiles(const std::filesystem::path& work) {
    namespace fs = std::filesystem;
    std::vector<std::string> damaged;
    for (const fs::path& dir : {work, work / "LocalFile" / "dataFile"}) {
        std::error_code ec;
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            const auto at = name.find(".corrupt-");
            // Settings set aside leave the defaults, as in the game; only the saves count.
            if (at != std::string::npos && name.substr(0, at) != "settings.json") damaged.push_back(name.substr(0, at));
        }
    }
    std::sort(damaged.begin(), damaged.end());
    damaged.erase(std::unique(damaged.begin(), damaged.end()), damaged.end());
    return damaged;
}

class Progress {
public:
    explicit Progress(double totalSeconds) : m_total(totalSeconds), m_terminal(isatty(fileno(stderr)) != 0) {}

    void Show(double gameSeconds) {
        const int percent = static_cast<int>(std::floor(gameSeconds / m_total * 100.0));
        if (m_terminal) {
            constexpr int kWidth = 40;
            const int filled = std::clamp(percent * kWidth / 100, 0, kWidth);
            fmt::print(stderr, "\r[{}{}] {:3}%  {:.2f} / {:.2f} game hours", std::string(filled, '#'),
                       std::string(kWidth - filled, ' '), percent, gameSeconds / 3600.0, m_total / 3600.0);
            std::fflush(stderr);
        } else if (percent >= m_nextPlain) {
            // Not a terminal: a plain line every tenth, readable in a log.
            fmt::print(stderr, "sim: {}%\n", percent);
            std::fflush(stderr);
            m_nextPlain = (percent / 10 + 1) * 10;
        }
    }
    bool Terminal() const { return m_terminal; }
    void Done() {
        Show(m_total);
        if (m_terminal) fmt::print(stderr, "\n");
    }

private:
    double m_total;
    bool m_terminal;
    int m_nextPlain = 0;
};

int UsageError(const std::string& message) {
    fmt::print(stderr, "idletree sim: {}\n\n{}", message, SimHelpText());
    return 2;
}

int Failure(const std::string& message) {
    fmt::print(stderr, "idletree sim: {}\n", message);
    return 1;
}

// Each on its own line.
int Failures(const std::vector<std::string>& messages) {
    for (const std::string& m : messages) fmt::print(stderr, "idletree sim: {}\n", m);
    return 1;
}

}  // namespace

std::string SimHelpText() {
    return fmt::format(
        "Usage: idletree sim --hours H [--strategy NAME] [--data-dir DIR] [--out DIR] [--seed N]\n"
        "                    [--step SECONDS] [--clock YYYY-MM-DDTHH:MM:SS]\n"
        "\n"
        "A bot plays the game headless at full speed for H game hours: the same engine, layers and\n"
        "combat as the window. It keeps the auto-attack and boss fights on, hires, buys the side\n"
        "panels' skills and enhancements and every layer's enhancements, skills and research (spells\n"
        "included) that it can afford, resets layers when its strategy says it pays, and enters\n"
        "challenges when it has stalled. It decides every half game second (every frame when\n"
        "frames are longer). It leaves the bank businesses alone, the deposit of banks too: each\n"
        "switch forces a bank reset that wipes gold, gold skills and energy points. Starting a\n"
        "temple research forces a temple reset: it runs one at a time, the least advanced first,\n"
        "and stops it once it has run 10 minutes (patient: 30) and gained a level.\n"
        "\n"
        "  --hours H          game hours to play (more than 0, at most {0:g})\n"
        "  --strategy NAME    greedy (default) or patient:\n"
        "                       greedy  resets a layer as soon as it can buy the layer's next\n"
        "                               point; the spellcasters (whose gain grows as they wait)\n"
        "                               when the gain at least equals the points held (doubles\n"
        "                               them), or after 2 minutes without a reset for a tenth of\n"
        "                               them; tries a challenge after 5 minutes without any\n"
        "                               reset and gives it up after 10\n"
        "                       patient resets a layer no sooner than 5 minutes after its last\n"
        "                               reset of it, letting the layers below grow; the\n"
        "                               spellcasters when the gain is at least 3 times the points\n"
        "                               held, or after 10 minutes for half of them; tries a\n"
        "                               challenge after 20 minutes without a reset and gives it\n"
        "                               up after 30\n"
        "                     both reset the highest layer first, one reset a decision\n"
        "  --data-dir DIR     start from the save in DIR (its settings and save files are\n"
        "                     copied; DIR itself is not written; a damaged save is an error);\n"
        "                     without it, a new game\n"
        "  --out DIR          where progress.csv, events.csv and progress.png go (default sim-out);\n"
        "                     the directory and the three files are checked for writing before\n"
        "                     the run\n"
        "  --seed N           seed of the random generator (default 1: runs repeat exactly)\n"
        "  --step SECONDS     the frame, default 1/60 s as in the game, at most {1:g} s; a coarser\n"
        "                     frame runs faster but the results drift from real play\n"
        "  --clock T          the wall clock the run starts at (default now); it then moves with\n"
        "                     game time\n"
        "  --help             this text\n"
        "\n"
        "Example: idletree sim --hours 24 --strategy patient --out runs/patient\n",
        kMaxHours, kMaxStep);
}

std::optional<SimOptions> ParseSimArgs(const std::vector<std::string>& args, std::string& error) {
    SimOptions o;
    bool haveHours = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].starts_with("--")) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--hours") {
            const auto h = value(v) ? ParseNumber(v) : std::nullopt;
            if (!h || *h <= 0 || *h > kMaxHours) {
                error = fmt::format("--hours needs a number of game hours above 0 and at most {:g}", kMaxHours);
                return std::nullopt;
            }
            o.hours = *h;
            haveHours = true;
        } else if (a == "--strategy") {
            const auto s = value(v) ? SimStrategyFromName(v) : std::nullopt;
            if (!s) {
                error = fmt::format("--strategy needs greedy or patient{}", v.empty() ? "" : ", not '" + v + "'");
                return std::nullopt;
            }
            o.strategy = *s;
        } else if (a == "--data-dir") {
            if (!value(v) || v.empty()) {
                error = "--data-dir needs a directory";
                return std::nullopt;
            }
            o.dataDir = v;
        } else if (a == "--out") {
            if (!value(v) || v.empty()) {
                error = "--out needs a directory";
                return std::nullopt;
            }
            o.outDir = v;
        } else if (a == "--seed") {
            std::uint32_t seed = 0;
            const bool ok = value(v) && !v.empty() && [&] {
                auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), seed);
                return ec == std::errc() && p == v.data() + v.size();
            }();
            if (!ok) {
                error = "--seed needs a whole number from 0 to 4294967295";
                return std::nullopt;
            }
            o.seed = seed;
        } else if (a == "--step") {
            const auto s = value(v) ? ParseNumber(v) : std::nullopt;
            // A hair below 1/60 still counts as the game's frame (0.0166 typed by hand).
            if (!s || *s < kGameFrame * 0.99 || *s > kMaxStep) {
                error = fmt::format("--step needs seconds from 1/60 to {:g}", kMaxStep);
                return std::nullopt;
            }
            o.step = *s;
        } else if (a == "--clock") {
            std::string why;
            if (!value(v) || !DateTime::TryParseIso(v, why)) {
                error = "--clock needs a time of the form YYYY-MM-DDTHH:MM:SS";
                return std::nullopt;
            }
            o.clock = v;
        } else {
            error = a.starts_with("-") ? fmt::format("unknown flag '{}'", a) : fmt::format("unexpected word '{}'", a);
            return std::nullopt;
        }
    }
    if (!haveHours && !o.help && !o.version) {
        error = "--hours is needed";
        return std::nullopt;
    }
    if (haveHours && std::llround(o.hours * 3600.0 / o.step) < 1) {
        error = fmt::format("--hours {:g} is shorter than one frame ({:.4g} s)", o.hours, o.step);
        return std::nullopt;
    }
    return o;
}

int RunSim(const std::vector<std::string>& args) {
    std::string error;
    const auto parsed = ParseSimArgs(args, error);
    if (!parsed) return UsageError(error);
    const SimOptions& o = *parsed;
    if (o.help) {
        fmt::print("{}", SimHelpText());
        return 0;
    }
    if (o.version) {
        fmt::print("idletree {}\n", IDLETREE_VERSION);
        return 0;
    }

    // With descriptor 1 closed, the first file the run opens would take its place and the summary
    // would land in it.
    if (fcntl(STDOUT_FILENO, F_GETFD) == -1) {
        return Failure("standard output is closed: the summary could not be written");
    }
    // The save to start from is checked before anything is made on the disk.
    if (o.dataDir) {
        if (!FileSystem::IsDirectory(*o.dataDir)) {
            return Failure(fmt::format("the data directory '{}' {}", *o.dataDir,
                                       FileSystem::Exists(*o.dataDir) ? "is not a directory" : "does not exist"));
        }
        // A mistyped directory would otherwise give a new game's results for the save's.
        const std::filesystem::path game = std::filesystem::path(*o.dataDir) / "LocalFile" / "dataFile" / "GlobalMgr.txt";
        if (!FileSystem::Exists(game) && !FileSystem::Exists(FileSystem::BackupPath(game))) {
            return Failure(fmt::format("there is no save in '{}' (no {}): leave out --data-dir to start a new game",
                                       *o.dataDir, game.string()));
        }
    }
    const std::filesystem::path out(o.outDir);
    const std::array<std::filesystem::path, 3> outputs = {out / "progress.csv", out / "events.csv",
                                                          out / "progress.png"};
    std::error_code outEc;
    const bool outWasThere = std::filesystem::exists(out, outEc);
    if (const FsStatus made = FileSystem::CreateDirectories(out); !made) {
        return Failure(fmt::format("the output directory '{}' cannot be used: {}", out.string(), made.error));
    }
    // A run that ends without writing its files (refused, stopped) leaves no directory it made.
    struct RemoveIfMadeAndEmpty {
        std::filesystem::path dir;
        bool made;
        ~RemoveIfMadeAndEmpty() {
            std::error_code ec;
            if (made && std::filesystem::is_empty(dir, ec) && !ec) std::filesystem::remove(dir, ec);
        }
    } outCleanup{out, !outWasThere};
    if (const std::string problem = WritableProblem(out); !problem.empty()) {
        return Failure(fmt::format("the output directory '{}' cannot be written: {}", out.string(), problem));
    }
    {
        std::vector<std::string> unusable;
        for (const std::filesystem::path& file : outputs) {
            if (const std::string problem = OutputFileProblem(file); !problem.empty()) {
                unusable.push_back(fmt::format("'{}' cannot be written: {}", file.string(), problem));
            }
        }
        if (!unusable.empty()) {
            unusable.push_back("nothing was run");
            return Failures(unusable);
        }
    }
    const StopOnSignals stopOnSignals;
    const std::filesystem::path work = MakeWorkDirectory(error);
    if (work.empty()) return Failure(error);
    // The working copy goes at the end however the run ends.
    struct RemoveOnExit {
        std::filesystem::path dir;
        ~RemoveOnExit() {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }
    } cleanup{work};
    if (o.dataDir) {
        if (const std::string failed = CopySaves(*o.dataDir, work); !failed.empty()) {
            return Failure(fmt::format("cannot copy the save in '{}': {}", *o.dataDir, failed));
        }
    }

    // Named as the player's directory holds it, not as its working copy does.
    if (const DesTool::KeyInForce key = DesTool::KeyFor(o.dataDir ? std::filesystem::path(*o.dataDir) : work);
        key.key.size() != 8) {
        return Failure(fmt::format("the save key from {} is not 8 bytes long: the game could neither read nor write "
                                   "saves with it (README, \"The save key\")",
                                   key.source));
    } else if (o.dataDir) {
        // As the game would not start from such saves, neither does the run.
        if (const std::string refusal = SaveTransfer::KeyRefusal(*o.dataDir, key); !refusal.empty()) {
            return Failure(refusal + ": the run would not start from them (README, \"The save key\")");
        }
        // The game plays on its default settings then, and so does the run.
        if (!key.settingsProblem.empty()) {
            fmt::print(stderr, "idletree sim: warning: the settings '{}' cannot be used ({}): the run uses the "
                               "defaults, as the game would\n",
                       (std::filesystem::path(*o.dataDir) / "settings.json").string(), key.settingsProblem);
        }
    }
    // The wall clock moves with game time, so daily refreshes and timers follow the run.
    Clock::UseFake(o.clock ? DateTime::ParseIso(*o.clock) : Clock::Current().Now());
    RandomHelper::SetSeed(o.seed);
    // The game's log goes to its file in the working directory; standard error shows progress.
    Log::SetStderr(false);
    std::string stuck;
    try {
        GameApp::Start(work);
        if (!GameApp::RunUntilMainScreen(1000, 0.02, &stuck) || GameApp::MainScreen() == nullptr) {
            return Failure("the game did not reach its main screen (stuck in " + (stuck.empty() ? "no procedure" : stuck) + ")");
        }
    } catch (const std::exception& e) {
        return Failure(std::string("the game did not start: ") + e.what());
    }
    // The game sets a damaged file aside and goes on from its backup or a new game; a run asked
    // to start from a save says so instead of playing from something else.
    if (const std::vector<std::string> damaged = DamagedFiles(work); o.dataDir && !damaged.empty()) {
        return Failure(fmt::format(
            "the save in '{}' is damaged ({}): the run would not start from it; "
            "`idletree save check --data-dir {}` tells more",
            *o.dataDir, fmt::join(damaged, ", "), *o.dataDir));
    }
    // Nothing shows the screens here: what only feeds their widgets is left undone. Nor does
    // anything read the working copy's files, which go at the end: no autosave.
    Engine::SetWatched(false);
    GameApp::SetAutoSave(false);

    if (o.step > kGameFrame * 1.01) {
        fmt::print(stderr, "idletree sim: frames of {:g} s instead of 1/60 s: results drift from real play\n", o.step);
    }
    const double total = o.hours * 3600.0;
    const auto frames = static_cast<long long>(std::llround(total / o.step));
    const long long decisionEvery = std::max(1LL, std::llround(kDecisionSeconds / o.step));
    // A row spans at least one tick: with coarse frames a shorter row would see no energy points
    // added at all (the auto-attack spends them between ticks) and show nothing held.
    const long long sampleEvery = std::max(
        {decisionEvery, static_cast<long long>(kFramesPerTick), std::llround(total / kTargetSamples / o.step)});

    SimBot bot(o.strategy);
    SimRecord record;
    Progress progress(total);
    record.Watch(0);
    record.Sample(0);
    using WallClock = std::chrono::steady_clock;
    const auto started = WallClock::now();
    auto lastShown = started;
    progress.Show(0);
    for (long long f = 1; f <= frames; ++f) {
        if (g_stopSignal != 0) [[unlikely]] {
            if (progress.Terminal()) fmt::print(stderr, "\n");
            fmt::print(stderr, "idletree sim: stopped by signal {} after {:.2f} of {:.2f} game hours; nothing written\n",
                       static_cast<int>(g_stopSignal), static_cast<double>(f - 1) * o.step / 3600.0, o.hours);
            return 128 + g_stopSignal;
        }
        Engine::Frame(o.step);
        const double now = static_cast<double>(f) * o.step;
        if (f % decisionEvery == 0) {
            GameUIForm* screen = GameApp::MainScreen();
            if (screen != nullptr) bot.Step(*screen, now);
            ChangeCount::Note();  // the bot buys and resets directly: the screens show it next frame
            record.Watch(now);
        }
        if (f % sampleEvery == 0 || f == frames) record.Sample(now);
        if ((f & 1023) == 0) {
            const auto t = WallClock::now();
            if (t - lastShown >= std::chrono::milliseconds(250)) {
                progress.Show(now);
                lastShown = t;
            }
        }
    }
    const double wall = std::chrono::duration<double>(WallClock::now() - started).count();
    progress.Done();
    record.Watch(total);

    const std::string title = fmt::format("Idle Tree simulator: {} strategy, {:g} game hours",
                                          SimStrategyName(o.strategy), o.hours);
    // Every file is tried, and every failure named.
    std::vector<std::string> failures;
    for (const std::string& failed : {record.WriteProgressCsv(outputs[0]), record.WriteEventsCsv(outputs[1]),
                                      WriteProgressChart(record.Samples(), title, outputs[2])}) {
        if (!failed.empty()) failures.push_back(failed);
    }
    if (!failures.empty()) return Failures(failures);

    PlayerEntity& player = *GlobalCtr::I().Player;
    std::string unlocked;
    int unlockedCount = 0;
    for (Layer l : AllLayers) {
        if (!player.Get(l).unl) continue;
        ++unlockedCount;
        unlocked += (unlocked.empty() ? "" : " ") + std::string(LayerName(l));
    }
    const double ticks = static_cast<double>(frames / kFramesPerTick);
    const double perFrame = wall / static_cast<double>(frames);
    const double gameDay = perFrame * (86400.0 / kGameFrame);
    const bool ownRate = o.step <= kGameFrame * 1.01;
    fmt::print("strategy:            {}\n", SimStrategyName(o.strategy));
    fmt::print("game time simulated: {:.2f} h ({} frames of {:.4g} s)\n",
               static_cast<double>(frames) * o.step / 3600.0, frames, o.step);
    fmt::print("wall time:           {:.2f} s\n", wall);
    fmt::print("ticks per second:    {:.0f}\n", wall > 0 ? ticks / wall : 0.0);
    // A coarser frame changes how often the bot decides (once a frame above half a second) and how
    // much work a game second costs, so it says little about the pace of the game's own frame.
    if (ownRate) {
        fmt::print("game day at the game's own rate: {:.2f} s of wall time\n", gameDay);
    } else {
        fmt::print("game day at the game's own rate: not measured with frames of {:g} s (run without --step)\n",
                   o.step);
    }
    fmt::print("best level:          {}\n", GlobalCtr::I().globalMgr->BestLevel());
    fmt::print("layers unlocked:     {}/{}{}{}\n", unlockedCount, LayerCount, unlocked.empty() ? "" : ": ", unlocked);
    fmt::print("challenges done:     {}/{}\n", record.ChallengesDone(),
               player.Get<TGEntity>(Layer::TG).ChallsPool.size());
    fmt::print("resets, purchases:   {}, {}\n", bot.Resets(), bot.Purchases());
    fmt::print("output:              {}\n", (out / "progress.csv").string());
    fmt::print("                     {}\n", (out / "events.csv").string());
    fmt::print("                     {}\n", (out / "progress.png").string());
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        return Failure(fmt::format("cannot write the summary to standard output: {}", std::strerror(errno)));
    }
    return 0;
}

}  // namespace idletree
