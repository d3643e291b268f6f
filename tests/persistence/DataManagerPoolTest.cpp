/*
 * Runs the model pool and its file helper against a real temporary directory and checks what is
 * loaded, written, reported and kept aside, above all when a step fails. The fixture gives every
 * test its own root and captures the log, so a test can compare the bytes on disk, the failures
 * SaveData returns and the lines logged. A restart is played by ResetProcessState, then
 * GamePath::SetRoot, then OnInit on the pool; what the models hold afterwards came from the files.
 * The save hook, the fault injector, the log capture and the pool are shared by the whole process,
 * so TearDown has to put them back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/ProcessState.h"
#include "persistence/DataManagerPool.h"
#include "persistence/DesTool.h"
#include "persistence/GamePath.h"
#include "persistence/GlobalMgr.h"
#include "persistence/PermanentMgr.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "support/TestFiles.h"

using namespace idletree;
using test::Put;
using test::Slurp;
using test::TempDir;
namespace fs = std::filesystem;

namespace {

// A model of our own, to see what the pool does with classes it did not make.
class NoteModel : public DataManagerBase {
public:
    std::string DataKey() const override { return "NoteModel"; }
    void OnInit() override { ++inits; }
    // The note reaches the file as it is, so a test can compare the file with "hello" without
    // decrypting anything.
    void OnSave() override { SaveLocalData(note); }
    void OnRelease() override {}
    // Counts OnInit calls, which shows whether adding the model to the pool initialised it and how
    // often.
    int inits = 0;
    std::string note = "hello";
};

class PoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
        // string of our own.
        std::string pattern = (fs::temp_directory_path() / "idletree-pool-XXXXXX").string();
        dir = ::mkdtemp(pattern.data());
        ResetProcessState();
        ::unsetenv("IDLETREE_SAVE_KEY");
        GamePath::SetRoot(dir);
        // Starting a capture also discards the lines held so far. Tests call it again midway to
        // look only at what the next step logs.
        Log::StartCapture();
    }
    void TearDown() override {
        // A hook or injector may hold references to locals of the test body, which are gone by
        // now, so both are cleared before anything else runs.
        DataManagerBase::SetSaveHook({});
        FileSystem::SetFaultInjector({});
        ResetProcessState();
        Log::StopCapture();
        std::error_code ec;
        // The error_code form does not throw, so a failed clean-up cannot turn into a test
        // failure.
        fs::remove_all(dir, ec);
    }
    // Built from the fixture's own root. A test that moves GamePath elsewhere has to build its
    // paths itself.
    fs::path File(const std::string& key) const { return dir / "LocalFile" / "dataFile" / (key + ".txt"); }
    // Returns the texts of one level in the order they were logged, so a comparison with a whole
    // vector also proves that nothing else was logged at that level.
    static std::vector<std::string> Lines(LogLevel level) {
        std::vector<std::string> out;
        for (const auto& line : Log::Captured()) {
            if (line.level == level) out.push_back(line.text);
        }
        return out;
    }
    fs::path dir;
};

}  // namespace

TEST_F(PoolTest, ModelsExistOnlyAfterOnInitInOrderWithTheirMarks) {
    DataManagerPool& pool = DataManagerPool::Instance();
    // Asking for a model before OnInit gives null; it does not create one on demand.
    EXPECT_EQ(pool.GetModel<GlobalMgr>(), nullptr);
    EXPECT_EQ(pool.GetModel<PermanentMgr>(), nullptr);
    EXPECT_FALSE(pool.IsInitialised());

    pool.OnInit();
    GlobalMgr* global = pool.GetModel<GlobalMgr>();
    PermanentMgr* permanent = pool.GetModel<PermanentMgr>();
    ASSERT_NE(global, nullptr);
    ASSERT_NE(permanent, nullptr);
    // A class that was never added stays null even in an initialised pool.
    EXPECT_EQ(pool.GetModel<NoteModel>(), nullptr);
    EXPECT_TRUE(global->AutoSyn && global->RefreshLocalData);
    EXPECT_TRUE(permanent->AutoSyn && permanent->RefreshLocalData);
    EXPECT_EQ(global->DataKey(), "GlobalMgr");
    EXPECT_EQ(permanent->DataKey(), "PermanentMgr");

    // Registration order is saving order.
    std::vector<std::string> saved;
    DataManagerBase::SetSaveHook([&](const std::string& key) { saved.push_back(key); });
    pool.SaveData();
    EXPECT_EQ(saved, (std::vector<std::string>{"GlobalMgr", "PermanentMgr"}));

    // A second OnInit keeps the models handed out.
    pool.OnInit();
    // Callers keep raw pointers to the models, so a repeated OnInit must not replace the objects
    // behind them.
    EXPECT_EQ(pool.GetModel<GlobalMgr>(), global);

    DataManagerPool::Drop();
    // The pool is fetched anew here because Drop ended the one that the reference above was bound
    // to.
    EXPECT_EQ(DataManagerPool::Instance().GetModel<GlobalMgr>(), nullptr);
}

TEST_F(PoolTest, FirstStartWithNoDataDirectoryThenTheFirstSaveCreatesBothFiles) {
    // Two levels are missing, so the save has to create the parents as well as the data directory.
    const fs::path fresh = dir / "not" / "there";
    GamePath::SetRoot(fresh);
    DataManagerPool::Instance().OnInit();
    EXPECT_EQ(Lines(LogLevel::Error), std::vector<std::string>{});
    EXPECT_TRUE(DataManagerPool::Instance().SaveData().empty());
    EXPECT_TRUE(fs::is_regular_file(fresh / "LocalFile/dataFile/GlobalMgr.txt"));
    EXPECT_TRUE(fs::is_regular_file(fresh / "LocalFile/dataFile/PermanentMgr.txt"));
}

TEST_F(PoolTest, AThrowingSaveIsLoggedAndTheOtherModelStillSaves) {
    DataManagerPool::Instance().OnInit();
    // The hook runs inside the model's save, so throwing from it stands for any exception a model
    // may raise there.
    DataManagerBase::SetSaveHook([](const std::string& key) {
        if (key == "GlobalMgr") throw std::runtime_error("disk on fire");
    });
    const auto failures = DataManagerPool::Instance().SaveData();
    // No file at all shows that the hook is called before anything is written.
    EXPECT_FALSE(fs::exists(File("GlobalMgr")));
    EXPECT_TRUE(fs::is_regular_file(File("PermanentMgr")));
    EXPECT_EQ(Lines(LogLevel::Error), std::vector<std::string>{"保存数据[GlobalMgr]时发生异常=disk on fire"});
    // The caller learns which record failed and why; the other one is not named.
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].dataKey, "GlobalMgr");
    EXPECT_EQ(failures[0].reason, "disk on fire");
}

TEST_F(PoolTest, AFailedWriteLosesThatSaveOnlyAndKeepsTheOldFile) {
    DataManagerPool& pool = DataManagerPool::Instance();
    pool.OnInit();
    pool.SaveData();
    const std::string before = Slurp(File("GlobalMgr"));
    const std::string permanentBefore = Slurp(File("PermanentMgr"));
    // Both records change, so a save that got through would give different bytes from the copies
    // taken above.
    pool.GetModel<GlobalMgr>()->SetLevel(42);
    pool.GetModel<PermanentMgr>()->SetQiandaoDayIndex(5);

    // Each pass breaks one step of replacing the file. The record stays unsaved after a pass, so
    // the next pass has the same change to write.
    for (const auto op : {FileSystem::Op::CreateTemp, FileSystem::Op::Write, FileSystem::Op::Fsync,
                          FileSystem::Op::Rename}) {
        SCOPED_TRACE(FileSystem::OpName(op));
        Log::StartCapture();
        {
            // The path is matched by its final name, so only GlobalMgr fails and PermanentMgr
            // shows that the pool carries on.
            ScopedFaultInjector fault([&](FileSystem::Op o, const fs::path& p) {
                return o == op && p.filename() == "GlobalMgr.txt";
            });
            const auto failures = pool.SaveData();
            // A write that failed is reported with the reason the log gives.
            ASSERT_EQ(failures.size(), 1u);
            EXPECT_EQ(failures[0].dataKey, "GlobalMgr");
            EXPECT_EQ(Lines(LogLevel::Error), std::vector<std::string>{"存储本地文件发生异常：" + failures[0].reason});
        }
        EXPECT_EQ(Slurp(File("GlobalMgr")), before);
        const auto errors = Lines(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        EXPECT_EQ(errors[0].rfind("存储本地文件发生异常：", 0), 0u) << errors[0];
        EXPECT_NE(Slurp(File("PermanentMgr")), permanentBefore);
    }

    // The next save goes through, and a new start reads it.
    EXPECT_TRUE(pool.SaveData().empty());
    ResetProcessState();
    GamePath::SetRoot(dir);
    DataManagerPool::Instance().OnInit();
    EXPECT_EQ(DataManagerPool::Instance().GetModel<GlobalMgr>()->Level(), 42);
    EXPECT_EQ(DataManagerPool::Instance().GetModel<PermanentMgr>()->QiandaoDayIndex(), 5);
}

// Saving an unchanged record reuses its last encryption; the file must still be written every
// time, and always under the key in force.
TEST_F(PoolTest, AnUnchangedRecordIsWrittenAgainUnderTheKeyInForce) {
    DataManagerPool& pool = DataManagerPool::Instance();
    pool.OnInit();
    pool.SaveData();
    const std::string first = Slurp(File("PermanentMgr"));
    const auto plain = DesTool::DecryptString(first, DesTool::DefaultKey);
    ASSERT_TRUE(plain) << plain.error;

    // With the file gone, a save that skipped the unchanged record would leave nothing to read.
    fs::remove(File("PermanentMgr"));
    pool.SaveData();
    // The same text under the same key and IV encrypts to the same bytes, so the files can be
    // compared directly.
    EXPECT_EQ(Slurp(File("PermanentMgr")), first);

    ::setenv("IDLETREE_SAVE_KEY", "otherkey", 1);
    pool.SaveData();
    const std::string other = Slurp(File("PermanentMgr"));
    EXPECT_NE(other, first);
    const auto otherPlain = DesTool::DecryptString(other, "otherkey");
    ASSERT_TRUE(otherPlain) << otherPlain.error;
    // Only the encryption changed with the key; the record inside is the same.
    EXPECT_EQ(*otherPlain.text, *plain.text);

    ::setenv("IDLETREE_SAVE_KEY", "short", 1);
    Log::StartCapture();
    // The key "short" has 5 bytes where 8 are needed, so neither model can be encrypted. Reusing
    // the result of the previous key here would hide the bad setting.
    const auto failures = pool.SaveData();
    EXPECT_EQ(Lines(LogLevel::Error).size(), 2u);
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0].dataKey, "GlobalMgr");
    EXPECT_EQ(failures[1].dataKey, "PermanentMgr");
    // Encryption fails before the file is replaced, so the text stored under the previous key
    // survives.
    EXPECT_EQ(Slurp(File("PermanentMgr")), other);

    ::unsetenv("IDLETREE_SAVE_KEY");
    pool.SaveData();
    // Back under the first key the bytes match the first save again, so the text cached for
    // "otherkey" was not reused.
    EXPECT_EQ(Slurp(File("PermanentMgr")), first);
}

// Saves after the first skip preparing the directory; one taken away meanwhile is made again.
TEST_F(PoolTest, ADataDirectoryRemovedOrReplacedWhileRunningIsMadeAgainByTheNextSave) {
    const fs::path dataDir = dir / "LocalFile" / "dataFile";
    DataManagerPool& pool = DataManagerPool::Instance();
    pool.OnInit();
    pool.SaveData();
    ASSERT_TRUE(fs::is_regular_file(File("GlobalMgr")));

    fs::remove_all(dataDir);
    pool.GetModel<GlobalMgr>()->SetLevel(7);
    pool.SaveData();
    EXPECT_EQ(Lines(LogLevel::Error), std::vector<std::string>{});
    EXPECT_TRUE(fs::is_regular_file(File("PermanentMgr")));

    fs::remove_all(dataDir);
    // A plain file now has the directory's name, so creating the directory fails until that file
    // is moved away.
    std::ofstream(dataDir) << "in the way";
    pool.GetModel<GlobalMgr>()->SetLevel(8);
    pool.SaveData();
    EXPECT_TRUE(fs::is_regular_file(File("PermanentMgr")));
    int kept = 0;
    for (const auto& e : fs::directory_iterator(dir / "LocalFile")) {
        // The comparison adds 1 only for a copy with the right content. Two models are saved, yet
        // the total must be 1: the first save moves the file aside and the second finds a
        // directory.
        if (e.path().filename().string().rfind("dataFile.corrupt-", 0) == 0) kept += Slurp(e.path()) == "in the way";
    }
    EXPECT_EQ(kept, 1);

    ResetProcessState();
    GamePath::SetRoot(dir);
    DataManagerPool::Instance().OnInit();
    EXPECT_EQ(DataManagerPool::Instance().GetModel<GlobalMgr>()->Level(), 8);
}

TEST_F(PoolTest, HelperReadsAndWritesTheModelsFileAndLogsAsItGoes) {
    const std::string path = GamePath::Instance().MineGameDataPath() + "NoteModel.txt";
    EXPECT_EQ(DataManagerHelper::FilePath("NoteModel", true), path);
    // The second argument makes no difference to the path.
    EXPECT_EQ(DataManagerHelper::FilePath("NoteModel", false), path);

    // A missing file reads as an empty string and is logged as information, with nothing between
    // the last brackets.
    EXPECT_EQ(DataManagerHelper::ReadData("NoteModel", true), "");
    EXPECT_EQ(Lines(LogLevel::Info), std::vector<std::string>{"Login:读取本地数据文件=savePath:[" + path + "]  str[]"});

    EXPECT_TRUE(DataManagerHelper::SaveData("NoteModel", "ABCDEF", true));
    Log::StartCapture();
    EXPECT_EQ(DataManagerHelper::ReadData("NoteModel", true), "ABCDEF");
    EXPECT_EQ(Lines(LogLevel::Info),
              std::vector<std::string>{"Login:读取本地数据文件=savePath:[" + path + "]  str[ABCDEF]"});

    Log::StartCapture();
    {
        // A failed read returns the same empty string as a missing file; the error line is what
        // tells the two apart.
        ScopedFaultInjector fault([](FileSystem::Op o, const fs::path&) { return o == FileSystem::Op::Read; });
        EXPECT_EQ(DataManagerHelper::ReadData("NoteModel", true), "");
    }
    const auto errors = Lines(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("读取本地文件发生异常", 0), 0u) << errors[0];
    // A file that could not be read is not written over: the next save keeps it aside first.
    EXPECT_TRUE(DataManagerHelper::SaveData("NoteModel", "other", true));
    EXPECT_EQ(Slurp(path), "other");
    int kept = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path())) {
        // Only copies set aside are counted; the live NoteModel.txt in the same directory is
        // skipped.
        if (entry.path().filename().string().rfind("NoteModel.txt.corrupt-", 0) != 0) continue;
        EXPECT_EQ(Slurp(entry.path().string()), "ABCDEF");
        ++kept;
    }
    EXPECT_EQ(kept, 1);
}

TEST_F(PoolTest, AddedModelsAreLoadedOnceAndSavedUnlessRefreshIsOff) {
    DataManagerPool& pool = DataManagerPool::Instance();
    auto model = std::make_unique<NoteModel>();
    // The pool takes ownership in the next call, so this raw pointer is the only way left to
    // recognise the object.
    NoteModel* raw = model.get();
    pool.AddModel(std::move(model));
    EXPECT_EQ(pool.GetModel<NoteModel>(), raw);
    EXPECT_EQ(raw->inits, 1);
    // A second model of the same class does not displace the first, so pointers already handed out
    // still lead to the model in use.
    pool.AddModel(std::make_unique<NoteModel>());
    EXPECT_EQ(pool.GetModel<NoteModel>(), raw);

    // With the mark off, OnSave still runs but no file is written.
    raw->RefreshLocalData = false;
    EXPECT_TRUE(pool.SaveData().empty()) << "writing nothing on purpose is no failure";
    EXPECT_FALSE(fs::exists(File("NoteModel")));
    raw->RefreshLocalData = true;
    pool.SaveData();
    EXPECT_EQ(Slurp(File("NoteModel")), "hello");
}

TEST_F(PoolTest, APlainFileWhereTheDataDirectoryShouldBeIsKeptAndTheGameRuns) {
    const fs::path dataDir = dir / "LocalFile" / "dataFile";
    // Put also makes the parent directories. The stream below needs LocalFile to exist, since an
    // ofstream creates no directories.
    Put(dir / "LocalFile" / "Log" / "x", "");  // the root exists
    std::ofstream(dataDir) << "not a directory";

    GamePath::SetRoot(dir);
    DataManagerPool::Instance().OnInit();
    ASSERT_NE(DataManagerPool::Instance().GetModel<GlobalMgr>(), nullptr);
    DataManagerPool::Instance().GetModel<GlobalMgr>()->SetLevel(3);
    DataManagerPool::Instance().SaveData();

    EXPECT_TRUE(fs::is_regular_file(dataDir / "GlobalMgr.txt"));
    EXPECT_TRUE(fs::is_regular_file(dataDir / "PermanentMgr.txt"));
    bool kept = false;
    for (const auto& e : fs::directory_iterator(dir / "LocalFile")) {
        if (e.path().filename().string().rfind("dataFile.corrupt-", 0) == 0) kept = Slurp(e.path()) == "not a directory";
    }
    EXPECT_TRUE(kept);
    bool logged = false;
    // The start or the save must have logged an error naming the directory, so that the move does
    // not happen silently.
    for (const auto& line : Lines(LogLevel::Error)) logged = logged || line.find("dataFile") != std::string::npos;
    EXPECT_TRUE(logged);

    ResetProcessState();
    GamePath::SetRoot(dir);
    DataManagerPool::Instance().OnInit();
    // Reading the level back proves that the new directory is used for loading too, not only for
    // writing.
    EXPECT_EQ(DataManagerPool::Instance().GetModel<GlobalMgr>()->Level(), 3);
}
