#pragma once
// Shared event names, text templates and tuning numbers. The names are compile-time texts, so
// they are safe to use from any static initialiser. Templates number their places {0}, {1}, ...
// and are filled with fmt::format(fmt::runtime(...)).
#include <span>
#include <string_view>

namespace idletree {

class Constant {
public:
    Constant() = delete;

    // Events (texts equal to the field names: a typo would silently break a subscription).
    static constexpr std::string_view CloseNodelayer = "CloseNodelayer";
    static constexpr std::string_view ResetLevel = "ResetLevel";
    static constexpr std::string_view MoneyChange = "MoneyChange";
    static constexpr std::string_view SkillMultChange = "SkillMultChange";
    static constexpr std::string_view SkillUpgrade = "SkillUpgrade";
    static constexpr std::string_view GuyongMultChange = "GuyongMultChange";
    static constexpr std::string_view UpgradeGuyongItem = "UpgradeGuyongItem";
    static constexpr std::string_view PopGuyongItemDps = "PopGuyongItemDps";  // BigDouble
    static constexpr std::string_view CWNumberChange = "CWNumberChange";
    static constexpr std::string_view GadMoneyChange = "GadMoneyChange";
    static constexpr std::string_view GadChange = "GadChange";
    static constexpr std::string_view DestoryGad = "DestoryGad";
    static constexpr std::string_view DiamondChange = "DiamondChange";
    static constexpr std::string_view QiandaoRefresh = "QiandaoRefresh";
    static constexpr std::string_view AdCountChange = "AdCountChange";
    static constexpr std::string_view ZS = "ZS";
    // The timed boosts carry their duration in seconds (float).
    static constexpr std::string_view AdDoubleRefresh = "AdDoubleRefresh";
    static constexpr std::string_view AdAutoMate_EMRefresh = "AdAutoMate_EMRefresh";
    static constexpr std::string_view AdAutoMateZFRefresh = "AdAutoMateZFRefresh";
    static constexpr std::string_view AdAutoMate_EMUpgRefresh = "AdAutoMate_EMUpgRefresh";
    static constexpr std::string_view AdAutoMate_SPRefresh = "AdAutoMate_SPRefresh";
    static constexpr std::string_view AdAutoMate_JXRefresh = "AdAutoMate_JXRefresh";
    static constexpr std::string_view JXLayerShow = "JXLayerShow";
    static constexpr std::string_view EMLayerShow = "EMLayerShow";
    static constexpr std::string_view BKLayerShow = "BKLayerShow";
    static constexpr std::string_view AutoMateBuyJXUpg = "AutoMateBuyJXUpg";
    static constexpr std::string_view ShowAutoMateZF = "ShowAutoMateZF";
    static constexpr std::string_view ShowAutoMateEM = "ShowAutoMateEM";
    static constexpr std::string_view ClearJXUI = "ClearJXUI";
    // Raised by a layer's reset just before it clears the layers below it.
    static constexpr std::string_view BeforeReset = "BeforeReset";
    static constexpr std::string_view ResetGad = "ResetGad";
    static constexpr std::string_view AutoMateBuy = "AutoMateBuy";
    static constexpr std::string_view ResetEM = "ResetEM";
    static constexpr std::string_view BankBefore = "BankBefore";  // BigDouble
    static constexpr std::string_view ADRewardClose = "ADRewardClose";
    static constexpr std::string_view ADRewardComplete = "ADRewardComplete";
    static constexpr std::string_view ADRewardSuccess = "ADRewardSuccess";

    // Every event name above, in declaration order (tools list them; tests check them).
    static std::span<const std::string_view> EventNames();

    // Text templates.
    static constexpr std::string_view LevelStr = "第{0}层";
    static constexpr std::string_view AddNumberStr = "+{0}";
    static constexpr std::string_view BesetLevelStr = "最高到{0}层";
    static constexpr std::string_view persentStr = "{0}/{1}";
    static constexpr std::string_view timeStr = "{0}:{1}:{2}";

    // Diamond prices.
    static constexpr int lijishouyi = 300;
    static constexpr int lijishouyiTime = 100;
    static constexpr int ad_aotumateEm = 200;
    static constexpr int ad_autoMateEMUpg = 200;
    static constexpr int ad_autoMateJX = 200;
    static constexpr int ad_autoMateSP = 200;

    // Daily limit of ads watched for diamonds.
    static constexpr int AdDiamondCount = 20;
    // Chance that the ad box shows when its timer fires; compared with a single-precision draw
    // in [0, 1), so it is one too.
    static constexpr float AdBoxStartPeroperty = 0.1f;

    // Keys of the settings store. The sound-group templates take the group name
    // ("Music", "Sound", "UISound").
    class Setting {
    public:
        Setting() = delete;
        static constexpr std::string_view Language = "Setting.Language";
        static constexpr std::string_view SoundGroupMuted = "Setting.{0}Muted";
        static constexpr std::string_view SoundGroupVolume = "Setting.{0}Volume";
        static constexpr std::string_view MusicMuted = "Setting.MusicMuted";
        static constexpr std::string_view MusicVolume = "Setting.MusicVolume";
        static constexpr std::string_view SoundMuted = "Setting.SoundMuted";
        static constexpr std::string_view SoundVolume = "Setting.SoundVolume";
        static constexpr std::string_view UISoundMuted = "Setting.UISoundMuted";
        static constexpr std::string_view UISoundVolume = "Setting.UISoundVolume";
    };
};

}  // namespace idletree
