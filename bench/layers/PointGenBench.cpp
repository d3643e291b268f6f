// Point generation late in a run: every gold skill owned, so each read walks the skills' whole
// chain of cross-references. The scoped memo keeps that to one evaluation per effect.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <system_error>

#include "core/BigDouble.h"
#include "core/GlobalCtr.h"
#include "core/PlayerEntity.h"
#include "core/ProcessState.h"
#include "layers/em/EMEntity.h"
#include "layers/jx/JXEntity.h"
#include "layers/zf/ZFEntity.h"
#include "persistence/DataManagerPool.h"
#include "persistence/GamePath.h"
#include "persistence/GlobalMgr.h"

namespace idletree {
namespace {

// A fresh game in a throw-away data directory, as the start-up chain leaves it.
class LateGame {
public:
    LateGame() {
        // Two random numbers in the name keep runs at the same time out of each other's
        // directories.
        std::random_device rd;
        dir_ = std::filesystem::temp_directory_path() / ("idletree-bench-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(dir_);
        // The order matters: the reset clears what an earlier benchmark left in the process-wide
        // state, and the root has to be set before the pool starts, because the records' files
        // live under it. The player comes last, and the late-game values are then written over the
        // fresh ones.
        ResetProcessState();
        GamePath::SetRoot(dir_);
        DataManagerPool::Instance().OnInit();
        GlobalCtr& ctr = GlobalCtr::I();
        ctr.Player = std::make_unique<PlayerEntity>();
        ctr.Player->OnInit();

        GlobalMgr& record = *ctr.globalMgr;
        // Cleared first so that each id from 1 to 23 is there exactly once, whatever the fresh
        // record held.
        record.ZF_upgList().clear();
        for (int id = 1; id <= 23; ++id) record.ZF_upgList().push_back(id);
        record.JX_MialStonList() = {0, 1, 2};
        record.JX_upgList() = {1, 2, 3, 5};
        record.EM_upgList() = {1};

        PlayerEntity& player = *ctr.Player;
        ZFEntity& zf = player.Get<ZFEntity>(Layer::ZF);
        // Points, best and total keep the order real play gives them: what is held is at most the
        // best, and the best at most the total.
        zf.points = BigDouble::Parse("1E115");
        zf.best = BigDouble::Parse("3E115");
        zf.total = BigDouble::Parse("5E115");
        player.Get(Layer::JX).best = BigDouble::Parse("1E9");
        player.Get(Layer::JX).points = BigDouble::Parse("5E8");
        EMEntity& em = player.Get<EMEntity>(Layer::EM);
        em.points = BigDouble::Parse("1E40");
        em.WorkDone = BigDouble::Parse("1E30");
        em.WorkUnDone = BigDouble::Parse("1E50");
        player.Get(Layer::BK).points = BigDouble::Parse("1E20");
        ctr.SetNumber(BigDouble::Parse("1E80"));
        ctr.ConstantPointGen = BigDouble::Parse("1E70");
    }

    ~LateGame() {
        // The game's state goes before its directory. The error_code overload keeps a failed
        // removal from throwing out of the destructor; the directory is then just left behind.
        ResetProcessState();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // A copy would reset the one global state and remove the same directory a second time.
    LateGame(const LateGame&) = delete;
    LateGame& operator=(const LateGame&) = delete;

private:
    std::filesystem::path dir_;
};

void BM_PointGen_ZF(benchmark::State& state) {
    // Must outlive the loop: its destructor resets the state that the player reference below
    // points into. No tick runs between reads, so each iteration evaluates the same amounts.
    LateGame game;
    PlayerEntity& player = *GlobalCtr::I().Player;
    for (auto _ : state) {
        benchmark::DoNotOptimize(player.PointGen());
    }
}
BENCHMARK(BM_PointGen_ZF);

}  // namespace
}  // namespace idletree
