// Carrying a save as one line: what the line must be for an import to touch anything, and that an
// import that fails halfway puts the files back.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "persistence/DesTool.h"
#include "persistence/FileManager.h"
#include "persistence/SaveTransfer.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "support/TestFiles.h"

namespace idletree {
namespace {

namespace fs = std::filesystem;
using Op = FileSystem::Op;
using test::Slurp;

// Eight characters, as is "other-ky" in the bad-line table. The five-letter "short" and the
// one-letter "k" are both refused with KeyLength.
constexpr const char* kKey = "s4ve-key";

// Dereferences the encrypted text without checking for failure, so json and key must be ones that
// DesTool accepts. The result is used unchanged both as file content and as a record inside a
// line, which lets tests compare the two directly.
std::string Stored(const std::string& json, const char* key = kKey) { return *DesTool::EncryptString(json, key).text; }

// Every file under dir with its content.
std::map<std::string, std::string> Files(const fs::path& dir) {
    // Paths are relative to dir and directories are entered as "<dir>", so even an empty directory
    // left behind makes two snapshots differ. A missing dir gives an empty map.
    std::map<std::string, std::string> all;
    if (!fs::exists(dir)) return all;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        all[fs::relative(e.path(), dir).string()] = e.is_regular_file() ? Slurp(e.path()) : "<dir>";
    }
    return all;
}

// Export reads from one temporary directory and Import writes to the other, which already holds a
// different save. The stored texts are kept in global and permanent, so a test can tell new
// content from old.
class SaveTransferTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Fixes the name of the backup directory: 2026-12-22 09:30:05 becomes
        // backup-20261222-093005.
        Clock::UseFake(DateTime(2026, 12, 22, 9, 30, 5));
        global = Stored(R"({"number":"1.5E10","level":12,"zf_upgradeList":[1,3]})");
        permanent = Stored(R"({"diamond":"99999","isJoinQQ":true})");
        test::Put(from.path / "GlobalMgr.txt", global);
        test::Put(from.path / "PermanentMgr.txt", permanent);
        // The save the import replaces, with a backup beside one file.
        test::Put(to.path / "GlobalMgr.txt", Stored(R"({"level":2})"));
        // Only GlobalMgr.txt gets a .bak, so the tests can see both that an existing one is saved
        // and that none is made up for PermanentMgr.txt.
        test::Put(to.path / "GlobalMgr.txt.bak", Stored(R"({"level":1})"));
        test::Put(to.path / "PermanentMgr.txt", Stored(R"({"diamond":"5"})"));
    }
    void TearDown() override {
        // The injector, the file manager and the clock are shared by the whole process, so each is
        // put back here or it would affect later tests.
        FileSystem::SetFaultInjector({});
        FileManager::Drop();
        Clock::UseReal();
    }
    // Uses EXPECT because gtest's ASSERT macros return without a value and so don't compile in a
    // function returning a string. After a failed export the test therefore goes on with whatever
    // line came back.
    std::string Line() {
        const ExportResult exported = SaveTransfer::Export(from.path, kKey);
        EXPECT_TRUE(exported) << exported.message;
        return exported.line;
    }

    test::TempDir from{"transfer-from"}, to{"transfer-to"};
    std::string global, permanent;
};

