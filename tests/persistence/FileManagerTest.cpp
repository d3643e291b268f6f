/*
 * Runs the file layer against a real temporary directory: the directory layout, saving with a
 * backup, and what happens to a file that could not be read. Each fixture test points GamePath at
 * its own root, then drives FileManager and checks the bytes on disk with Slurp rather than
 * trusting its status alone. Put writes behind FileManager's back, and fault injectors make chosen
 * operations fail. The root must be set before the path singleton is first asked for, and the
 * singletons are dropped after every fixture test because they would otherwise carry paths and
 * held files into the next one.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "persistence/FileManager.h"
#include "persistence/GamePath.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/SettingsStore.h"
#include "support/TestFiles.h"

using namespace idletree;
using test::Put;
using test::Slurp;
using test::TempDir;
namespace fs = std::filesystem;

namespace {

// Asking rfind to search no later than position 0 makes it a starts-with test. The scan does not
// descend into subdirectories and throws if dir is missing.
std::vector<fs::path> WithPrefix(const fs::path& dir, const std::string& prefix) {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(dir)) {
        if (e.path().filename().string().rfind(prefix, 0) == 0) found.push_back(e.path());
    }
    return found;
}

// Sees only lines logged since capture began in SetUp; the same text at another level does not
// count.
bool LoggedErrorContaining(const std::string& part) {
    for (const auto& line : Log::Captured()) {
        if (line.level == LogLevel::Error && line.text.find(part) != std::string::npos) return true;
    }
    return false;
}

// A data directory of its own for every test, and no process-wide state carried over.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Capture starts first, so errors logged while the paths are being set up later in the
        // test are seen.
        Log::StartCapture();
        GamePath::SetRoot(tmp.path);
        FileManager::Drop();
    }
    void TearDown() override {
        // The injector is cleared before anything is dropped, so no injected fault is active
        // during the rest of the teardown.
        FileSystem::SetFaultInjector({});
        GamePath::Drop();
        FileManager::Drop();
        SettingsStore::Drop();
        Log::StopCapture();
    }
    // Plain joining works because the directory path ends in a slash. The call also brings
    // GamePath into being, so a test that wants an obstacle in the way must place it first.
    std::string SavePath() const { return GamePath::Instance().MineGameDataPath() + "GlobalMgr.txt"; }
    // As a member it is built before SetUp and destroyed after TearDown, so the directory outlives
    // everything that uses it.
    TempDir tmp;
};

}  // namespace

TEST_F(FilesTest, GamePathCreatesTheLayoutUnderLocalFile) {
    const GamePath& p = GamePath::Instance();
    const std::string root = tmp.path.string() + "/LocalFile/";
    EXPECT_EQ(p.RootPath(), root);
    EXPECT_EQ(p.MineGameDataPath(), root + "dataFile/");
    EXPECT_EQ(p.MineGameDataBasePath(), p.MineGameDataPath());
    EXPECT_EQ(p.LogPath(), root + "Log/");
    EXPECT_EQ(p.UserDataPath(), root + "UserData/");
    EXPECT_EQ(p.AssetsDataPath(), root + "AssetsData/");
    EXPECT_EQ(p.PatchMainfestPath(), root + "AssetsData/dataFile/");
    EXPECT_EQ(p.PatchAseetsPath(), root + "AssetsData/dataFile/Data/");
    // The strings alone prove nothing about the disk, so each directory must also have been made.
    for (const std::string& dir : {p.RootPath(), p.MineGameDataPath(), p.LogPath(), p.UserDataPath(),
                                   p.AssetsDataPath(), p.PatchMainfestPath(), p.PatchAseetsPath()}) {
        EXPECT_TRUE(fs::is_directory(dir)) << dir;
    }
    EXPECT_TRUE(p.InitErrors().empty());
    EXPECT_EQ(&p, &GamePath::Instance());

    // The settings store lives in the same data directory.
    EXPECT_EQ(SettingsStore::Instance().FilePath(), tmp.path / "settings.json");
}

TEST_F(FilesTest, PlainFileWhereTheDataDirectoryShouldBeIsALoggedError) {
    Put(tmp.path / "blocked", "not a directory");
    // Replaces the root given in SetUp; this has to come before Instance() on the next line. With
    // a plain file as root, no directory can be created below it.
    GamePath::SetRoot(tmp.path / "blocked");
    const GamePath& p = GamePath::Instance();
    EXPECT_FALSE(p.InitErrors().empty());
    EXPECT_TRUE(LoggedErrorContaining("is a file, not a directory"));
    // The obstacle is reported but neither deleted nor overwritten.
    EXPECT_EQ(Slurp(tmp.path / "blocked"), "not a directory");

    // A save there fails cleanly too.
    const FsStatus s = FileManager::Instance().SaveFile(p.MineGameDataPath() + "GlobalMgr.txt", "AB");
    EXPECT_FALSE(s);
    EXPECT_FALSE(s.error.empty());
}

TEST_F(FilesTest, PlainFileWhereTheSaveDirectoryShouldBeIsKeptAsideOnSave) {
    const std::string dataDir = tmp.path.string() + "/LocalFile/dataFile";
    // Only the parent is made, so the plain file can take the exact name the save directory needs.
    fs::create_directories(tmp.path / "LocalFile");
    Put(dataDir, "someone's file");

    const GamePath& p = GamePath::Instance();
    EXPECT_EQ(p.InitErrors().size(), 1u);  // the data directory only; the others were made
    EXPECT_TRUE(fs::is_directory(p.PatchAseetsPath()));
    // Missing, not Failed: a read that fails would hold the path, and the save below would then be
    // refused.
    EXPECT_EQ(FileManager::Instance().ReadFileText(SavePath()).status, ReadStatus::Missing);

    ASSERT_TRUE(FileManager::Instance().SaveFile(SavePath(), "CAFE"));
    EXPECT_EQ(Slurp(SavePath()), "CAFE");
    // The file in the way is renamed beside its old place, which frees the name dataFile for a
    // real directory.
    const auto kept = WithPrefix(tmp.path / "LocalFile", "dataFile.corrupt-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(Slurp(kept[0]), "someone's file");
    EXPECT_TRUE(LoggedErrorContaining("kept as"));
}

TEST(FileManagerPaths, DirectoryPartSplitsAtTheLastSlashElseBackslash) {
    // A slash wins even when a backslash comes later: "a/b\GlobalMgr.txt" is cut at the slash and
    // gives "a", not "a/b". With no separator, or only a leading slash, the directory part is
    // empty.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/a/b/GlobalMgr.txt", "/a/b"},
        {"a\\b\\GlobalMgr.txt", "a\\b"},
        {"a\\b/GlobalMgr.txt", "a\\b"},
        {"a/b\\GlobalMgr.txt", "a"},
        {"GlobalMgr.txt", ""},
        {"/GlobalMgr.txt", ""},
    };
    for (const auto& [path, dir] : cases) EXPECT_EQ(FileManager::DirectoryPart(path), dir) << path;
}

TEST_F(FilesTest, SaveAndReadTextKeepingTheBackup) {
    FileManager& files = FileManager::Instance();
    EXPECT_FALSE(files.IsFileExists(SavePath()));
    TextRead none = files.ReadFileText(SavePath());
    EXPECT_EQ(none.status, ReadStatus::Missing);
    EXPECT_TRUE(none.text.empty());

    ASSERT_TRUE(files.SaveFile(SavePath(), "0011"));
    // The second save pushes "0011" into the backup, which is what ReadBackup returns further
    // down.
    ASSERT_TRUE(files.SaveFile(SavePath(), "2233"));
    EXPECT_TRUE(files.IsFileExists(SavePath()));
    EXPECT_FALSE(files.IsFileExists(GamePath::Instance().MineGameDataPath()));  // a directory is no file

    TextRead now = files.ReadFileText(SavePath());
    ASSERT_TRUE(now.ok()) << now.error;
    EXPECT_EQ(now.text, "2233");
    TextRead bak = files.ReadBackup(SavePath());
    ASSERT_TRUE(bak.ok()) << bak.error;
    EXPECT_EQ(bak.text, "0011");
    EXPECT_EQ(FileManager::BackupPath(SavePath()), SavePath() + ".bak");

    // The byte-order mark must be dropped on reading. The literal is split in two because a hex
    // escape takes every hex digit that follows, so "\xBF4455" would be read as one oversized
    // character.
    Put(SavePath(), "\xEF\xBB\xBF" "4455");
    EXPECT_EQ(files.ReadFileText(SavePath()).text, "4455");

    ASSERT_TRUE(files.DelFile(SavePath()));
    EXPECT_FALSE(files.IsFileExists(SavePath()));
    EXPECT_TRUE(files.DelFile(SavePath()));  // nothing to delete is fine
}

TEST_F(FilesTest, FileThatCouldNotBeReadIsNotOverwrittenUntilMovedAside) {
    FileManager& files = FileManager::Instance();
    ASSERT_TRUE(files.SaveFile(SavePath(), "precious"));
    {
        // Returning true makes the operation fail; limiting it to Read leaves the file itself
        // intact.
        ScopedFaultInjector fail([](FileSystem::Op op, const fs::path&) { return op == FileSystem::Op::Read; });
        TextRead r = files.ReadFileText(SavePath());
        EXPECT_EQ(r.status, ReadStatus::Failed);
        EXPECT_NE(r.error.find("GlobalMgr.txt"), std::string::npos) << r.error;
    }
    // The hold outlives the fault: reading works again here, yet the path stays protected.
    EXPECT_TRUE(files.IsHeld(SavePath()));

    // A failed move keeps it protected, at the save too; a successful one frees the name.
    {
        ScopedFaultInjector fail([](FileSystem::Op op, const fs::path&) { return op == FileSystem::Op::Move; });
        EXPECT_FALSE(files.MoveAside(SavePath()));
        // The save is refused because moving is still impossible, and writing would destroy the
        // only copy of "precious".
        const FsStatus refused = files.SaveFile(SavePath(), "defaults");
        EXPECT_FALSE(refused);
        EXPECT_NE(refused.error.find("could not be read"), std::string::npos) << refused.error;
        EXPECT_EQ(Slurp(SavePath()), "precious");
    }
    auto aside = files.MoveAside(SavePath());
    ASSERT_TRUE(aside) << aside.error;
    // The result carries the new path, so a caller can tell where the old content went.
    EXPECT_NE(aside.value->find("GlobalMgr.txt.corrupt-"), std::string::npos) << *aside.value;
    EXPECT_EQ(Slurp(*aside.value), "precious");
    EXPECT_TRUE(files.SaveFile(SavePath(), "defaults"));
    EXPECT_EQ(Slurp(SavePath()), "defaults");
    // The later save must not touch the copy set aside.
    EXPECT_EQ(Slurp(*aside.value), "precious");
}

// Once the fault has gone (a directory writable again), the next save sets the file aside and
// saving resumes, instead of refusing for the rest of the session.
TEST_F(FilesTest, HeldFileIsSetAsideAtTheNextSaveThatCan) {
    FileManager& files = FileManager::Instance();
    ASSERT_TRUE(files.SaveFile(SavePath(), "precious"));
    {
        // Failing both operations holds the file and also keeps the save from moving it out of the
        // way.
        ScopedFaultInjector fail([](FileSystem::Op op, const fs::path&) {
            return op == FileSystem::Op::Read || op == FileSystem::Op::Move;
        });
        EXPECT_EQ(files.ReadFileText(SavePath()).status, ReadStatus::Failed);
        EXPECT_FALSE(files.MoveAside(SavePath()));
        EXPECT_FALSE(files.SaveFile(SavePath(), "session"));
    }
    // No explicit MoveAside is needed here: this save moves the old file itself, then writes, and
    // the hold ends.
    EXPECT_TRUE(files.SaveFile(SavePath(), "session"));
    EXPECT_EQ(Slurp(SavePath()), "session");
    EXPECT_FALSE(files.IsHeld(SavePath()));
    int kept = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(SavePath()).parent_path())) {
        if (entry.path().filename().string().rfind("GlobalMgr.txt.corrupt-", 0) == 0) {
            EXPECT_EQ(Slurp(entry.path().string()), "precious");
            ++kept;
        }
    }
    // Exactly one copy: the failed attempts left nothing behind under that name.
    EXPECT_EQ(kept, 1);
}

TEST_F(FilesTest, CallerCanHoldAFileItCouldNotUnderstand) {
    FileManager& files = FileManager::Instance();
    ASSERT_TRUE(files.SaveFile(SavePath(), "foreign"));
    // No MoveAside has been tried here, and the save is refused outright, unlike in the test
    // above, where a failed move came first.
    files.HoldFile(SavePath());
    EXPECT_FALSE(files.SaveFile(SavePath(), "new"));
    EXPECT_EQ(Slurp(SavePath()), "foreign");
}

TEST_F(FilesTest, FailedSaveLeavesTheFileAndItsBackup) {
    FileManager& files = FileManager::Instance();
    ASSERT_TRUE(files.SaveFile(SavePath(), "one"));
    ASSERT_TRUE(files.SaveFile(SavePath(), "two"));
    // Failing at the sync shows that neither the file nor its backup is replaced before the new
    // content has been synced: they stay "two" and "one".
    ScopedFaultInjector fail([](FileSystem::Op op, const fs::path&) { return op == FileSystem::Op::Fsync; });
    EXPECT_FALSE(files.SaveFile(SavePath(), "three"));
    EXPECT_EQ(Slurp(SavePath()), "two");
    EXPECT_EQ(Slurp(SavePath() + ".bak"), "one");
}

// The autosave offers the same text again and again: it is written until the file and its
// backup both hold it, then left alone while they do.
TEST_F(FilesTest, SameContentIsWrittenUntilFileAndBackupHoldItThenLeftAlone) {
    FileManager& files = FileManager::Instance();
    int writes = 0;
    ScopedFaultInjector count([&writes](FileSystem::Op op, const fs::path&) {
        writes += op == FileSystem::Op::CreateTemp ? 1 : 0;
        return false;
    });
    const std::string bak = SavePath() + ".bak";
    // Gives the writes caused by this one call: 1 for a real save, 0 when it was skipped. A
    // skipped save still reports success.
    auto save = [&](const char* text) {
        const int before = writes;
        EXPECT_TRUE(files.SaveFile(SavePath(), text)) << text;
        return writes - before;
    };

    EXPECT_EQ(save("one"), 1);
    EXPECT_EQ(save("two"), 1);
    EXPECT_EQ(save("two"), 1);  // the backup still held "one"
    EXPECT_EQ(Slurp(bak), "two");
    EXPECT_EQ(save("two"), 0);
    EXPECT_EQ(save("two"), 0);
    EXPECT_EQ(Slurp(SavePath()), "two");

    // Anything else touching either file, and a new content, are written as always.
    Put(SavePath(), "tampered");
    // The file no longer holds "two", so it is written and "tampered" becomes the backup. One more
    // save is then needed before both hold "two" and the next is skipped.
    EXPECT_EQ(save("two"), 1);
    EXPECT_EQ(Slurp(SavePath()), "two");
    EXPECT_EQ(Slurp(bak), "tampered");
    EXPECT_EQ(save("two"), 1);
    EXPECT_EQ(save("two"), 0);
    fs::remove(bak);
    // A missing backup also counts as not holding the text, so the save writes and restores it.
    EXPECT_EQ(save("two"), 1);
    EXPECT_EQ(Slurp(bak), "two");
    EXPECT_EQ(save("three"), 1);
    EXPECT_EQ(Slurp(SavePath()), "three");
    EXPECT_EQ(Slurp(bak), "two");
}
