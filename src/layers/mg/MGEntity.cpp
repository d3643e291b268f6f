/*
 * Runs the magic-tower layer: it loads its numbers from the save record, sells milestones for
 * towers and computes the layer's multiplier. Init fills the item pools before StartData, because
 * StartData walks the building pool to give every building a level. Building levels are parsed
 * into a map held here, while the milestone list stays in the record and is reached through a
 * pointer, so buying or resetting edits the record itself.
 */
#include "layers/mg/MGEntity.h"

#include <algorithm>

#include "core/GlobalCtr.h"
#include "core/NumberText.h"
#include "events/Constant.h"
#include "events/Messenger.h"
#include "layers/wi/WIEntity.h"
#include "persistence/GlobalMgr.h"

namespace idletree {

namespace {

PlayerEntity& Player() { return *GlobalCtr::I().Player; }
GlobalMgr& Record() { return *GlobalCtr::I().globalMgr; }

}  // namespace

void MGEntity::Init() {
    CreateInstanceFromFileName("MGMilestonItem", 9, MillstonPool);
    CreateInstanceFromFileName("MGBuyables", BuildingCount, BuyablesPool);
    StartData();
}

void MGEntity::StartData() {
    EntityBase::StartData();
    GlobalMgr& record = Record();
    points = BigDouble::Parse(record.MG_currentPoint());
    best = BigDouble::Parse(record.MG_MaxPoint());
    total = BigDouble::Parse(record.MG_TotalPoint());
    AutoWorkfinderReset = false;
    allocated = BigDouble::Parse(record.MG_Allocat());
    exponent = 1.01f;
    type = 2;
    MillstonItemList = &record.MG_MialStonList();
    BuyablesLevelList.clear();
    for (const auto& [id, text] : record.MG_Buyable()) BuyablesLevelList[id] = BigDouble::Parse(text);
    // try_emplace leaves a loaded level alone and adds 0 only for a building the record has no
    // entry for.
    for (const auto& entry : BuyablesPool) BuyablesLevelList.try_emplace(entry.first, BigDouble::Zero);
    unl = record.MG_Unl();
}

BigDouble MGEntity::Level(int id) const {
    auto it = BuyablesLevelList.find(id);
    return it == BuyablesLevelList.end() ? BigDouble::Zero : it->second;
}

bool MGEntity::HaveUpg(int) { return false; }

bool MGEntity::HaveMilestone(int id) {
    return MillstonItemList != nullptr &&
           std::find(MillstonItemList->begin(), MillstonItemList->end(), id) != MillstonItemList->end();
}

void MGEntity::Update(float, float) {}
void MGEntity::AutoMate() {}

bool MGEntity::GetCanAfforUpg(int) { return false; }
void MGEntity::BuyUpg(int) {}

// An id without an item is refused instead of dereferenced, which is what ends the sequence after
// the last milestone.
bool MGEntity::GetCanAfforMeilSton(int id) {
    auto it = MillstonPool.find(id);
    if (it == MillstonPool.end() || !it->second) return false;
    return points >= it->second->RequirementDesc();
}

void MGEntity::BuyMeilston() {
    if (MillstonItemList == nullptr) return;
    // The list's length is the next id: with 0, 1 and 2 owned, the size is 3 and milestone 3 comes
    // next. This holds only while ids are appended in order.
    const int next = static_cast<int>(MillstonItemList->size());
    if (!CanAfforMeilSton(next)) return;
    points -= MillstonPool.at(next)->RequirementDesc();
    MillstonItemList->push_back(next);
}

bool MGEntity::ResetsNothing() { return Player().Get(Layer::TG).HaveMilestone(6); }

void MGEntity::ResetOtherLayer() { GlobalCtr::I().Player->ResetBaseLayers(); }

// unl is left alone, so a layer once unlocked stays shown after a reset.
void MGEntity::ResetData() {
    points = BigDouble::Zero;
    best = BigDouble::Zero;
    total = BigDouble::Zero;
    AutoWorkfinderReset = false;
    allocated = BigDouble::Zero;
    // Key 0 holds no building but has always been written here.
    for (int id = 0; id <= BuildingCount; ++id) BuyablesLevelList[id] = BigDouble::Zero;
    if (MillstonItemList != nullptr) MillstonItemList->clear();
}

std::string MGEntity::ResourceName() { return "魔塔"; }
std::string MGEntity::BaseResourceName() { return "银行"; }

std::string MGEntity::EffectDescription() { return FormatText("使能量点和怪物掉落金币变为原来的{0}倍", Effect()); }

BigDouble MGEntity::GetBase() { return BigDouble(1.22727); }
bool MGEntity::GetLayerShown() { return Player().Get(Layer::EM).HaveUpg(10) || unl; }
BigDouble MGEntity::GetBaseAmount() { return Player().Get(Layer::BK).points; }
BigDouble MGEntity::GetRequires() { return BigDouble(22); }
BigDouble MGEntity::ComputeGainMult() { return BigDouble::One; }
BigDouble MGEntity::ComputeGainExp() { return BigDouble::One; }
bool MGEntity::GetCanBuyMax() { return false; }

BigDouble MGEntity::ComputeEffect() {
    // Three towers give 6^32 before the WI exponent. With none, Max turns 0 into 1, so the
    // multiplier is 1 and not 0.
    const BigDouble e = BigDouble::Max(points * BigDouble(2), BigDouble::One).Pow(32);
    return e.Pow(Player().Get<WIEntity>(Layer::WI).BuyablesPool.at(4)->Effect());
}

std::string MGEntity::GetMicrotabs() { return ""; }

}  // namespace idletree
