// A disk that fails while the game saves: full, cut short, refusing to sync or to rename. The
// files already on disk stay byte for byte, each failing save says so once (not once a frame),
// the game plays on, and the first save after the fault is gone goes through.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/GameApp.h"
#include "core/GlobalCtr.h"
#include "core/ProcessState.h"
#include "persistence/DataManagerPool.h"
#include "persistence/GamePath.h"
#include "persistence/GlobalMgr.h"
#include "persistence/PermanentMgr.h"
#include "platform/Clock.h"
#include "platform/Engine.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/SessionLock.h"
#include "support/TestFiles.h"

using namespace idletree;
using test::Slurp;
using test::TempDir;
namespace fs = std::filesystem;
using Op = FileSystem::Op;

namespace {

constexpr const char* kKeys[] = {"GlobalMgr", "PermanentMgr"};

class DiskFaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::unsetenv("IDLETREE_SAVE_KEY");
        Log::RemoveFileSink();
        Clock::UseFake(DateTime(2026, 12, 22, 12, 0, 0));
    }
    void TearDown() override {
        DataManagerBase::SetSaveHook({});
        FileSystem::SetFaultInjector({});
        ResetProcessState();
        Log::StopCapture();
        Log::RemoveFileSink();
        Clock::UseReal();
    }

    // The real start-up chain and main loop, as the game runs.
    void Boot() {
        ResetProcessState();
        GameApp::Start(dir.path);
        std::string stuck;
        ASSERT_TRUE(GameApp::RunUntilMainScreen(1000, 0.02, &stuck)) << "stuck in " << stuck;
        DataManagerBase::SetSaveHook([this](const std::string& key) { ++saves[key]; });
    }
    void Play(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / 0.02 + 0.5); ++i) Engine::Frame(0.02);
    }

    static PermanentMgr& Permanent() { return *DataManagerPool::Instance().GetModel<PermanentMgr>(); }
    fs::path File(const std::string& key) const { return dir.path / "LocalFile" / "dataFile" / (key + ".txt"); }

    // Every file of the data directory with its bytes.
    std::map<std::string, std::string> Snapshot() const {
        std::map<std::string, std::string> out;
        for (const auto& e : fs::directory_iterator(dir.path / "LocalFile" / "dataFile")) {
            out[e.path().filename().string()] = Slurp(e.path());
        }
        return out;
    }

    static std::vector<std::string> Errors() {
        std::vector<std::string> out;
        for (const auto& line : Log::Captured()) {
            if (line.level == LogLevel::Error) out.push_back(line.text);
        }
        return out;
    }
    static std::string Joined(const std::vector<std::string>& lines) {
        std::string out;
        for (const auto& l : lines) out += l + "\n";
        return out;
    }

    TempDir dir{"diskfault"};
    std::map<std::string, int> saves;  // OnSave calls per model
};

}  // namespace

