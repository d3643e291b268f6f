#pragma once
// A late-game state for the tick benchmarks: all ten layers unlocked, nearly every upgrade and
// milestone owned, every buyable levelled, a temple research, a spell and a tomb challenge running.
// It is built through the layers' own state after a fresh start, as the tests build a game.
//
// The amounts are chosen so that every effect stays finite for hundreds of thousands of ticks:
// larger ones soon turn the currencies infinite and then NaN, and a tick would then measure the
// arithmetic of those rather than the game's. Finite() lets a benchmark check it.
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "core/BigDouble.h"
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
#include "platform/Clock.h"
#include "platform/DateTime.h"
#include "platform/Log.h"

namespace idletree::bench {

class LateGameState {
public:
    LateGameState() {
        Log::SetLevel(LogLevel::Warning);
        const auto base = std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                                     : std::filesystem::temp_directory_path();
        std::random_device rd;
        dir_ = base / ("idletree-bench-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(dir_);
        Clock::UseFake(DateTime(2026, 12, 22, 12, 0, 0));
        ResetProcessState();
        GamePath::SetRoot(dir_);
        DataManagerPool::Instance().OnInit();
        GlobalCtr& ctr = GlobalCtr::I();
        ctr.Player = std::make_unique<PlayerEntity>();
        ctr.Player->OnInit();
        Build();
    }

    ~LateGameState() {
        ResetProcessState();
        Clock::UseReal();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    LateGameState(const LateGameState&) = delete;
    LateGameState& operator=(const LateGameState&) = delete;

    PlayerEntity& Player() { return *GlobalCtr::I().Player; }

    // Whether the energy points, their rate and every layer's amounts and factors are finite.
    bool Finite() {
        PlayerEntity& p = Player();
        if (!GlobalCtr::I().Number().IsFinite() || !p.PointGen().IsFinite()) return false;
        for (auto& [layer, entity] : p.layerDic) {
            if (!entity->points.IsFinite() || !entity->Effect().IsFinite() || !entity->GainMult().IsFinite()) return false;
        }
        return true;
    }

private:
    static std::vector<int> Ids(int first, int last) {
        std::vector<int> ids;
        for (int i = first; i <= last; ++i) ids.push_back(i);
        return ids;
    }

    template <class T>
    static void Levels(T& layer, const BigDouble& level) {
        for (const auto& entry : layer.BuyablesPool) layer.BuyablesLevelList[entry.first] = level;
    }

    void Build() {
        GlobalCtr& ctr = GlobalCtr::I();
        GlobalMgr& record = *ctr.globalMgr;
        PlayerEntity& p = Player();

        // Owned lists live in the record; the layers hold pointers to them.
        record.ZF_upgList() = Ids(1, 23);
        record.JX_upgList() = Ids(1, 9);
        record.JX_MialStonList() = Ids(0, 9);
        record.EM_upgList() = Ids(1, 9);
        record.EM_Buyable().assign(EMEntity::BuyableCount + 1, 40);
        record.EM_Buyable()[0] = 0;
        record.MG_MialStonList() = Ids(0, 7);
        record.WI_upgList() = Ids(1, 36);
        record.TG_MialStonList() = Ids(0, 5);
        record.TG_ChallsList() = {1};

        // ZF JX EM BK MG BD SP SO WI TG, in the layers' order
        const char* points[] = {"1E50", "1E6", "1E15", "1E10", "1E8", "1000", "1E6", "1E5", "25", "5"};
        int i = 0;
        for (auto& [layer, entity] : p.layerDic) {
            entity->unl = true;
            entity->points = BigDouble::Parse(points[i]);
            entity->best = entity->points;
            entity->total = entity->points * BigDouble(3);
            ++i;
        }

        auto& em = p.Get<EMEntity>(Layer::EM);
        em.WorkDone = BigDouble::Parse("1E40");
        em.WorkUnDone = BigDouble::Parse("1E55");
        p.Get<WIEntity>(Layer::WI).knowledge = BigDouble::Parse("1E6");

        Levels(p.Get<BankEntity>(Layer::BK), BigDouble(25));
        Levels(p.Get<MGEntity>(Layer::MG), BigDouble(60));
        Levels(p.Get<SOEntity>(Layer::SO), BigDouble(12));
        Levels(p.Get<WIEntity>(Layer::WI), BigDouble(8));
        Levels(p.Get<TGEntity>(Layer::TG), BigDouble(3));

        auto& bd = p.Get<BDEntity>(Layer::BD);
        Levels(bd, BigDouble(6));
        bd.building = 2;

        // Rebuyables 1..4 levelled; one spell with a timer far longer than any run.
        auto& sp = p.Get<SPEntity>(Layer::SP);
        for (int k = 1; k <= 4; ++k) sp.BuyablesLevelList[k] = BigDouble(30);
        sp.BuyablesLevelList[5] = BigDouble(1e12);
        sp.magic = BigDouble::Parse("1E20");

        // Challenge 2 leaves the spellcasters shown, so their effects stay in the chain.
        p.Get<TGEntity>(Layer::TG).EnterChalls(2);

        ctr.SetNumber(BigDouble::Parse("1E800"));
        ctr.ConstantPointGen = BigDouble::Parse("1E790");
    }

    std::filesystem::path dir_;
};

}  // namespace idletree::bench
