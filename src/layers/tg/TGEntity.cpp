#include "layers/tg/TGEntity.h"

#include <algorithm>

#include "core/GlobalCtr.h"
#include "layers/bd/BDEntity.h"
#include "persistence/GlobalMgr.h"
#include "platform/Log.h"

namespace idletree {

namespace {

bool Contains(const std::vector<int>* list, int id) {
    return list != nullptr && std::find(list->begin(), list->end(), id) != list->end();
}

}  // namespace

void TGEntity::Init() {
    CreateInstanceFromFileName("TGMilestonItem", 7, MillstonPool);
    CreateInstanceFromFileName("TGBuyables", 2, BuyablesPool);
    CreateInstanceFromFileName("Challs", 6, ChallsPool);
    StartData();
}

void TGEntity::StartData() {
    EntityBase::StartData();
    GlobalMgr& record = *GlobalCtr::I().globalMgr;
    points = BigDouble::Parse(record.TG_currentPoint());
    best = BigDouble::Parse(record.TG_MaxPoint());
    total = BigDouble::Parse(record.TG_TotalPoint());
    elo = BigDouble::Parse(record.TG_elo());
    autoAutoToggles = record.TG_AutoAutoToggles();
    autoSpells = record.TG_autoSpells();
    autoSpellRebuyables = record.TG_autoSpellRebuyables();
    exponent = 1.5f;
    type = 2;
    MillstonItemList = &record.TG_MialStonList();
    ChallsList = &record.TG_ChallsList();
    nowChall = record.TG_NowChall();
    BuyablesLevelList.clear();
    for (const auto& [key, text] : record.TG_Buyables()) BuyablesLevelList[key] = BigDouble::Parse(text);
    unl = record.TG_Unl();
}

bool TGEntity::HaveMilestone(int id) { return Contains(MillstonItemList, id); }

bool TGEntity::DoneChalls(int id) const { return Contains(ChallsList, id); }

void TGEntity::CompleteChalls() {
    if (nowChall == 0 || ChallsList == nullptr) return;
    auto it = ChallsPool.find(nowChall);
    if (it == ChallsPool.end() || it->second == nullptr) {
        // Only a damaged save names a challenge that does not exist; it can never be met.
        Log::Warning("the running challenge {0} does not exist and cannot be completed", nowChall);
        return;
    }
    if (GlobalCtr::I().Number() >= it->second->Goal()) {
        ChallsList->push_back(nowChall);
        nowChall = 0;
    }
}

bool TGEntity::GetLayerShown() {
    return GlobalCtr::I().Player->Get<BDEntity>(Layer::BD).Level(4) >= BigDouble::One || unl;
}

BigDouble TGEntity::GetBaseAmount() { return GlobalCtr::I().Player->Get(Layer::ZF).points; }

BigDouble TGEntity::ComputeEffect() {
    // Formula arrives with the layer's own rules; a new game's value until then.
    return BigDouble::Zero;
}

void TGEntity::AutoMate() {
    // Formula arrives with the layer's own rules; a new game's value until then.
}

bool TGEntity::GetCanAfforMeilSton(int id) {
    auto it = MillstonPool.find(id);
    if (it == MillstonPool.end() || it->second == nullptr) return false;
    return points >= it->second->RequirementDesc();
}

void TGEntity::BuyMeilston() {
    if (MillstonItemList == nullptr) return;
    // Bought strictly in order: the next one is the count owned so far.
    const int next = static_cast<int>(MillstonItemList->size());
    if (!CanAfforMeilSton(next)) return;
    points -= MillstonPool.at(next)->RequirementDesc();
    MillstonItemList->push_back(next);
}

void TGEntity::ResetOtherLayer() {
    // Formula arrives with the layer's own rules; a new game's value until then.
}

void TGEntity::ResetData() {
    // Milestones, completed challenges, the running challenge and buyable levels stay.
    points = BigDouble::Zero;
    best = BigDouble::Zero;
    total = BigDouble::Zero;
    elo = BigDouble::Zero;
}

std::string TGEntity::GetMicrotabs() {
    return "开始和关闭【挑战】会重置陵墓，解锁秘籍：“自动购买神官的技能”、“自动购买教士的技能”、“自动购买咒师的前四个研究”";
}

}  // namespace idletree
