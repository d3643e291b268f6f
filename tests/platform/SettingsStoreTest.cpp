/*
 * Exercises a settings store through its file: typed values must survive a save and a load, bad
 * input must fall back to defaults, and a user's file must not be lost when reading, moving or
 * writing fails. The fixture gives each test its own directory, captures the log and drops the
 * process-wide store on both sides of the test. A test puts text on disk, builds a store on that
 * path, then compares what Load and Save answer with the bytes left behind. Faults are injected
 * for one kind of file operation and last as long as the injector's scope.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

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

// Searching backwards from position 0 can only match at the very start, so this is a prefix test.
// The live settings.json and its temporary files are not counted.
std::vector<fs::path> CorruptCopies(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(dir)) {
        if (e.path().filename().string().rfind("settings.json.corrupt-", 0) == 0) found.push_back(e.path());
    }
    return found;
}

// Looks at Error entries alone; a false answer says nothing about text logged as a warning.
bool LoggedErrorContaining(const std::string& part) {
    for (const auto& line : Log::Captured()) {
        if (line.level == LogLevel::Error && line.text.find(part) != std::string::npos) return true;
    }
    return false;
}

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::StartCapture();
        // The process-wide store is pointed at this test's directory and dropped, so values left
        // by an earlier test cannot answer here.
        SettingsStore::SetDirectory(tmp.path);
        SettingsStore::Drop();
    }
    void TearDown() override {
        // An injector left in place would make file operations fail in whichever test runs next.
        FileSystem::SetFaultInjector({});
        SettingsStore::Drop();
        Log::StopCapture();
    }
    fs::path File() const { return tmp.path / "settings.json"; }
    // GoogleTest builds a new fixture object per test, so each test gets an empty directory. It is
    // destroyed after TearDown, when the store has already been dropped.
    TempDir tmp;
};

}  // namespace

TEST_F(SettingsStoreTest, TypedValuesSurviveSaveAndLoad) {
    SettingsStore store(File());
    ASSERT_TRUE(store.Load());  // no file yet: a first start
    EXPECT_EQ(store.Count(), 0u);

    store.SetString(SettingKey::Language, "ChineseSimplified");
    store.SetBool(SettingKey::MusicMuted, true);
    store.SetFloat(SettingKey::MusicVolume, 0.3f);
    store.SetInt("Test.Count", -42);
    store.SetString("Test.Text", "能量点 \"quoted\"");
    ASSERT_TRUE(store.Save()) << store.LastError();
    // Widened to double, 0.3f would print as 0.30000001192092896. Finding "0.3," with its comma
    // proves that the digits stop there.
    EXPECT_NE(Slurp(File()).find("0.3,"), std::string::npos) << Slurp(File());  // the float's own digits

    SettingsStore again(File());
    ASSERT_TRUE(again.Load()) << again.LastError();
    EXPECT_EQ(again.GetString(SettingKey::Language), "ChineseSimplified");
    EXPECT_TRUE(again.GetBool(SettingKey::MusicMuted));
    // Compared exactly, not nearly: the text written must read back as the same float.
    EXPECT_EQ(again.GetFloat(SettingKey::MusicVolume), 0.3f);
    EXPECT_EQ(again.GetInt("Test.Count"), -42);
    EXPECT_EQ(again.GetString("Test.Text"), "能量点 \"quoted\"");
    // Three named settings and the two Test keys.
    EXPECT_EQ(again.Count(), 5u);
}

TEST_F(SettingsStoreTest, MissingKeysAndOtherKindsGiveTheDefault) {
    SettingsStore store(File());
    store.SetString("s", "text");
    store.SetInt("i", 7);
    store.SetFloat("f", 2.5f);
    store.SetBool("b", true);

    Log::StartCapture();
    EXPECT_FALSE(store.GetBool("missing", false));
    EXPECT_TRUE(store.GetBool("missing", true));
    EXPECT_FLOAT_EQ(store.GetFloat(SettingKey::SoundVolume, 1.0f), 1.0f);
    EXPECT_EQ(store.GetInt("s", 3), 3);
    // The 2.5 stored here is not cut down to 2; a fraction asked for as an integer gives the
    // caller's default.
    EXPECT_EQ(store.GetInt("f", 3), 3);
    EXPECT_TRUE(store.GetBool("i", true));
    EXPECT_TRUE(store.GetBool("i", true));  // read again: said once
    EXPECT_EQ(store.GetString("i", "d"), "d");
    EXPECT_FLOAT_EQ(store.GetFloat("i"), 7.0f);  // an integer is a number for a float setting
    // Each key of the wrong kind is named once in the log; a missing key is no fault.
    std::vector<std::string> warned;
    for (const LogLine& line : Log::Captured()) {
        if (line.level == LogLevel::Warning) warned.push_back(line.text);
    }
    Log::StopCapture();
    // One warning each for s, f and i. The key i was read wrongly three times, twice as bool and
    // once as string, and still counts once; the absent keys add nothing.
    ASSERT_EQ(warned.size(), 3u);
    EXPECT_NE(warned[0].find("Setting 's'"), std::string::npos) << warned[0];
    EXPECT_NE(warned[0].find("holds string \"text\" where a whole number is expected"), std::string::npos) << warned[0];
    EXPECT_NE(warned[1].find("Setting 'f'"), std::string::npos) << warned[1];
    EXPECT_NE(warned[2].find("Setting 'i'"), std::string::npos) << warned[2];

    EXPECT_TRUE(store.HasSetting("s"));
    EXPECT_TRUE(store.RemoveSetting("s"));
    // The result tells whether something was removed, so a second removal of the same key is
    // false.
    EXPECT_FALSE(store.RemoveSetting("s"));
    EXPECT_FALSE(store.HasSetting("s"));
    EXPECT_FALSE(store.GetValue("s"));
    EXPECT_EQ(*store.GetValue("i"), 7);

    // JSON has no way to write NaN, so the call is refused and the earlier 2.5 stays.
    store.SetFloat("f", std::numeric_limits<float>::quiet_NaN());  // would not survive JSON
    EXPECT_FLOAT_EQ(store.GetFloat("f"), 2.5f);
    store.RemoveAllSettings();
    EXPECT_EQ(store.Count(), 0u);
}

TEST_F(SettingsStoreTest, DamagedFileIsKeptAsideAndDefaultsAreUsed) {
    const std::vector<std::string> damaged = {
        "{\"Save.DesKey\": \"secret12",      // not JSON, and the key must not reach the log
        "[\"Setting.Language\", \"x\"]",     // not an object
        "{\"Setting.MusicVolume\": [0.3]}",  // a value of the wrong kind
        "{\"Setting.MusicMuted\": null}",
        "",
    };
    for (const auto& text : damaged) {
        SCOPED_TRACE(text);
        // Copies from the previous round are deleted first; otherwise the count of one below would
        // fail from the second round on.
        for (const auto& old : CorruptCopies(tmp.path)) fs::remove(old);
        Put(File(), text);
        Log::StartCapture();

        SettingsStore store(File());
        // Load answers false although the store stays usable: it is empty, gives defaults and, as
        // shown further down, can be saved.
        EXPECT_FALSE(store.Load());
        EXPECT_EQ(store.Count(), 0u);
        EXPECT_FLOAT_EQ(store.GetFloat(SettingKey::MusicVolume, 0.3f), 0.3f);
        EXPECT_TRUE(LoggedErrorContaining("damaged"));
        EXPECT_FALSE(LoggedErrorContaining("secret12"));

        const auto copies = CorruptCopies(tmp.path);
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(Slurp(copies[0]), text);
        // The damaged file was moved rather than copied, which leaves its path free for the next
        // save.
        EXPECT_FALSE(fs::exists(File()));

        store.SetBool(SettingKey::SoundMuted, true);
        EXPECT_TRUE(store.Save());
        EXPECT_EQ(Slurp(copies[0]), text);  // the saved settings did not touch the kept copy
    }
}

TEST_F(SettingsStoreTest, FileThatCannotBeReadIsNeverOverwritten) {
    Put(File(), "{\"Setting.Language\": \"English\"}");
    SettingsStore store(File());
    {
        // The fault covers Load alone. Save runs after the scope has closed, so its refusal comes
        // from the store remembering the failed load, not from the disk.
        ScopedFaultInjector fail([](FileSystem::Op op, const fs::path&) { return op == FileSystem::Op::Read; });
        EXPECT_FALSE(store.Load());
    }
    store.SetString(SettingKey::Language, "Korean");
    // The store knows nothing of what the file holds; saving now would replace the user's settings
    // with the single key set above.
    EXPECT_FALSE(store.Save());
    EXPECT_FALSE(store.LastError().empty());
    EXPECT_EQ(Slurp(File()), "{\"Setting.Language\": \"English\"}");

    // A damaged file that cannot be moved aside stays too.
    Put(File(), "not json");
    {
        // Here the text was read and found damaged, but it could not be moved away. It is the only
        // copy, so Save must refuse again.
        ScopedFaultInjector fail([](FileSystem::Op op, const fs::path&) { return op == FileSystem::Op::Move; });
        EXPECT_FALSE(store.Load());
    }
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(Slurp(File()), "not json");
}

TEST_F(SettingsStoreTest, FailedSaveKeepsThePreviousFile) {
    SettingsStore store(File());
    store.SetInt("v", 1);
    ASSERT_TRUE(store.Save());
    const std::string before = Slurp(File());

    store.SetInt("v", 2);
    {
        // Only writing fails, so the test shows that the old file is not emptied or cut short
        // before the new text is complete.
        ScopedFaultInjector fail([](FileSystem::Op op, const fs::path&) { return op == FileSystem::Op::Write; });
        EXPECT_FALSE(store.Save());
    }
    EXPECT_NE(store.LastError().find("settings.json"), std::string::npos) << store.LastError();
    EXPECT_EQ(Slurp(File()), before);
    // The value 2 is still in memory, so saving again is enough once the fault has gone; success
    // also clears the last error.
    EXPECT_TRUE(store.Save());
    EXPECT_TRUE(store.LastError().empty());
}

TEST_F(SettingsStoreTest, SaveCreatesTheDirectoryAndReportsAFileInTheWay) {
    // Neither "new" nor "dir" exists yet; Save has to make both.
    SettingsStore nested(tmp.path / "new" / "dir" / "settings.json");
    nested.SetBool("x", true);
    EXPECT_TRUE(nested.Save()) << nested.LastError();
    EXPECT_TRUE(fs::exists(tmp.path / "new" / "dir" / "settings.json"));

    Put(tmp.path / "blocker", "mine");
    // The parent of this path is a plain file. Save must name that as the reason and leave the
    // file's content alone.
    SettingsStore blocked(tmp.path / "blocker" / "settings.json");
    blocked.SetBool("x", true);
    EXPECT_FALSE(blocked.Save());
    EXPECT_NE(blocked.LastError().find("not a directory"), std::string::npos) << blocked.LastError();
    EXPECT_EQ(Slurp(tmp.path / "blocker"), "mine");
}

TEST_F(SettingsStoreTest, ProcessWideStoreLoadsFromItsDirectoryAndCanBeDropped) {
    Put(File(), "{\"Setting.Language\": \"English\", \"Setting.UISoundVolume\": 0.5}");
    // The first Instance() call loads by itself, without Load(), so the file has to be on disk
    // before it.
    SettingsStore& store = SettingsStore::Instance();
    EXPECT_EQ(&store, &SettingsStore::Instance());
    EXPECT_EQ(store.FilePath(), File());
    EXPECT_EQ(store.GetString(SettingKey::Language), "English");
    EXPECT_FLOAT_EQ(store.GetFloat(SettingKey::UISoundVolume), 0.5f);

    store.SetString(SettingKey::Language, "Korean");  // not saved
    SettingsStore::Drop();
    // Drop threw away the unsaved "Korean", and the new instance read the file again. The
    // reference taken earlier is not used past the drop.
    EXPECT_EQ(SettingsStore::Instance().GetString(SettingKey::Language), "English");

    TempDir other;
    SettingsStore::SetDirectory(other.path);
    // Changing the directory is enough for the next Instance() to use the new path; no Drop stands
    // between.
    EXPECT_EQ(SettingsStore::Instance().FilePath(), other.path / "settings.json");
    EXPECT_FALSE(SettingsStore::Instance().HasSetting(SettingKey::Language));
}

TEST_F(SettingsStoreTest, LoadingRemovesTheTemporaryFileOfAKilledSave) {
    Put(File(), R"({"Setting.Language": "ChineseSimplified"})");
    // A pid above any the kernel hands out: that process is surely gone.
    const fs::path stale = tmp.path / ".settings.json.tmp-2147483646-1";
    Put(stale, "{\"half");
    SettingsStore store(File());
    // The half-written text must not disturb the load: the real file is read and the leftover
    // removed.
    ASSERT_TRUE(store.Load());
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_EQ(store.GetString(SettingKey::Language), "ChineseSimplified");
}
