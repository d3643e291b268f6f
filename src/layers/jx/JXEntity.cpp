/*
 * Runs the priest layer: loads its state, spends priests on skills and milestones, resets the
 * layers below and computes the multiplier that priests give. Init fills the two item pools and
 * then calls StartData, which must run before a purchase because it binds the owned lists to the
 * save record. Item objects supply the prices, while ownership is kept as ids in those lists.
 * AutoMate triggers the purchase of priests itself but only announces skills that could be bought.
 */
#include "layers/jx/JXEntity.h"

#include <algorithm>

#include "core/GlobalCtr.h"
#include "core/NumberText.h"
#include "events/Constant.h"
#include "events/Messenger.h"
#include "layers/bk/BankEntity.h"
#include "layers/tg/TGEntity.h"
#include "layers/wi/WIEntity.h"
#include "persistence/DataManagerPool.h"
#include "persistence/GlobalMgr.h"
#include "persistence/PermanentMgr.h"

namespace idletree {

namespace {

PlayerEntity& Player() { return *GlobalCtr::I().Player; }
GlobalMgr& Record() { return *GlobalCtr::I().globalMgr; }

// A list not yet bound counts as empty, so ownership queries made before StartData answer false.
bool Contains(const std::vector<int>* list, int id) {
    return list != nullptr && std::find(list->begin(), list->end(), id) != list->end();
}

}  // namespace

void JXEntity::Init() {
    CreateInstanceFromFileName("JxUpgItem", 10, JXItemPool);
    CreateInstanceFromFileName("JXMilestonItem", 11, MillstonPool);
    StartData();
}

// The two lists are pointers into the save record, so a purchase or reset changes the record at
// once; points, best and total are values parsed from its text.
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
    PlayerEntity& player = Player();
    // The third challenge forbids buying priests automatically.
    if (player.Get(Layer::MG).HaveMilestone(2) && !player.Get<TGEntity>(Layer::TG).HaveChalls(3)) {
        player.DoReset(Layer::JX, false);
    }
    // This setting governs only the skill announcements; the automatic purchase of priests above
    // has already had its turn.
    if (!DataManagerPool::Instance().GetModel<PermanentMgr>()->AutoWorkerUpgrade()) return;
    // The layer only announces what could be bought; the side panel buys in order.
    for (int id = 1; id <= 10; ++id) {
        if (HaveUpg(id) || !CanAfforUpg(id)) continue;
        if (!JXItemPool.at(id)->Unl()) continue;
        Messenger<>::Broadcast(Constant::AutoMateBuyJXUpg);
    }
}

bool JXEntity::GetCanAfforUpg(int id) {
    // A missing or empty pool entry answers false, which is what lets BuyUpg and AutoMate use
    // at(id) after this test.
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
    // The list's size is the next milestone's id, which keeps the ids in unbroken order. With four
    // held, next is 4 and costs 5 priests. Once all eleven are held, id 11 is not in the pool and
    // the call does nothing.
    const int next = static_cast<int>(MillstonItemList->size());
    if (!CanAfforMeilSton(next)) return;
    points -= MillstonPool.at(next)->RequirementDesc();
    MillstonItemList->push_back(next);
    Messenger<>::Broadcast(Constant::ShowAutoMateZF);
    Messenger<>::Broadcast(Constant::ShowAutoMateEM);
}

bool JXEntity::ResetsNothing() { return false; }

void JXEntity::ResetOtherLayer() {
    // From the third magic-tower milestone on, buying a priest costs the lower layers nothing.
    PlayerEntity& player = Player();
    if (player.Get(Layer::MG).HaveMilestone(2)) return;
    player.Get(Layer::ZF).ResetData();
    player.Get(Layer::EM).ResetData();
    GlobalCtr::I().SetNumber(BigDouble::Zero);
    Messenger<>::Broadcast(Constant::ResetLevel);
}

// Clearing goes through the pointers and so empties the save record's lists too. unl is left as it
// is, so a layer once unlocked stays shown.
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

BigDouble JXEntity::GetBaseAmount() { return Player().Gold(); }
BigDouble JXEntity::GetRequires() { return BigDouble(15000); }
BigDouble JXEntity::ComputeGainMult() { return BigDouble::One; }
BigDouble JXEntity::ComputeGainExp() { return BigDouble::One; }
bool JXEntity::GetCanBuyMax() { return HaveMilestone(8); }

BigDouble JXEntity::ComputeEffect() {
    PlayerEntity& player = Player();
    // With 8 priests this is 9^2 = 81, or 10^3 = 1000 with skill 6. Milestone 10 turns that 1000
    // into 1E9, and banking mode 1 then takes the square root, about 31,623, before the WI
    // exponent applies.
    BigDouble v = HaveUpg(6) ? (points + BigDouble(2)).Pow(3) : (points + BigDouble::One).Pow(2);
    if (HaveMilestone(10)) v = v.Pow(3);
    if (player.Get<BankEntity>(Layer::BK).banking() == 1) v = v.Pow(0.5);
    return v.Pow(player.Get<WIEntity>(Layer::WI).BuyablesPool.at(4)->Effect());
}

std::string JXEntity::GetMicrotabs() {
    return FormatText("您拥有神官{0}位，使能量点的收益变为原来的{1}倍", points, Effect());
}

}  // namespace idletree
