// Saving and loading both records with late-game content: every owned list long, every level
// map filled, amounts far beyond the doubles. The files go to a directory in memory where there
// is one, so the disk's sync latency does not drown the work of serialising and encrypting.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "core/GlobalCtr.h"
#include "core/PlayerEntity.h"
#include "core/ProcessState.h"
#include "layers/bd/BDEntity.h"
#include "layers/bk/BankEntity.h"
#include "layers/em/EMEntity.h"
#include "layers/mg/MGEntity.h"
#include "layers/so/SOEntity.h"
#include "layers/sp/SPEntity.h"
#include "layers/tg/TGEntity.h"
#include "layers/wi/WIEntity.h"
#include "persistence/DataManagerPool.h"
#include "persistence/GamePath.h"
#include "persistence/GlobalMgr.h"
#include "persistence/PermanentMgr.h"
#include "platform/Log.h"

using namespace idletree;
namespace fs = std::filesystem;

namespace {

struct TempDir {
    fs::path path;
    TempDir() {
        const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::random_device rd;
        path = base / ("idletree-bench-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(path);
    }
    ~TempDir() {
        // The result is ignored on purpose: a directory that cannot be removed must not throw from
        // a destructor.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// Both ends are included, so Ids(0, 9) has ten entries. last may be no lower than first - 1, which
// gives an empty list; anything lower turns into a huge unsigned size.
std::vector<int> Ids(int first, int last) {
    std::vector<int> ids(static_cast<std::size_t>(last - first + 1));
    std::iota(ids.begin(), ids.end(), first);
    return ids;
}

// A distinct amount for each i, with a long mantissa to write out: Big(7) is 1.959e1679. From i =
// 66 the mantissa passed in is above 10, so it is not always in normal form on entry.
BigDouble Big(int i) { return BigDouble::FromMantissaExponent(1.0 + i * 0.137, 1000 + 97 * i); }

// Gives every buyable in the layer's pool a level that depends on its id, for example Big(3) =
// 1.411e1291 for id 3. The player must already exist, and T must be the entity type kept under
// that layer.
template <class T>
void FillLevels(Layer layer) {
    auto& entity = GlobalCtr::I().Player->Get<T>(layer);
    for (const auto& entry : entity.BuyablesPool) entity.BuyablesLevelList[entry.first] = Big(entry.first);
}

// A fresh game in dir, taken to a late state.
void StartLateGame(const fs::path& dir) {
    // Reset first, then the root, then the pool, then the player: the pool's files live under the
    // root, and everything below writes into objects these calls set up.
    ResetProcessState();
    GamePath::SetRoot(dir);
    DataManagerPool::Instance().OnInit();
    GlobalCtr& ctr = GlobalCtr::I();
    ctr.Player = std::make_unique<PlayerEntity>();
    ctr.Player->OnInit();

    GlobalMgr& record = *ctr.globalMgr;
    record.ZF_upgList() = Ids(1, 23);
    record.JX_upgList() = Ids(1, 20);
    record.JX_MialStonList() = Ids(0, 9);
    record.EM_upgList() = Ids(1, 20);
    record.MG_MialStonList() = Ids(0, 8);
    record.WI_upgList() = Ids(1, 60);
    record.TG_MialStonList() = Ids(0, 6);
    record.TG_ChallsList() = Ids(1, 6);
    record.GuyongStartArrItemsDps().assign(100, 1.25e300);
    record.SetNumber(Big(7));
    record.SetMonsterMaxHealth(Big(8));
    record.SetMonsterRealHealth(Big(9));

    // The counter runs on across the layers, so the first gets Big(1) to Big(3) and the second
    // Big(4) to Big(6). No two amounts are alike, and points < best < total holds in each layer.
    int i = 0;
    for (auto& [layer, entity] : ctr.Player->layerDic) {
        entity->points = Big(++i);
        entity->best = Big(++i);
        entity->total = Big(++i);
    }
    FillLevels<BankEntity>(Layer::BK);
    FillLevels<MGEntity>(Layer::MG);
    FillLevels<BDEntity>(Layer::BD);
    FillLevels<SPEntity>(Layer::SP);
    FillLevels<SOEntity>(Layer::SO);
    FillLevels<WIEntity>(Layer::WI);
    FillLevels<TGEntity>(Layer::TG);

    PermanentMgr& permanent = *DataManagerPool::Instance().GetModel<PermanentMgr>();
    permanent.SetDiamond(BigDouble(123456789));
    permanent.SetOfflineTime(1767000000000);
}

void BM_SaveAll(benchmark::State& state) {
    Log::SetLevel(LogLevel::Warning);
    TempDir dir;
    StartLateGame(dir.path);
    // Nothing changes between iterations, so this times saving the same content again and again;
    // BM_SaveAllChanging covers amounts that move.
    for (auto _ : state) DataManagerPool::Instance().SaveData();
    // Read after the loop, once both files have been written; file_size throws if either is
    // missing.
    state.counters["bytes"] = static_cast<double>(fs::file_size(dir.path / "LocalFile/dataFile/GlobalMgr.txt") +
                                                  fs::file_size(dir.path / "LocalFile/dataFile/PermanentMgr.txt"));
    state.counters["budget_us"] = 1000;
    // Done before the return, so the game's state is gone by the time dir's destructor removes the
    // files.
    ResetProcessState();
}
BENCHMARK(BM_SaveAll)->Unit(benchmark::kMicrosecond);

// As the autosave sees it: the amounts move between saves, so the game record is encrypted
// again every time (the permanent one usually stays as it was).
void BM_SaveAllChanging(benchmark::State& state) {
    Log::SetLevel(LogLevel::Warning);
    TempDir dir;
    StartLateGame(dir.path);
    GlobalMgr& record = *GlobalCtr::I().globalMgr;
    int i = 0;
    for (auto _ : state) {
        // The remainder keeps the exponent at 97903 or less however long the loop runs, and
        // consecutive saves still differ, also at the wrap from Big(999) to Big(0).
        record.SetNumber(Big(++i % 1000));
        DataManagerPool::Instance().SaveData();
    }
    state.counters["budget_us"] = 1000;
    ResetProcessState();
}
BENCHMARK(BM_SaveAllChanging)->Unit(benchmark::kMicrosecond);

void BM_LoadAll(benchmark::State& state) {
    Log::SetLevel(LogLevel::Warning);
    TempDir dir;
    StartLateGame(dir.path);
    // The loop needs files to read, so one save is made before timing starts.
    DataManagerPool::Instance().SaveData();
    for (auto _ : state) {
        // Dropping the pool makes the next Instance() start over, so OnInit has to read the files
        // again. The drop is inside the timed loop and counts towards the figure. The record is
        // fetched from the pool each time because the earlier one went with the drop.
        DataManagerPool::Drop();
        DataManagerPool::Instance().OnInit();
        benchmark::DoNotOptimize(DataManagerPool::Instance().GetModel<GlobalMgr>()->Number());
    }
    // 60 is the length StartLateGame gives this list. Without the check, a load that fell back to
    // a fresh record would pass for a fast one; change the two together.
    if (DataManagerPool::Instance().GetModel<GlobalMgr>()->WI_upgList().size() != 60) state.SkipWithError("not loaded");
    state.counters["budget_us"] = 1000;
    ResetProcessState();
}
BENCHMARK(BM_LoadAll)->Unit(benchmark::kMicrosecond);

}  // namespace
