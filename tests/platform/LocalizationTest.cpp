/*
 * Checks how texts are found by key in per-language dictionaries, and how a language is picked
 * from names and locale strings. Tests point the asset root at the source assets or at a temporary
 * tree through an environment variable, load a dictionary into the Localization singleton and read
 * texts back. The environment, the Assets state and the singleton are shared by the whole process,
 * so ScopedEnv and the fixture reset them around each use.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "platform/Assets.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "support/TestFiles.h"

using namespace idletree;
using test::Put;
using test::Slurp;
using test::TempDir;
namespace fs = std::filesystem;

namespace {

// Sets (or unsets) environment variables for one test and puts them back after.
class ScopedEnv {
public:
    ScopedEnv& Set(const char* name, const std::optional<std::string>& value) {
        // Only the first Set of a name saves the old value, so setting LC_ALL three times still
        // restores what was there before the test. A stored nullopt means the variable was unset,
        // which is not the same as empty.
        if (m_saved.find(name) == m_saved.end()) {
            const char* old = std::getenv(name);
            m_saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
        // Makes the next use of Assets start under the new environment instead of state from the
        // previous one.
        Assets::Drop();
        return *this;
    }
    ~ScopedEnv() {
        for (const auto& [name, old] : m_saved) {
            if (old) {
                ::setenv(name.c_str(), old->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
        Assets::Drop();
    }

private:
    std::map<std::string, std::optional<std::string>> m_saved;
};

// Normalised because a test compares asset paths as text, where a leftover dot segment would break
// equality.
const std::string kSourceAssets = fs::path(IDLETREE_SOURCE_ASSETS).lexically_normal().string();

class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override { Localization::Drop(); }
    void TearDown() override { Localization::Drop(); }
};

}  // namespace

TEST_F(LocalizationTest, DefaultDictionaryHoldsTheGameTitle) {
    ScopedEnv env;
    env.Set(Assets::EnvironmentVariable, kSourceAssets);
    Localization& l = Localization::Instance();
    EXPECT_EQ(l.GetLanguage(), Language::ChineseSimplified);
    const AssetLoadResult r = l.LoadDictionary("Default");
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(r.assetPath, kSourceAssets + "/Localization/ChineseSimplified/Default.txt");
    EXPECT_TRUE(l.HasString("Game.Name"));
    EXPECT_EQ(l.GetString("Game.Name"), "放置之树");
    EXPECT_FALSE(l.HasString("Game.Nope"));
}

TEST_F(LocalizationTest, LanguageWithoutDictionaryUsesSimplifiedChinese) {
    TempDir dir;
    dir.Put("Localization/ChineseSimplified/Default.txt", "Game.Name=放置之树\n");
    dir.Put("Localization/Korean/Default.txt", "Game.Name=KO\n");
    // Declared after the TempDir, so it is destroyed first and the environment stops naming the
    // directory before the TempDir goes.
    ScopedEnv env;
    env.Set(Assets::EnvironmentVariable, dir.path.string());
    Localization& l = Localization::Instance();

    l.SetLanguage(Language::English);
    Log::StartCapture();
    const AssetLoadResult english = l.LoadDictionary("Default");
    Log::StopCapture();
    ASSERT_TRUE(english) << english.error;
    // This tree has no English folder, so the load succeeds with the Simplified Chinese file, and
    // assetPath tells which file was really used.
    EXPECT_NE(english.assetPath.find("ChineseSimplified"), std::string::npos);
    EXPECT_EQ(l.GetString("Game.Name"), "放置之树");

    l.SetLanguage(Language::Korean);
    // Korean has its own file, and its text has to replace the fallback text loaded just before.
    ASSERT_TRUE(l.LoadDictionary("Default"));
    EXPECT_EQ(l.GetString("Game.Name"), "KO");
}

TEST_F(LocalizationTest, FormattedTextAndFailedLoadKeepsTexts) {
    TempDir dir;
    dir.Put("Localization/ChineseSimplified/Default.txt", "Offer=收益{0}，共{1}次\n");
    dir.Put("Localization/ChineseSimplified/Broken.txt", "Offer=changed\nthis line is wrong\n");
    ScopedEnv env;
    env.Set(Assets::EnvironmentVariable, dir.path.string());
    Localization& l = Localization::Instance();
    ASSERT_TRUE(l.LoadDictionary("Default"));
    EXPECT_EQ(l.GetString("Offer", 2.5, 3), "收益2.5，共3次");

    const AssetLoadResult broken = l.LoadDictionary("Broken");
    EXPECT_FALSE(broken);
    EXPECT_NE(broken.error.find("Broken.txt: line 2"), std::string::npos) << broken.error;
    EXPECT_EQ(l.GetString("Offer", 1, 1), "收益1，共1次");

    EXPECT_FALSE(l.LoadDictionary("Absent"));
    // Still the single entry of Default: neither the malformed nor the absent dictionary altered
    // the table.
    EXPECT_EQ(l.Count(), 1u);
}

TEST_F(LocalizationTest, MissingKeyIsAProgrammingError) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
#ifndef NDEBUG
    // The dots around the key are regex wildcards for whatever character encloses it. With NDEBUG
    // defined the process lives on and the key itself comes back as the text.
    EXPECT_DEATH(Localization::Instance().GetString("No.Such.Key"), "has no text for .No.Such.Key.");
#else
    EXPECT_EQ(Localization::Instance().GetString("No.Such.Key"), "No.Such.Key");
#endif
}

TEST(LanguageNames, RoundTripAndUnknownNames) {
    for (Language l : {Language::ChineseSimplified, Language::ChineseTraditional, Language::English,
                       Language::Korean}) {
        EXPECT_EQ(LanguageFromName(LanguageName(l)), l);
    }
    EXPECT_FALSE(LanguageFromName("French"));
    EXPECT_FALSE(LanguageFromName(""));
}

TEST(LanguageNames, LocaleNames) {
    // The territory decides between the two Chinese variants, and a bare zh means Simplified.
    // Encoding and modifier do not count, so ko_KR.UTF-8@x is still Korean, while languages
    // outside the enum give Unspecified.
    struct Case {
        const char* locale;
        Language expected;
    } cases[] = {
        {"zh_CN.UTF-8", Language::ChineseSimplified}, {"zh", Language::ChineseSimplified},
        {"zh_SG", Language::ChineseSimplified},       {"zh_TW.UTF-8", Language::ChineseTraditional},
        {"zh_HK", Language::ChineseTraditional},      {"en_US.UTF-8", Language::English},
        {"ko_KR.UTF-8@x", Language::Korean},          {"C", Language::Unspecified},
        {"de_DE", Language::Unspecified},             {"", Language::Unspecified},
    };
    for (const auto& c : cases) EXPECT_EQ(LanguageOfLocale(c.locale), c.expected) << c.locale;
}

TEST(LanguageNames, SystemLanguageTakesTheFirstLocaleVariableSet) {
    ScopedEnv env;
    // With LC_ALL unset, LC_MESSAGES is asked before LANG, so Korean wins over English.
    env.Set("LC_ALL", std::nullopt).Set("LC_MESSAGES", std::string("ko_KR.UTF-8")).Set("LANG", std::string("en_US"));
    EXPECT_EQ(Localization::SystemLanguage(), Language::Korean);
    env.Set("LC_ALL", std::string("zh_TW"));
    EXPECT_EQ(Localization::SystemLanguage(), Language::ChineseTraditional);
    // An empty LC_ALL counts as not set. With LC_MESSAGES gone too, LANG decides.
    env.Set("LC_ALL", std::string()).Set("LC_MESSAGES", std::nullopt);
    EXPECT_EQ(Localization::SystemLanguage(), Language::English);
}
