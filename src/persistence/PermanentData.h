#pragma once
// What the player owns beyond any reset. The field names are the save file's JSON keys.
#include <cstdint>
#include <string>

#include "core/BigDouble.h"

namespace idletree {

struct PermanentData {
    std::int64_t offlineTime = 0;
    std::string gadMoney = "0";
    std::string diamond = "0";
    BigDouble gadMoneyD = BigDouble::Zero;
    BigDouble diamondD = BigDouble::Zero;
    int qiandaoDayIndex = 0;
    std::int64_t lastQiandaoTime = 0;
    std::int64_t lastQiandaoRefreshTime = 0;
    bool isShowQiandaoBtn = true;
    bool isShowZSPanel = false;
    int ad_addSpeedCount = 0;
    int ad_lijishouyiCount = 0;
    int lijishouyiTimeCount = 0;
    int count5 = 5;
    int count10 = 5;
    int count100 = 0;
    bool isJoinQQ = false;
    int ad_automateZFCount = 0;
    std::int64_t ad_automateZFEndTime = 0;
    std::int64_t ad_automateEMEndTime = 0;
    std::int64_t ad_AutomateEMUpgEndTime = 0;
    std::int64_t ad_AutomateJXEndTime = 0;
    std::int64_t ad_AutomateSPEndTime = 0;
    bool AutoSpellRebuyables = false;
    bool AutoWorkerUpgrade = false;
    bool AutoFinderUpgrade = false;
    // An offer of time away shown and not yet taken: its gold (save text) and its time away in
    // seconds. A game that ends before the player takes it offers it again at the next start.
    std::string offlineOwedGold = "0";
    double offlineOwedSeconds = 0;
    // That offer's number; the game record holds the number of the last one paid.
    std::int64_t offlineOwedId = 0;
};

}  // namespace idletree
