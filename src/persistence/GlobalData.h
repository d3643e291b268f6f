#pragma once
// The record of one game in progress. The field names are the save file's JSON keys.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/BigDouble.h"

namespace idletree {

struct GlobalData {
    bool isAfterVersion = false;
    std::int64_t ImgIndex = 1;
    std::string number = "0";
    BigDouble numberD = BigDouble::Zero;
    BigDouble MonsterMaxHealthD = BigDouble::Zero;
    BigDouble MonsterRealHealthD = BigDouble::Zero;
    std::int64_t level = 1;
    int smallMonster = 0;
    std::int64_t bestLevel = 1;
    std::string MonsterMaxHealth = "5";
    std::string MonsterRealHealth = "5";
    std::int64_t AdDoubleEndTime = 0;
    bool isOpenBoss = true;
    bool isAutoAttack = true;

    std::string zf_currentPoint = "0", zf_maxPoint = "0", zf_totalPoint = "0";
    std::vector<int> zf_upgradeList;

    std::string jx_currentPoint = "0", jx_maxPoint = "0", jx_totalPoint = "0";
    std::vector<int> jx_upgradeList;
    std::vector<int> jx_mialston;
    bool jx_unl = false;

    bool em_unl = false;
    std::string em_currentPoint = "0", em_maxPoint = "0", em_totalPoint = "0";
    std::string WorkDone = "0";
    std::string WorkUnDone = "0";
    std::vector<int> em_upgradeList;
    std::vector<int> em_buyables;

    bool bk_unl = false;
    int bk_banking = 0;
    std::string bk_currentPoint = "0", bk_maxPoint = "0", bk_totalPoint = "0";
    std::map<int, std::string> bk_buyables;

    bool mg_unl = false;
    std::string mg_allocated = "0";
    std::string mg_currentPoint = "0", mg_maxPoint = "0", mg_totalPoint = "0";
    std::map<int, std::string> mg_buyables;
    std::vector<int> mg_mialston;

    bool bd_unl = false;
    std::string bd_currentPoint = "0", bd_maxPoint = "0", bd_totalPoint = "0";
    int bd_buding = 0;
    double bd_progress = 0;
    std::map<int, std::string> bd_buyables;

    bool sp_unl = false;
    std::string sp_magic = "0";
    std::string sp_currentPoint = "0", sp_maxPoint = "0", sp_totalPoint = "0";
    std::map<int, std::string> sp_buyables;

    bool so_unl = false;
    std::string so_rating = "0";
    std::string so_currentPoint = "0", so_maxPoint = "0", so_totalPoint = "0";
    std::map<int, std::string> so_buyables;

    bool wi_unl = false;
    std::string wi_knowledge = "0", wi_bought = "0", wi_spent = "0";
    std::string wi_currentPoint = "0", wi_maxPoint = "0", wi_totalPoint = "0";
    std::map<int, std::string> wi_buyables;
    std::vector<int> wi_upgradeList;

    bool tg_unl = false;
    std::string tg_elo = "0";
    bool tg_AutoAutoToggles = false;
    bool tg_autoWorkerUpgrade = false;
    bool tg_autoFinderUpgrade = false;
    bool tg_autoSpells = false;
    bool tg_autoSpellRebuyables = false;
    std::string tg_currentPoint = "0", tg_maxPoint = "0", tg_totalPoint = "0";
    int tg_nowChall = 0;
    std::map<int, std::string> tg_buyables;
    std::vector<int> tg_MialStonList;
    std::vector<int> tg_ChallsList;

    std::vector<double> guyongStartDps;
    // The number of the last offer of time away paid into this record (0: none), and when it was
    // paid (a timestamp). Kept beside the gold it paid: after a crash between the saves of the two
    // files, a permanent record that missed the payment is brought up to it at the next start.
    std::int64_t offlinePaidId = 0;
    std::int64_t offlinePaidTo = 0;
};

}  // namespace idletree
