/*
 * Checks file access on real files in a temporary directory: whole-file reads, atomic writes with
 * an optional backup, directory creation and moves that refuse to overwrite. Failures that are
 * hard to provoke on a real disk come from a fault injector, a predicate that gets the operation
 * and path and makes that step fail by returning true. Results convert to bool and carry an error
 * text, so tests check both the verdict and the wording. The path tests at the end need no files,
 * only environment variables and the clock.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "platform/FileSystem.h"
#include "support/TestFiles.h"

using namespace idletree;
using test::Put;
using test::Slurp;
using test::TempDir;
namespace fs = std::filesystem;

namespace {

// Returns a set because directory_iterator promises no order. Comparing all names also reveals
// leftovers that a test would not look for one by one.
std::set<std::string> Names(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

class FileSystemTest : public ::testing::Test {
protected:
    // The injector belongs to FileSystem as a whole, so an empty one is set here to keep a fault
    // from reaching the next test.
    void TearDown() override { FileSystem::SetFaultInjector({}); }
    TempDir tmp;
};

}  // namespace

TEST_F(FileSystemTest, WritesAndReadsWholeFilesByteForByte) {
    const fs::path file = tmp.path / "blob.bin";
    // The explicit length of 8 keeps the zero byte; built from a plain C string, the text would
    // end after "a". The 0xFF and the newline would show up any text conversion.
    const std::string bytes("a\0b\xFF\n\xE8\x83\xBD", 8);
    ASSERT_TRUE(FileSystem::WriteAtomic(file, bytes));
    EXPECT_EQ(Slurp(file), bytes);

    auto text = FileSystem::ReadText(file);
    ASSERT_TRUE(text) << text.error;
    EXPECT_EQ(*text.value, bytes);
    auto raw = FileSystem::ReadBytes(file);
    ASSERT_TRUE(raw);
    EXPECT_EQ(std::string(raw.value->begin(), raw.value->end()), bytes);
    EXPECT_EQ(Names(tmp.path), std::set<std::string>{"blob.bin"});  // no temporary file left
}

TEST_F(FileSystemTest, ReadTellsMissingFromUnreadable) {
    Put(tmp.path / "plain", "x");
    // A missing file, and one under a plain file, are simply not there.
    for (const fs::path& missing : {tmp.path / "none.txt", tmp.path / "plain" / "inside.txt"}) {
        // The system reports the second path as "not a directory" rather than "no such file", and
        // both have to end up as notFound.
        auto r = FileSystem::ReadText(missing);
        EXPECT_FALSE(r);
        EXPECT_TRUE(r.notFound) << missing;
    }
    // A directory does exist, so notFound stays false: callers must not mistake this failure for a
    // file that was never written.
    auto dir = FileSystem::ReadText(tmp.path);
    EXPECT_FALSE(dir);
    EXPECT_FALSE(dir.notFound);
    EXPECT_NE(dir.error.find("directory"), std::string::npos) << dir.error;

    ScopedFaultInjector fail([](FileSystem::Op op, const fs::path&) { return op == FileSystem::Op::Read; });
    auto injected = FileSystem::ReadText(tmp.path / "plain");
    EXPECT_FALSE(injected);
    EXPECT_FALSE(injected.notFound);
    EXPECT_NE(injected.error.find("plain"), std::string::npos) << injected.error;
}

TEST_F(FileSystemTest, FailedStepOfAnAtomicWriteLeavesTheOldFileIntact) {
    using Op = FileSystem::Op;
    const fs::path file = tmp.path / "save.txt";
    for (const Op op : {Op::CreateTemp, Op::Write, Op::Fsync, Op::Backup, Op::Rename}) {
        SCOPED_TRACE(FileSystem::OpName(op));
        // This write runs without a fault and restores the starting state for each round. Any
        // backup it made is removed, so one found later must come from the failing write.
        ASSERT_TRUE(FileSystem::WriteAtomic(file, "old", {.keepBackup = true}));
        fs::remove(FileSystem::BackupPath(file));
        {
            // Fails just the step of this round. The inner scope ends the fault before the next
            // round's clean write, which would otherwise fail as well.
            ScopedFaultInjector fail([op](Op o, const fs::path&) { return o == op; });
            const FsStatus s = FileSystem::WriteAtomic(file, "new", {.keepBackup = true});
            EXPECT_FALSE(s);
            EXPECT_NE(s.error.find("save.txt"), std::string::npos) << s.error;
            EXPECT_NE(s.error.find("injected"), std::string::npos) << s.error;
        }
        EXPECT_EQ(Slurp(file), "old");
        // Only the backup of the old file, made before the rename, may be there; never a temp file.
        for (const auto& name : Names(tmp.path)) {
            EXPECT_TRUE(name == "save.txt" || name == "save.txt.bak") << name;
        }
        // Whether a backup exists depends on how far the write got, so its absence is accepted,
        // but if present it must hold the old text.
        if (fs::exists(FileSystem::BackupPath(file))) {
            EXPECT_EQ(Slurp(FileSystem::BackupPath(file)), "old");
        }
    }
}

TEST_F(FileSystemTest, DirectorySyncFailureIsReportedAfterTheNewContentIsInPlace) {
    const fs::path file = tmp.path / "save.txt";
    ASSERT_TRUE(FileSystem::WriteAtomic(file, "old"));
    // The directory is synced after the rename. Until then the rename may not survive a power
    // loss, so the write reports failure although the file already reads "new". A false result
    // therefore does not prove that the old content is still there.
    ScopedFaultInjector fail([](FileSystem::Op op, const fs::path&) { return op == FileSystem::Op::SyncDirectory; });
    const FsStatus s = FileSystem::WriteAtomic(file, "new");
    EXPECT_FALSE(s);
    EXPECT_NE(s.error.find("in place"), std::string::npos) << s.error;
    EXPECT_EQ(Slurp(file), "new");
}

TEST_F(FileSystemTest, BackupHoldsThePreviousContentOnlyWhenAsked) {
    const fs::path file = tmp.path / "s.txt";
    const fs::path bak = FileSystem::BackupPath(file);
    EXPECT_EQ(bak.filename(), "s.txt.bak");

    ASSERT_TRUE(FileSystem::WriteAtomic(file, "1", {.keepBackup = true}));
    EXPECT_FALSE(fs::exists(bak));  // nothing to keep yet
    ASSERT_TRUE(FileSystem::WriteAtomic(file, "2", {.keepBackup = true}));
    // The backup trails one write behind: writing 2 kept 1, and writing 3 now keeps 2.
    ASSERT_TRUE(FileSystem::WriteAtomic(file, "3", {.keepBackup = true}));
    EXPECT_EQ(Slurp(file), "3");
    EXPECT_EQ(Slurp(bak), "2");

    // A write without keepBackup neither refreshes nor removes an existing backup, so it still
    // holds 2 while the file goes from 3 to 4.
    ASSERT_TRUE(FileSystem::WriteAtomic(file, "4"));
    EXPECT_EQ(Slurp(bak), "2");

    // A failed write that had already made the backup: the next one still leaves one backup.
    {
        ScopedFaultInjector fail([](FileSystem::Op op, const fs::path&) { return op == FileSystem::Op::Rename; });
        EXPECT_FALSE(FileSystem::WriteAtomic(file, "5", {.keepBackup = true}));
    }
    // The failed write left 4 both in the file and in the backup. This one has to replace that
    // backup instead of stumbling over it, which gives 6 with 4 behind it.
    ASSERT_TRUE(FileSystem::WriteAtomic(file, "6", {.keepBackup = true}));
    EXPECT_EQ(Slurp(file), "6");
    EXPECT_EQ(Slurp(bak), "4");
    EXPECT_EQ(Names(tmp.path), (std::set<std::string>{"s.txt", "s.txt.bak"}));
}

TEST_F(FileSystemTest, WriteIntoAMissingDirectoryFailsCleanly) {
    const FsStatus s = FileSystem::WriteAtomic(tmp.path / "nope" / "f.txt", "x");
    EXPECT_FALSE(s);
    EXPECT_FALSE(s.error.empty());
    // Appending an empty path leaves a trailing separator, so there is no file name to write to.
    EXPECT_FALSE(FileSystem::WriteAtomic(tmp.path / "", "x"));
}

TEST_F(FileSystemTest, CreateDirectoriesNamesAPlainFileInTheWay) {
    ASSERT_TRUE(FileSystem::CreateDirectories(tmp.path / "a" / "b" / "c"));
    EXPECT_TRUE(FileSystem::IsDirectory(tmp.path / "a" / "b" / "c"));
    EXPECT_TRUE(FileSystem::CreateDirectories(tmp.path / "a"));  // already there

    Put(tmp.path / "file", "keep me");
    const FsStatus s = FileSystem::CreateDirectories(tmp.path / "file" / "sub");
    EXPECT_FALSE(s);
    EXPECT_NE(s.error.find("is a file, not a directory"), std::string::npos) << s.error;
    EXPECT_EQ(Slurp(tmp.path / "file"), "keep me");

    // Set up last because it stays in force until the test ends, and the calls above need real
    // directories.
    ScopedFaultInjector fail([](FileSystem::Op op, const fs::path&) { return op == FileSystem::Op::CreateDirectory; });
    EXPECT_FALSE(FileSystem::CreateDirectories(tmp.path / "x"));
    EXPECT_FALSE(fs::exists(tmp.path / "x"));
}

TEST_F(FileSystemTest, MovesNeverReplaceAFile) {
    Put(tmp.path / "bad.txt", "one");
    auto first = FileSystem::MoveAside(tmp.path / "bad.txt", "corrupt-x");
    ASSERT_TRUE(first) << first.error;
    EXPECT_EQ(first.value->filename(), "bad.txt.corrupt-x");
    Put(tmp.path / "bad.txt", "two");
    // The first suffixed name is taken by now, so the move adds a number, starting at 2, and both
    // files survive.
    auto second = FileSystem::MoveAside(tmp.path / "bad.txt", "corrupt-x");
    ASSERT_TRUE(second) << second.error;
    EXPECT_EQ(second.value->filename(), "bad.txt.corrupt-x-2");
    EXPECT_EQ(Slurp(*first.value), "one");
    EXPECT_EQ(Slurp(*second.value), "two");

    Put(tmp.path / "a", "a");
    Put(tmp.path / "b", "b");
    // A plain POSIX rename would silently replace b. Move has to refuse and leave both files
    // untouched.
    const FsStatus s = FileSystem::Move(tmp.path / "a", tmp.path / "b");
    EXPECT_FALSE(s);
    EXPECT_NE(s.error.find("destination exists"), std::string::npos) << s.error;
    EXPECT_EQ(Slurp(tmp.path / "a"), "a");
    EXPECT_EQ(Slurp(tmp.path / "b"), "b");
    EXPECT_TRUE(FileSystem::Move(tmp.path / "a", tmp.path / "c"));
    EXPECT_EQ(Slurp(tmp.path / "c"), "a");

    // A missing source makes a move fail but not a removal, since the file is absent afterwards
    // either way.
    EXPECT_FALSE(FileSystem::MoveAside(tmp.path / "gone", "corrupt-x"));
    EXPECT_TRUE(FileSystem::Remove(tmp.path / "gone"));  // missing is fine
    EXPECT_TRUE(FileSystem::Remove(tmp.path / "c"));
    EXPECT_FALSE(fs::exists(tmp.path / "c"));
}

TEST(FileSystemPaths, DefaultDataDirectoryFollowsXdgThenHome) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copied at once, because the setenv calls below may invalidate what getenv returned. After
    // them the raw pointers serve only to tell whether a variable was set.
    const std::string savedXdg = oldXdg ? oldXdg : "";
    const std::string savedHome = oldHome ? oldHome : "";

    ::setenv("HOME", "/home/player", 1);
    ::setenv("XDG_DATA_HOME", "/data/xdg", 1);
    EXPECT_EQ(FileSystem::DefaultDataDirectory(), fs::path("/data/xdg/idletree"));
    ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
    // A relative value is passed over, which gives the same result as having the variable unset.
    EXPECT_EQ(FileSystem::DefaultDataDirectory(), fs::path("/home/player/.local/share/idletree"));
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(FileSystem::DefaultDataDirectory(), fs::path("/home/player/.local/share/idletree"));

    // XDG_DATA_HOME is unset at this point, so it needs work only if it had a value. HOME still
    // holds the test's path and must be either restored or unset.
    if (oldXdg) ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    if (oldHome) ::setenv("HOME", savedHome.c_str(), 1); else ::unsetenv("HOME");
}

TEST(FileSystemPaths, FileStampIsADateAndTime) {
    const std::string stamp = FileSystem::FileStampNow();
    // The expected shape is eight characters, a dash and six more. The size is asserted first so
    // that index 8 is within the string.
    ASSERT_EQ(stamp.size(), 15u) << stamp;
    EXPECT_EQ(stamp[8], '-');
}
