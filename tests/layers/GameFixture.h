#pragma once
// A fresh game in a temporary data directory: both records loaded from (absent) files, the
// controller created and the ten layers initialised, as the start-up chain leaves them.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "core/GlobalCtr.h"
#include "core/PlayerEntity.h"
#include "core/ProcessState.h"
#include "persistence/DataManagerPool.h"
#include "persistence/GamePath.h"
#include "persistence/GlobalMgr.h"
#include "persistence/PermanentCtr.h"
#include "persistence/PermanentMgr.h"
#include "platform/Clock.h"
#include "platform/DateTime.h"

namespace idletree {

class GameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        dir_ = std::filesystem::temp_directory_path() / ("idletree-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(dir_);
        Clock::UseFake(DateTime(2026, 12, 22, 12, 0, 0));
        Start();
    }

    void TearDown() override {
        ResetProcessState();
        Clock::UseReal();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // Loads both records from the data directory and builds the layers, as a new process would.
    void Start() {
        ResetProcessState();
        GamePath::SetRoot(dir_);
        DataManagerPool::Instance().OnInit();
        GlobalCtr::I().Player = std::make_unique<PlayerEntity>();
        GlobalCtr::I().Player->OnInit();
    }

    // Saves both records, drops every process-wide state and starts again from the files.
    void SaveAndReload() {
        DataManagerPool::Instance().SaveData();
        Start();
    }

    PlayerEntity& Player() { return *GlobalCtr::I().Player; }
    GlobalMgr& Record() { return *GlobalCtr::I().globalMgr; }
    PermanentMgr& Permanent() { return *DataManagerPool::Instance().GetModel<PermanentMgr>(); }
    template <class T>
    T& L(Layer layer) { return Player().Get<T>(layer); }

    const std::filesystem::path& DataDir() const { return dir_; }
    std::filesystem::path SaveFile(const std::string& key) const { return std::filesystem::path(GamePath::Instance().MineGameDataPath()) / (key + ".txt"); }

private:
    std::filesystem::path dir_;
};

}  // namespace idletree