TEST_F(DiskFaultTest, EachStepOfASaveFailingKeepsTheFilesAndIsLoggedOncePerSave) {
    struct Case {
        Op op;
        const char* reasonPart;
        bool newContentInPlace;  // the step comes after the rename: the save is there, the error says so
    };
    const Case cases[] = {
        {Op::CreateTemp, "create a temporary file", false},
        {Op::Write, "cannot write", false},  // part of the bytes reach the temporary file, as on a full disk
        {Op::Fsync, "cannot sync", false},
        {Op::Backup, "keep a backup", false},
        {Op::Rename, "cannot replace", false},
        {Op::SyncDirectory, "in place", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(FileSystem::OpName(c.op));
        fs::remove_all(dir.path / "LocalFile");
        Boot();
        Play(12);  // two autosaves: both files and their backups exist
        ASSERT_TRUE(fs::exists(fs::path(File("GlobalMgr").string() + ".bak")));
        Permanent().SetQiandaoDayIndex(4);
        const auto before = Snapshot();

        Log::StartCapture();
        saves.clear();
        {
            ScopedFaultInjector fault([&](Op op, const fs::path&) { return op == c.op; });
            Play(16);  // three autosaves, 800 frames
        }
        const std::vector<std::string> errors = Errors();
        // One line per model and failing save, naming the file and the cause.
        // 800 frames hold three autosaves (the phase of the autosave clock may vary by one).
        ASSERT_GE(saves["GlobalMgr"], 3);
        ASSERT_EQ(saves["PermanentMgr"], saves["GlobalMgr"]);
        ASSERT_EQ(errors.size(), 2u * static_cast<std::size_t>(saves["GlobalMgr"])) << Joined(errors);
        for (std::size_t i = 0; i < errors.size(); ++i) {
            const std::string& e = errors[i];
            EXPECT_EQ(e.rfind("存储本地文件发生异常：", 0), 0u) << e;
            EXPECT_NE(e.find(File(kKeys[i % 2]).string()), std::string::npos) << e;
            EXPECT_NE(e.find(c.reasonPart), std::string::npos) << e;
        }
        if (!c.newContentInPlace) {
            EXPECT_EQ(Snapshot(), before) << "a failed save changed the files";
        }
        // No temporary file is left behind either way.
        for (const auto& [name, bytes] : Snapshot()) EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;

        // The game played on; once the disk is back the next autosave writes it all.
        Log::StartCapture();
        Permanent().SetQiandaoDayIndex(9);
        Play(6);
        EXPECT_TRUE(Errors().empty()) << Joined(Errors());
        const auto after = Snapshot();
        for (const char* key : kKeys) {
            const std::string name = std::string(key) + ".txt";
            EXPECT_NE(after.at(name), before.at(name));
            // The backup is the file as it was before this save: the old one, or the one that
            // made it to disk while the directory could not be synced.
            if (!c.newContentInPlace) {
                EXPECT_EQ(after.at(name + ".bak"), before.at(name));
            }
        }
        ResetProcessState();
        GamePath::SetRoot(dir.path);
        DataManagerPool::Instance().OnInit();
        EXPECT_EQ(Permanent().QiandaoDayIndex(), 9);
    }
}

// Not injected: the kernel itself refuses to grow a file past the limit, so the write is cut
// short and then fails, as on a disk that fills up.
TEST_F(DiskFaultTest, AFileSizeLimitFailsTheWriteHalfWayAndLosesNothing) {
    ResetProcessState();
    GamePath::SetRoot(dir.path);
    DataManagerPool& pool = DataManagerPool::Instance();
    pool.OnInit();
    pool.GetModel<GlobalMgr>()->SetLevel(7);
    pool.SaveData();
    pool.SaveData();
    const auto before = Snapshot();
    pool.GetModel<GlobalMgr>()->SetLevel(8);
    pool.GetModel<PermanentMgr>()->SetQiandaoDayIndex(3);

    Log::StartCapture();
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 512;  // both stored texts are longer
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    pool.SaveData();
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &old), 0);
    ::signal(SIGXFSZ, oldHandler);

    const auto errors = Errors();
    ASSERT_EQ(errors.size(), 2u) << Joined(errors);
    EXPECT_NE(errors[0].find("File too large"), std::string::npos) << errors[0];
    EXPECT_EQ(Snapshot(), before);

    pool.SaveData();
    ResetProcessState();
    GamePath::SetRoot(dir.path);
    DataManagerPool::Instance().OnInit();
    EXPECT_EQ(DataManagerPool::Instance().GetModel<GlobalMgr>()->Level(), 8);
    EXPECT_EQ(DataManagerPool::Instance().GetModel<PermanentMgr>()->QiandaoDayIndex(), 3);
}

// A process killed in the middle of a save leaves its temporary files; the next start clears
// them, but never those of a process still writing.
TEST_F(DiskFaultTest, TheNextStartClearsTemporaryFilesOfAKilledSave) {
    ResetProcessState();
    GamePath::SetRoot(dir.path);
    DataManagerPool::Instance().OnInit();
    DataManagerPool::Instance().SaveData();
    const fs::path data = dir.path / "LocalFile" / "dataFile";
    // pid 1 is always running; a pid above the kernel's limit never is.
    const std::vector<std::string> dead = {".GlobalMgr.txt.tmp-99999999-0", ".GlobalMgr.txt.bak.tmp-99999999-3",
                                           ".PermanentMgr.txt.tmp-99999999-1"};
    const std::vector<std::string> kept = {".GlobalMgr.txt.tmp-1-0", ".GlobalMgr.txt.tmp-x-0", ".Other.txt.tmp-99999999-0"};
    for (const auto& name : dead) test::Put(data / name, "half");
    for (const auto& name : kept) test::Put(data / name, "half");

    ResetProcessState();
    GamePath::SetRoot(dir.path);
    DataManagerPool::Instance().OnInit();
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(data)) names.insert(e.path().filename().string());
    for (const auto& name : dead) EXPECT_EQ(names.count(name), 0u) << name;
    for (const auto& name : kept) EXPECT_EQ(names.count(name), 1u) << name;
    EXPECT_EQ(names.count("GlobalMgr.txt"), 1u);

    // A game that holds the directory's session lock knows that nobody else writes there: a
    // leftover is stale whatever process now has the pid in its name.
    ASSERT_EQ(SessionLock::Acquire(dir.path), "");
    ResetProcessState();
    GamePath::SetRoot(dir.path);
    DataManagerPool::Instance().OnInit();
    EXPECT_FALSE(fs::exists(data / ".GlobalMgr.txt.tmp-1-0"));
    EXPECT_TRUE(fs::exists(data / ".GlobalMgr.txt.tmp-x-0")) << "not a name of ours";
    EXPECT_TRUE(fs::exists(data / ".Other.txt.tmp-99999999-0")) << "not a file of ours";
}