TEST_F(SaveTransferTest, ExportIsOnePrintableLineThatImportsAsTheSameFilesAfterABackup) {
    const std::string line = Line();
    // The line is the prefix, the two records and the checksum, with a dot after each record. The
    // records are the stored file texts themselves, not encrypted again.
    ASSERT_TRUE(line.starts_with("IDLETREE-SAVE-1:" + global + "." + permanent + "."));
    // The lower bound rules out blanks and control characters. Bytes above 127 fail one bound or
    // the other, whether char is signed or not.
    for (const char c : line) EXPECT_TRUE(c > ' ' && c < 127) << int(c);

    const auto before = Files(to.path);
    const ImportResult imported = SaveTransfer::Import(line, to.path, kKey);
    ASSERT_TRUE(imported) << imported.message;
    EXPECT_EQ(Slurp(to.path / "GlobalMgr.txt"), global);
    EXPECT_EQ(Slurp(to.path / "PermanentMgr.txt"), permanent);
    // The replaced files, each kept as it was, in the backup named after the clock.
    EXPECT_EQ(imported.backupDirectory, to.path / "backup-20261222-093005");
    for (const char* name : {"GlobalMgr.txt", "GlobalMgr.txt.bak", "PermanentMgr.txt"}) {
        EXPECT_EQ(Slurp(imported.backupDirectory / name), before.at(name)) << name;
    }
    EXPECT_FALSE(fs::exists(imported.backupDirectory / "PermanentMgr.txt.bak"));

    // A second import in the same second gets a backup of its own.
    const ImportResult again = SaveTransfer::Import(line, to.path, kKey);
    ASSERT_TRUE(again) << again.message;
    // The fake clock stands still, so both imports work out the same name. The suffix keeps the
    // first backup from being mixed with the second.
    EXPECT_EQ(again.backupDirectory, to.path / "backup-20261222-093005-2");
}

TEST_F(SaveTransferTest, ExportReadsTheBackupOfAMissingFileAndRefusesWhatDoesNotLoad) {
    fs::rename(from.path / "PermanentMgr.txt", from.path / "PermanentMgr.txt.bak");
    EXPECT_TRUE(SaveTransfer::Export(from.path, kKey));

    fs::remove(from.path / "PermanentMgr.txt.bak");
    EXPECT_EQ(SaveTransfer::Export(from.path, kKey).error, TransferError::NoSave);
    // This decrypts and is valid JSON, but "lots" is no number. A file that is present but can't
    // be loaded gives DamagedSave, not NoSave.
    test::Put(from.path / "PermanentMgr.txt", Stored(R"({"diamond":"lots"})"));
    EXPECT_EQ(SaveTransfer::Export(from.path, kKey).error, TransferError::DamagedSave);
    // The permanent file is still the damaged one here, so this also shows that a bad key length
    // is reported ahead of the file's content.
    EXPECT_EQ(SaveTransfer::Export(from.path, "short").error, TransferError::KeyLength);
}

TEST_F(SaveTransferTest, ABadLineIsRefusedForItsReasonAndChangesNothing) {
    const std::string line = Line();
    std::string mistyped = line;
    // The prefix takes 16 characters, so index 30 lies inside the first record. '0' becomes '1'
    // and anything else becomes '0', so the character is sure to change.
    mistyped[30] = mistyped[30] == '0' ? '1' : '0';
    std::string wrongSum = line;
    wrongSum.back() = wrongSum.back() == '0' ? '1' : '0';
    // Rows built with MakeLine carry a checksum that fits their records, so the NotARecord rows
    // fail on content: "x" as a number, or diamond as 5 instead of a string. Text that decrypts to
    // something other than JSON is reported as OtherKey.
    const struct {
        const char* what;
        std::string line;
        std::string key;
        TransferError error;
    } cases[] = {
        {"empty", "  \n", kKey, TransferError::NotASaveLine},
        {"other text", "hello", kKey, TransferError::NotASaveLine},
        {"later format", "IDLETREE-SAVE-2:" + global + "." + permanent + ".00", kKey, TransferError::NewerVersion},
        {"cut off", line.substr(0, line.size() - 3), kKey, TransferError::Damaged},
        {"cut in half", line.substr(0, line.size() / 2), kKey, TransferError::Damaged},
        {"one digit changed", mistyped, kKey, TransferError::Damaged},
        {"checksum changed", wrongSum, kKey, TransferError::Damaged},
        {"not digits", SaveTransfer::MakeLine("XYZ", permanent), kKey, TransferError::Damaged},
        {"a record missing", SaveTransfer::MakeLine(global, ""), kKey, TransferError::Damaged},
        {"another key", line, "other-ky", TransferError::OtherKey},
        {"a key of the wrong length", line, "k", TransferError::KeyLength},
        {"swapped records", SaveTransfer::MakeLine(Stored(R"({"number":"x"})"), permanent), kKey,
         TransferError::NotARecord},
        {"a permanent record of the wrong type", SaveTransfer::MakeLine(global, Stored(R"({"diamond":5})")), kKey,
         TransferError::NotARecord},
        {"not JSON inside", SaveTransfer::MakeLine(global, Stored("{\"diamond\":")), kKey, TransferError::OtherKey},
    };
    const auto before = Files(to.path);
    for (const auto& c : cases) {
        EXPECT_EQ(SaveTransfer::Check(c.line, c.key).error, c.error) << c.what;
        const ImportResult r = SaveTransfer::Import(c.line, to.path, c.key);
        EXPECT_EQ(r.error, c.error) << c.what;
        EXPECT_FALSE(r.message.empty()) << c.what;
        // A message must not give the key away. The one-letter key is left out because "k" can
        // turn up in ordinary words.
        if (c.key.size() == 8) {
            EXPECT_EQ(r.message.find(c.key), std::string::npos) << c.what;
        }
    }
    EXPECT_EQ(Files(to.path), before);

    // Line breaks and blanks a mail program adds are not part of the line.
    const std::string wrapped = line.substr(0, 20) + "\r\n " + line.substr(20) + "\n";
    // The break falls four characters into the first record, so blanks have to be dropped inside a
    // record as well as at the ends.
    EXPECT_TRUE(SaveTransfer::Check(wrapped, kKey));
}

