/*
 * Collects the event names into one fixed array and hands out a view of it.
 */
#include "events/Constant.h"

#include <array>

namespace idletree {

std::span<const std::string_view> Constant::EventNames() {
    // Static storage keeps the returned span valid after the call. The length is deduced from the
    // list, so a new event name shows up here only once it is added by hand.
    static constexpr std::array names{
        CloseNodelayer, ResetLevel, MoneyChange, SkillMultChange, SkillUpgrade, GuyongMultChange,
        UpgradeGuyongItem, PopGuyongItemDps, CWNumberChange, GadMoneyChange, GadChange, DestoryGad,
        DiamondChange, QiandaoRefresh, AdCountChange, ZS, AdDoubleRefresh, AdAutoMate_EMRefresh,
        AdAutoMateZFRefresh, AdAutoMate_EMUpgRefresh, AdAutoMate_SPRefresh, AdAutoMate_JXRefresh,
        JXLayerShow, EMLayerShow, BKLayerShow, AutoMateBuyJXUpg, ShowAutoMateZF, ShowAutoMateEM,
        ClearJXUI, ResetGad, AutoMateBuy, ResetEM, BankBefore, ADRewardClose, ADRewardComplete,
        ADRewardSuccess, BeforeReset,
    };
    return names;
}

}  // namespace idletree
