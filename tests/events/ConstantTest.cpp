/*
 * Pins the text of the shared constants: event names, display templates and settings keys. Event
 * names are compared with literals one by one and then with the list from Constant::EventNames,
 * while templates are filled with sample values and the whole result is compared. The settings
 * keys are checked along two paths, built from a group template and read from a fixed constant,
 * which must meet in the same string.
 */
#include "events/Constant.h"

#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace idletree {
namespace {

// A misspelt name silently breaks a subscription, so every name is checked against its text.
TEST(ConstantTest, EventNamesAreTheirExactTexts) {
    // The order matters as well as the texts, because the loop at the end compares EventNames with
    // this table position by position. A new event goes into the same place in both.
    const std::vector<std::pair<std::string_view, std::string_view>> table{
        {Constant::CloseNodelayer, "CloseNodelayer"},
        {Constant::ResetLevel, "ResetLevel"},
        {Constant::MoneyChange, "MoneyChange"},
        {Constant::SkillMultChange, "SkillMultChange"},
        {Constant::SkillUpgrade, "SkillUpgrade"},
        {Constant::GuyongMultChange, "GuyongMultChange"},
        {Constant::UpgradeGuyongItem, "UpgradeGuyongItem"},
        {Constant::PopGuyongItemDps, "PopGuyongItemDps"},
        {Constant::CWNumberChange, "CWNumberChange"},
        {Constant::GadMoneyChange, "GadMoneyChange"},
        {Constant::GadChange, "GadChange"},
        {Constant::DestoryGad, "DestoryGad"},
        {Constant::DiamondChange, "DiamondChange"},
        {Constant::QiandaoRefresh, "QiandaoRefresh"},
        {Constant::AdCountChange, "AdCountChange"},
        {Constant::ZS, "ZS"},
        {Constant::AdDoubleRefresh, "AdDoubleRefresh"},
        {Constant::AdAutoMate_EMRefresh, "AdAutoMate_EMRefresh"},
        {Constant::AdAutoMateZFRefresh, "AdAutoMateZFRefresh"},
        {Constant::AdAutoMate_EMUpgRefresh, "AdAutoMate_EMUpgRefresh"},
        {Constant::AdAutoMate_SPRefresh, "AdAutoMate_SPRefresh"},
        {Constant::AdAutoMate_JXRefresh, "AdAutoMate_JXRefresh"},
        {Constant::JXLayerShow, "JXLayerShow"},
        {Constant::EMLayerShow, "EMLayerShow"},
        {Constant::BKLayerShow, "BKLayerShow"},
        {Constant::AutoMateBuyJXUpg, "AutoMateBuyJXUpg"},
        {Constant::ShowAutoMateZF, "ShowAutoMateZF"},
        {Constant::ShowAutoMateEM, "ShowAutoMateEM"},
        {Constant::ClearJXUI, "ClearJXUI"},
        {Constant::ResetGad, "ResetGad"},
        {Constant::AutoMateBuy, "AutoMateBuy"},
        {Constant::ResetEM, "ResetEM"},
        {Constant::BankBefore, "BankBefore"},
        {Constant::ADRewardClose, "ADRewardClose"},
        {Constant::ADRewardComplete, "ADRewardComplete"},
        {Constant::ADRewardSuccess, "ADRewardSuccess"},
        {Constant::BeforeReset, "BeforeReset"},
    };
    for (const auto& [field, text] : table) EXPECT_EQ(field, text);

    // The list tools use holds exactly these, each once.
    const auto names = Constant::EventNames();
    // A set drops repeats, so its size matches the list only when no name occurs twice.
    EXPECT_EQ(std::set<std::string_view>(names.begin(), names.end()).size(), names.size());
    // Must stop the test on a mismatch, since the loop below indexes names by the table's length.
    ASSERT_EQ(names.size(), table.size());
    for (std::size_t i = 0; i < table.size(); ++i) EXPECT_EQ(names[i], table[i].second);
}

TEST(ConstantTest, TemplatesFillTheirPlaces) {
    // fmt::runtime leaves the parsing of the template to run time. A template with broken braces
    // or more places than arguments then throws fmt::format_error, which fails the test.
    EXPECT_EQ(fmt::format(fmt::runtime(Constant::LevelStr), 12), "第12层");
    EXPECT_EQ(fmt::format(fmt::runtime(Constant::BesetLevelStr), 3), "最高到3层");
    EXPECT_EQ(fmt::format(fmt::runtime(Constant::AddNumberStr), "5"), "+5");
    EXPECT_EQ(fmt::format(fmt::runtime(Constant::persentStr), "1.5K", "3K"), "1.5K/3K");
    // The last two places receive text already padded to two digits, so the caller does the
    // padding in this use.
    EXPECT_EQ(fmt::format(fmt::runtime(Constant::timeStr), 1, "02", "03"), "1:02:03");
}

// The settings screen builds keys from the templates; start-up reads the fixed ones.
TEST(ConstantTest, SoundGroupTemplatesGiveTheFixedKeys) {
    using S = Constant::Setting;
    // Each entry holds the group name, then the expected muted key and volume key in that order.
    const std::vector<std::pair<std::string_view, std::pair<std::string_view, std::string_view>>>
        groups{{"Music", {S::MusicMuted, S::MusicVolume}},
               {"Sound", {S::SoundMuted, S::SoundVolume}},
               {"UISound", {S::UISoundMuted, S::UISoundVolume}}};
    for (const auto& [group, keys] : groups) {
        EXPECT_EQ(fmt::format(fmt::runtime(S::SoundGroupMuted), group), keys.first);
        EXPECT_EQ(fmt::format(fmt::runtime(S::SoundGroupVolume), group), keys.second);
    }
    // The loop only shows that templates and fixed keys agree with each other. These literals also
    // catch a change made to both at once, such as a new prefix.
    EXPECT_EQ(S::MusicMuted, "Setting.MusicMuted");
    EXPECT_EQ(S::UISoundVolume, "Setting.UISoundVolume");
    EXPECT_EQ(S::Language, "Setting.Language");
}

}  // namespace
}  // namespace idletree