TEST_F(SaveTransferTest, AFailedWriteOfEitherFilePutsEverythingBack) {
    const std::string line = Line();
    const auto before = Files(to.path);
    for (const char* failing : {"GlobalMgr.txt", "PermanentMgr.txt"}) {
        for (const Op op : {Op::Write, Op::Rename, Op::Backup}) {
            const fs::path target = to.path / failing;
            // Matches the live file only. The copy in the backup directory has another path, so
            // the backup succeeds and the failure comes while the save is being replaced.
            FileSystem::SetFaultInjector([&](Op o, const fs::path& p) { return o == op && p == target; });
            const ImportResult r = SaveTransfer::Import(line, to.path, kKey);
            // The injector refers to op and target of this round, so it has to go before they
            // leave scope.
            FileSystem::SetFaultInjector({});
            EXPECT_EQ(r.error, TransferError::WriteFailed) << failing << " " << FileSystem::OpName(op);
            // The whole tree is compared, so the .bak must be unchanged and no backup directory
            // may remain. That also gives the next round the same starting point.
            EXPECT_EQ(Files(to.path), before) << failing << " " << FileSystem::OpName(op);
        }
    }
}

TEST_F(SaveTransferTest, NoBackupNoImport) {
    const std::string line = Line();
    const auto before = Files(to.path);
    // Fails writes directly inside a backup directory and lets the save files through, so only the
    // order of steps in Import protects them.
    FileSystem::SetFaultInjector([](Op o, const fs::path& p) {
        return o == Op::Write && p.parent_path().filename().string().starts_with("backup-");
    });
    EXPECT_EQ(SaveTransfer::Import(line, to.path, kKey).error, TransferError::BackupFailed);
    FileSystem::SetFaultInjector({});
    auto after = Files(to.path);
    // Only the incomplete backup directory may be left; the save files are as they were.
    std::erase_if(after, [](const auto& e) { return e.first.starts_with("backup-"); });
    EXPECT_EQ(after, before);
}

TEST_F(SaveTransferTest, ImportIntoADirectoryWithNoSaveMakesNoBackup) {
    test::TempDir empty{"transfer-empty"};
    // Neither LocalFile nor dataFile exists yet, so Import has to create the whole path.
    const ImportResult r = SaveTransfer::Import(Line(), empty.path / "LocalFile" / "dataFile", kKey);
    ASSERT_TRUE(r) << r.message;
    EXPECT_TRUE(r.backupDirectory.empty());
    EXPECT_EQ(Slurp(empty.path / "LocalFile" / "dataFile" / "GlobalMgr.txt"), global);
}

}  // namespace
}  // namespace idletree
