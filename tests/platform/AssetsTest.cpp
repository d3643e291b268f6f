/*
 * Checks how the asset directory is chosen, how Key=Value text is parsed and how Config reads such
 * files. Locate is handed its candidate places, so the search order can be tried on temporary
 * directories. Root takes them from the process and caches the answer, so those tests change the
 * environment variable through a scoped helper that drops the cache on both ends. Config is one
 * shared instance that loads from below that root, so the environment must be set before
 * LoadConfig is called.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/Assets.h"
#include "platform/Config.h"
#include "platform/Log.h"
#include "support/TestFiles.h"

using namespace idletree;
using test::Put;
using test::Slurp;
using test::TempDir;
namespace fs = std::filesystem;

namespace {

// Points IDLETREE_ASSETS somewhere (or unsets it) for one test and puts it back after.
class ScopedAssetsEnv {
public:
    explicit ScopedAssetsEnv(const std::optional<std::string>& value) {
        // Copied into a string before the variable is changed, because the pointer from getenv may
        // not survive setenv.
        if (const char* old = std::getenv(Assets::EnvironmentVariable)) m_old = old;
        if (value) {
            ::setenv(Assets::EnvironmentVariable, value->c_str(), 1);
        } else {
            ::unsetenv(Assets::EnvironmentVariable);
        }
        // Root caches its answer, so without this a directory found earlier would still be
        // returned.
        Assets::Drop();
    }
    ~ScopedAssetsEnv() {
        if (m_old) {
            ::setenv(Assets::EnvironmentVariable, m_old->c_str(), 1);
        } else {
            ::unsetenv(Assets::EnvironmentVariable);
        }
        Assets::Drop();
    }

private:
    // Empty when the variable was not set, so the destructor unsets it again instead of leaving it
    // set to an empty string.
    std::optional<std::string> m_old;
};

// Normalised because paths compare by their elements, not by the directory they lead to, and Root
// returns a normalised path.
fs::path SourceAssets() { return fs::path(IDLETREE_SOURCE_ASSETS).lexically_normal(); }

// Searches every captured line, so other messages logged before or after the expected warning
// don't matter.
bool LoggedWarningContaining(const std::string& part) {
    for (const auto& line : Log::Captured()) {
        if (line.level == LogLevel::Warning && line.text.find(part) != std::string::npos) return true;
    }
    return false;
}

}  // namespace

TEST(AssetsLookup, FirstExistingPlaceWinsInOrder) {
    TempDir env, installed, source;
    // Never created, so it stands for a place that is given but does not exist.
    const fs::path missing = env.path / "missing";
    struct Case {
        const char* what;
        std::optional<std::string> environment;
        std::optional<fs::path> installed;
        fs::path expected;
    } cases[] = {
        {"all present", env.path.string(), installed.path, env.path},
        {"environment not a directory", missing.string(), installed.path, installed.path},
        {"environment unset", std::nullopt, installed.path, installed.path},
        {"only the source tree", std::nullopt, missing, source.path},
        {"no executable path", std::nullopt, std::nullopt, source.path},
    };
    for (const auto& c : cases) {
        // The source tree is offered in every row, so the rows differ only in which earlier place
        // is usable. With the environment missing and an installed directory present, for example,
        // the installed one wins.
        const AssetLookup found = Assets::Locate({c.environment, c.installed, source.path});
        ASSERT_TRUE(found) << c.what << ": " << found.error;
        EXPECT_EQ(*found.root, c.expected.lexically_normal()) << c.what;
    }
}

TEST(AssetsLookup, InstalledPlaceIsNormalised) {
    TempDir dir;
    fs::create_directories(dir.path / "share" / "idletree");
    // bin has to exist, since the system resolves "bin/.." through the real directory when it
    // looks for share/idletree.
    fs::create_directories(dir.path / "bin");
    const AssetLookup found =
        Assets::Locate({std::nullopt, dir.path / "bin" / ".." / "share" / "idletree", dir.path / "nope"});
    ASSERT_TRUE(found);
    EXPECT_EQ(*found.root, (dir.path / "share" / "idletree").lexically_normal());
}

TEST(AssetsLookup, NoDirectoryIsAnErrorNamingEveryPlace) {
    TempDir dir;
    const fs::path a = dir.path / "from-env";
    const fs::path b = dir.path / "share" / "idletree";
    const fs::path c = dir.path / "src-assets";
    // None of the three directories has been created, so the lookup tries them all and must list
    // each in its error.
    const AssetLookup found = Assets::Locate({a.string(), b, c});
    ASSERT_FALSE(found);
    EXPECT_NE(found.error.find("$IDLETREE_ASSETS '" + a.string() + "'"), std::string::npos) << found.error;
    EXPECT_NE(found.error.find(b.string()), std::string::npos) << found.error;
    EXPECT_NE(found.error.find(c.string()), std::string::npos) << found.error;

    // Places without a value are still listed, as "(not set)", which tells them apart from places
    // that were tried and not found.
    const AssetLookup unset = Assets::Locate({std::nullopt, std::nullopt, c});
    ASSERT_FALSE(unset);
    EXPECT_NE(unset.error.find("$IDLETREE_ASSETS (not set)"), std::string::npos) << unset.error;
    EXPECT_NE(unset.error.find("installed (not set)"), std::string::npos) << unset.error;
}

TEST(AssetsLookup, PlainFileIsNotAnAssetDirectory) {
    TempDir dir;
    dir.Put("file", "x");
    // The path exists but is a plain file, so checking for existence alone would wrongly accept
    // it.
    const AssetLookup found = Assets::Locate({(dir.path / "file").string(), std::nullopt, dir.path / "none"});
    EXPECT_FALSE(found);
}

TEST(AssetsRoot, EnvironmentBeatsSourceTree) {
    TempDir dir;
    dir.Put("Fonts/MainFont.txt", "Family=Test\n");
    ScopedAssetsEnv env(dir.path.string());
    EXPECT_EQ(Assets::Root(), dir.path.lexically_normal());
    EXPECT_EQ(Assets::Path("Fonts/MainFont.txt"), dir.path.lexically_normal() / "Fonts/MainFont.txt");
    EXPECT_TRUE(Assets::Exists("Fonts/MainFont.txt"));
    // The source tree has this file and the temporary directory does not. Once a root is chosen,
    // single files are not looked up in the other places.
    EXPECT_FALSE(Assets::Exists("Configs/DefaultConfig.txt"));
}

TEST(AssetsRoot, WithoutEnvironmentTheSourceTreeIsUsed) {
    ScopedAssetsEnv env(std::nullopt);
    // The installed place comes before the source tree, so this holds only while no installed
    // asset directory exists for the test program.
    EXPECT_EQ(Assets::Root(), SourceAssets());

    const AssetPlaces places = Assets::DefaultPlaces();
    EXPECT_FALSE(places.environment);
    // DefaultPlaces names the installed place whether or not it exists; Locate is what checks it.
    ASSERT_TRUE(places.installed);
    EXPECT_EQ(places.installed->filename(), "idletree");
}

TEST(AssetsRoot, EmptyEnvironmentCountsAsUnset) {
    // Braces are needed: with parentheses this would declare a function named env. The variable is
    // set to an empty string here, not unset.
    ScopedAssetsEnv env{std::string()};
    EXPECT_FALSE(Assets::DefaultPlaces().environment);
    EXPECT_EQ(Assets::Root(), SourceAssets());
}

TEST(AssetsRoot, MistypedEnvironmentFallsBackWithAWarning) {
    TempDir dir;
    ScopedAssetsEnv env((dir.path / "typo").string());
    // The helper has just dropped the cache, so the lookup and its warning happen in the Root call
    // below, while capture is running.
    Log::StartCapture();
    EXPECT_EQ(Assets::Root(), SourceAssets());
    EXPECT_TRUE(LoggedWarningContaining("typo")) << "the override should not be ignored silently";
    Log::StopCapture();
}

TEST(AssetsRoot, CachedUntilDropped) {
    TempDir first, second;
    ScopedAssetsEnv env(first.path.string());
    EXPECT_EQ(Assets::Root(), first.path.lexically_normal());
    ::setenv(Assets::EnvironmentVariable, second.path.string().c_str(), 1);
    // The variable was changed directly, without the helper and its Drop, so the first directory
    // must still be returned.
    EXPECT_EQ(Assets::Root(), first.path.lexically_normal());
    Assets::Drop();
    EXPECT_EQ(Assets::Root(), second.path.lexically_normal());
}

TEST(AssetsShipped, MainFontEntryExists) {
    ScopedAssetsEnv env(SourceAssets().string());
    EXPECT_TRUE(Assets::Exists("Fonts/MainFont.txt"));
    AssetLoadResult result;
    const auto entries = LoadKeyValueAsset("Fonts/MainFont.txt", result);
    ASSERT_TRUE(entries) << result.error;
    bool family = false;
    // Needs at least one Family entry with a value; other keys and their order are left open.
    for (const auto& e : *entries) family = family || (e.key == "Family" && !e.value.empty());
    EXPECT_TRUE(family);
}

TEST(KeyValueText, ReadsKeysValuesAndSkipsComments) {
    std::string error;
    const auto entries = ParseKeyValueText(
        "\xEF\xBB\xBF# comment\r\n\r\n  A.B = 1 \r\nUrl=a=b\n   # indented comment\nEmpty=\n", "test", error);
    ASSERT_TRUE(entries) << error;
    ASSERT_EQ(entries->size(), 3u);
    EXPECT_EQ((*entries)[0].key, "A.B");
    EXPECT_EQ((*entries)[0].value, "1");
    EXPECT_EQ((*entries)[0].line, 3);
    EXPECT_EQ((*entries)[1].key, "Url");
    // Only the first '=' separates, so a value may contain more of them.
    EXPECT_EQ((*entries)[1].value, "a=b");
    EXPECT_EQ((*entries)[2].key, "Empty");
    // An empty value is allowed, whereas an empty key is an error, as the next test shows.
    EXPECT_EQ((*entries)[2].value, "");
}

TEST(KeyValueText, BadLinesNameSourceAndLine) {
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"A=1\nno equals sign\n", "cfg.txt: line 2: expected Key=Value"},
        {"# x\n =1\n", "cfg.txt: line 2: the key before '=' is empty"},
        {"A=1\nB=2\nA=3\n", "cfg.txt: line 3: 'A' is already given on line 1"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseKeyValueText(c.text, "cfg.txt", error)) << c.text;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test and the message may say more after it.
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
    }
}

// Drops the shared instance on both sides of each test, so loaded values don't carry over.
class ConfigTest : public ::testing::Test {
protected:
    void SetUp() override { Config::Drop(); }
    void TearDown() override { Config::Drop(); }
};

TEST_F(ConfigTest, DefaultConfigNamesTheMenuScene) {
    ScopedAssetsEnv env(SourceAssets().string());
    const AssetLoadResult r = Config::Instance().LoadConfig("DefaultConfig");
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(r.name, "DefaultConfig");
    // LoadConfig takes the bare name and adds the Configs directory and the .txt ending itself.
    EXPECT_EQ(r.assetPath, (SourceAssets() / "Configs/DefaultConfig.txt").string());
    EXPECT_TRUE(Config::Instance().HasConfig("Scene.Menu"));
    EXPECT_EQ(Config::Instance().GetInt("Scene.Menu"), 1);
}

TEST_F(ConfigTest, TypedReadsAndDefaults) {
    TempDir dir;
    dir.Put("Configs/Test.txt", "Flag=True\nCount=-12\nRatio=0.25\nName=放置 之树\nBad=12abc\n");
    ScopedAssetsEnv env(dir.path.string());
    ASSERT_TRUE(Config::Instance().LoadConfig("Test"));
    const Config& c = Config::Instance();
    EXPECT_TRUE(c.GetBool("Flag"));
    EXPECT_EQ(c.GetInt("Count"), -12);
    EXPECT_FLOAT_EQ(c.GetFloat("Ratio"), 0.25f);
    EXPECT_EQ(c.GetString("Name"), "放置 之树");
    EXPECT_EQ(c.GetInt("Missing", 7), 7);
    EXPECT_FALSE(c.HasConfig("Missing"));

    Log::StartCapture();
    // The whole text must be a number: "12abc" is not read as 12 but gives the default 3, with a
    // warning.
    EXPECT_EQ(c.GetInt("Bad", 3), 3);
    // Text that is no bool or float also falls back to the caller's default.
    EXPECT_FALSE(c.GetBool("Name", false));
    EXPECT_FLOAT_EQ(c.GetFloat("Name", 1.5f), 1.5f);
    EXPECT_TRUE(LoggedWarningContaining("Config 'Bad' is '12abc'"));
    Log::StopCapture();
}

TEST_F(ConfigTest, FailedLoadNamesTheFileAndKeepsEarlierValues) {
    TempDir dir;
    dir.Put("Configs/DefaultConfig.txt", "Scene.Menu=1\n");
    // The first line is valid and would change the value to 5; the second has no equals sign and
    // fails the load.
    dir.Put("Configs/Broken.txt", "Scene.Menu=5\nScene.Menu 6\n");
    ScopedAssetsEnv env(dir.path.string());
    Config& c = Config::Instance();
    ASSERT_TRUE(c.LoadConfig("DefaultConfig"));

    const AssetLoadResult broken = c.LoadConfig("Broken");
    EXPECT_FALSE(broken);
    const std::string file = (dir.path.lexically_normal() / "Configs/Broken.txt").string();
    EXPECT_EQ(broken.error.rfind(file + ": line 2:", 0), 0u) << broken.error;
    // Still 1, not 5, so a file that fails to parse must not be applied in part.
    EXPECT_EQ(c.GetInt("Scene.Menu"), 1);

    const AssetLoadResult missing = c.LoadConfig("Nope");
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.error.find("Configs/Nope.txt"), std::string::npos) << missing.error;
    // Only Scene.Menu from the first load is left; neither failed load added an entry.
    EXPECT_EQ(c.Count(), 1u);
}
