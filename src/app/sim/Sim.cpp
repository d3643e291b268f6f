#include "app/sim/Sim.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <fmt/format.h>

#include "app/sim/SimBot.h"
#include "app/sim/SimRecord.h"
#include "core/GameApp.h"
#include "core/GlobalCtr.h"
#include "core/PlayerEntity.h"
#include "core/RandomHelper.h"
#include "layers/tg/TGEntity.h"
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
        "challenges when it has stalled.\n"
        "\n"
        "  --hours H          game hours to play (more than 0, at most {0:g})\n"
        "  --strategy NAME    greedy (default) or patient:\n"
        "                       greedy  resets a layer when the gain at least equals the points it\n"
        "                               holds (doubles them), or after 2 minutes without a reset of\n"
        "                               it for a tenth of them; tries a challenge after 5 minutes\n"
        "                               without any reset and gives it up after 10\n"
        "                       patient resets when the gain is at least 3 times the points held,\n"
        "                               or after 10 minutes for half of them; tries a challenge\n"
        "                               after 20 minutes without a reset and gives it up after 30\n"
        "                     both reset a layer that costs more with each point (temples, tombs)\n"
        "                     whenever they can, the highest layer first, one reset a decision\n"
        "  --data-dir DIR     start from the save in DIR (copied; DIR itself is not written);\n"
        "                     without it, a new game\n"
        "  --out DIR          where progress.csv, events.csv and progress.png go (default sim-out)\n"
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
    if (!haveHours && !o.help) {
        error = "--hours is needed";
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

    const std::filesystem::path out(o.outDir);
    if (const FsStatus made = FileSystem::CreateDirectories(out); !made) {
        return Failure(fmt::format("the output directory '{}' cannot be used: {}", out.string(), made.error));
    }
    if (o.dataDir && !FileSystem::IsDirectory(*o.dataDir)) {
        return Failure(fmt::format("the data directory '{}' does not exist", *o.dataDir));
    }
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
        std::error_code ec;
        std::filesystem::copy(*o.dataDir, work, std::filesystem::copy_options::recursive, ec);
        if (ec) return Failure(fmt::format("cannot copy the save in '{}': {}", *o.dataDir, ec.message()));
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
    const long long sampleEvery = std::max(decisionEvery, std::llround(total / kTargetSamples / o.step));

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
        Engine::Frame(o.step);
        const double now = static_cast<double>(f) * o.step;
        record.NoteEnergy();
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
    for (const std::string& failed : {record.WriteProgressCsv(out / "progress.csv"),
                                      record.WriteEventsCsv(out / "events.csv"),
                                      WriteProgressChart(record.Samples(), title, out / "progress.png")}) {
        if (!failed.empty()) return Failure(failed);
    }

    PlayerEntity& player = *GlobalCtr::I().Player;
    std::string unlocked;
    int unlockedCount = 0;
    for (Layer l : AllLayers) {
        if (!player.Get(l).unl) continue;
        ++unlockedCount;
        unlocked += (unlocked.empty() ? "" : " ") + std::string(LayerName(l));
    }
    const double ticks = static_cast<double>(frames / kFramesPerTick);
    const double perFrame = frames > 0 ? wall / static_cast<double>(frames) : 0.0;
    const double gameDay = perFrame * (86400.0 / kGameFrame);
    const bool ownRate = o.step <= kGameFrame * 1.01;
    fmt::print("strategy:            {}\n", SimStrategyName(o.strategy));
    fmt::print("game time simulated: {:.2f} h ({} frames of {:.4g} s)\n", total / 3600.0, frames, o.step);
    fmt::print("wall time:           {:.2f} s\n", wall);
    fmt::print("ticks per second:    {:.0f}\n", wall > 0 ? ticks / wall : 0.0);
    fmt::print("game day at the game's own rate: {:.2f} s of wall time{}\n", gameDay,
               ownRate ? "" : " (estimated from the coarser frames)");
    fmt::print("best level:          {}\n", GlobalCtr::I().globalMgr->BestLevel());
    fmt::print("layers unlocked:     {}/{}{}{}\n", unlockedCount, LayerCount, unlocked.empty() ? "" : ": ", unlocked);
    fmt::print("challenges done:     {}/{}\n", record.ChallengesDone(),
               player.Get<TGEntity>(Layer::TG).ChallsPool.size());
    fmt::print("resets, purchases:   {}, {}\n", bot.Resets(), bot.Purchases());
    fmt::print("output:              {}\n", (out / "progress.csv").string());
    fmt::print("                     {}\n", (out / "events.csv").string());
    fmt::print("                     {}\n", (out / "progress.png").string());
    return 0;
}

}  // namespace idletree
