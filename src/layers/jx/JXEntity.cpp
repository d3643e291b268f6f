#include "layers/jx/JXEntity.h"

#include <algorithm>

#include "core/GlobalCtr.h"
#include "core/NumberText.h"
#include "events/Constant.h"
#include "events/Messenger.h"
#include "persistence/GlobalMgr.h"

namespace idletree {

namespace {

PlayerEntity& Player() { return *GlobalCtr::I().Player; }
GlobalMgr& Record() { return *GlobalCtr::I().globalMgr; }

bool Contains(const std::vector<int>* list, int id) {
    return list != nullptr && std::find(list->begin(), list->end(), id) != list->end();
}

}  // namespace

void JXEntity::Init() {
    CreateInstanceFromFileName("JxUpgItem", 10, JXItemPool);
    CreateInstanceFromFileName("JXMilestonItem", 11, MillstonPool);
    StartData();
}

void JXEntity::StartData() {
    EntityBase::StartData();
    GlobalMgr& record = Record();
    unl = record.JX_Unl();
    points = BigDouble::Parse(record.JX_currentPoint());
    best = BigDouble::Parse(record.JX_MaxPoint());
    total = BigDouble::Parse(record.JX_TotalPoint());
    exponent = 1.35f;
    type = 2;
    JXItemList = &record.JX_upgList();
    MillstonItemList = &record.JX_MialStonList();
    AutoCoinUpgrade = false;
    AutoFinderUpgrade = false;
    unl = record.JX_Unl();
}

bool JXEntity::HaveUpg(int id) { return Contains(JXItemList, id); }
bool JXEntity::HaveMilestone(int id) { return Contains(MillstonItemList, id); }

void JXEntity::Update(float, float) {}

void JXEntity::AutoMate() {
    // Formula arrives with the layer's own rules; a new game's value until then.
}

bool JXEntity::GetCanAfforUpg(int id) {
    auto it = JXItemPool.find(id);
    if (it == JXItemPool.end() || !it->second) return false;
    return points >= it->second->Cost() && !HaveUpg(id);
}

void JXEntity::BuyUpg(int id) {
    if (!CanAfforUpg(id)) return;
    points -= JXItemPool.at(id)->Cost();
    JXItemList->push_back(id);
}

bool JXEntity::GetCanAfforMeilSton(int id) {
    auto it = MillstonPool.find(id);
    if (it == MillstonPool.end() || !it->second) return false;
    return points >= it->second->RequirementDesc();
}

void JXEntity::BuyMeilston() {
    if (MillstonItemList == nullptr) return;
    const int next = static_cast<int>(MillstonItemList->size());
    if (!CanAfforMeilSton(next)) return;
    points -= MillstonPool.at(next)->RequirementDesc();
    MillstonItemList->push_back(next);
    Messenger<>::Broadcast(Constant::ShowAutoMateZF);
    Messenger<>::Broadcast(Constant::ShowAutoMateEM);
}

bool JXEntity::ResetsNothing() { return false; }

void JXEntity::ResetOtherLayer() {
    // Formula arrives with the layer's own rules; a new game's value until then.
}

void JXEntity::ResetData() {
    points = BigDouble::Zero;
    best = BigDouble::Zero;
    total = BigDouble::Zero;
    if (JXItemList != nullptr) JXItemList->clear();
    if (MillstonItemList != nullptr) MillstonItemList->clear();
    AutoCoinUpgrade = false;
    AutoFinderUpgrade = false;
}

std::string JXEntity::ResourceName() { return "神官"; }
std::string JXEntity::BaseResourceName() { return "金币"; }

std::string JXEntity::EffectDescription() { return FormatText("使能量点的收益变为原来的{0}倍", Effect()); }

BigDouble JXEntity::GetBase() { return BigDouble(15000); }

bool JXEntity::GetLayerShown() { return Player().Get(Layer::ZF).HaveUpg(4) || unl; }

BigDouble JXEntity::GetBaseAmount() { return Player().Get(Layer::ZF).points; }
BigDouble JXEntity::GetRequires() { return BigDouble(15000); }
BigDouble JXEntity::ComputeGainMult() { return BigDouble::One; }
BigDouble JXEntity::ComputeGainExp() { return BigDouble::One; }
bool JXEntity::GetCanBuyMax() { return HaveMilestone(8); }

BigDouble JXEntity::ComputeEffect() {
    // Formula arrives with the layer's own rules; a new game's value until then.
    return BigDouble::One;
}

std::string JXEntity::GetMicrotabs() {
    return FormatText("您拥有神官{0}位，使能量点的收益变为原来的{1}倍", points, Effect());
}

}  // namespace idletree
