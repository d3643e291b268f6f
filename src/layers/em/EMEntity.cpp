#include "layers/em/EMEntity.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>

#include "core/GlobalCtr.h"
#include "core/NumberText.h"
#include "events/Constant.h"
#include "events/Messenger.h"
#include "layers/tg/TGEntity.h"
#include "persistence/GlobalMgr.h"

namespace idletree {

namespace {

PlayerEntity& Player() { return *GlobalCtr::I().Player; }
GlobalMgr& Record() { return *GlobalCtr::I().globalMgr; }

// A devil or exorcism count that is not a number restarts at 1 rather than poisoning every rate.
BigDouble ParseCount(const std::string& text) {
    std::optional<BigDouble> v = BigDouble::TryParse(text);
    return v && !v->IsNaN() ? *v : BigDouble::One;
}

}  // namespace

void EMEntity::Init() {
    CreateInstanceFromFileName("EMUpgrades", 10, ItemPool);
    CreateInstanceFromFileName("Buyables", BuyableCount, BuyablesPool);
    StartData();
}

void EMEntity::StartData() {
    EntityBase::StartData();
    GlobalMgr& record = Record();
    points = BigDouble::Parse(record.EM_currentPoint());
    best = BigDouble::Parse(record.EM_MaxPoint());
    total = BigDouble::Parse(record.EM_TotalPoint());
    WorkDone = ParseCount(record.WorkDone());
    WorkUnDone = ParseCount(record.WorkUnDone());
    exponent = 0.6f;
    type = 2;
    BuyablesLevelList = &record.EM_Buyable();
    ItemList = &record.EM_upgList();
    unl = record.EM_Unl();
    // One level per buyable plus the unused index 0. A shorter saved list is padded too, so that
    // every buyable's level can be read.
    if (BuyablesLevelList->size() < static_cast<std::size_t>(BuyableCount + 1)) {
        BuyablesLevelList->resize(BuyableCount + 1, 0);
    }
}

bool EMEntity::HaveUpg(int id) {
    return ItemList != nullptr && std::find(ItemList->begin(), ItemList->end(), id) != ItemList->end();
}

bool EMEntity::HaveMilestone(int) { return false; }

bool EMEntity::HaveBuyables(int id) {
    return BuyablesLevelList != nullptr && id >= 0 && static_cast<std::size_t>(id) < BuyablesLevelList->size() &&
           (*BuyablesLevelList)[static_cast<std::size_t>(id)] > 0;
}

void EMEntity::Update(float, float) {
    // Formula arrives with the layer's own rules; a new game's value until then.
}

void EMEntity::AutoMate() {
    // Formula arrives with the layer's own rules; a new game's value until then.
}

bool EMEntity::GetCanAfforUpg(int id) {
    auto it = ItemPool.find(id);
    if (it == ItemPool.end() || !it->second) return false;
    return points >= it->second->Cost() && !HaveUpg(id);
}

void EMEntity::BuyUpg(int id) {
    if (!CanAfforUpg(id)) return;
    points -= ItemPool.at(id)->Cost();
    ItemList->push_back(id);
    if (id == 10) Record().SetMG_Unl(true);
}

bool EMEntity::ResetsNothing() {
    PlayerEntity& player = Player();
    return player.Get(Layer::MG).HaveMilestone(0) && player.Get(Layer::JX).HaveMilestone(6);
}

void EMEntity::ResetOtherLayer() {
    // Formula arrives with the layer's own rules; a new game's value until then.
}

void EMEntity::ResetData() {
    points = BigDouble::Zero;
    best = BigDouble::Zero;
    total = BigDouble::Zero;
    if (BuyablesLevelList != nullptr) {
        if (BuyablesLevelList->size() < static_cast<std::size_t>(BuyableCount + 1)) {
            BuyablesLevelList->resize(BuyableCount + 1, 0);
        }
        std::fill_n(BuyablesLevelList->begin(), BuyableCount + 1, 0);
    }
    if (ItemList != nullptr) ItemList->clear();
    WorkDone = BigDouble::Zero;
    WorkUnDone = BigDouble::Zero;
    WorkDoneEffect = BigDouble::One;
    WorkUndoneEffect = BigDouble::One;
    WorkUndonePerSec = BigDouble::Zero;
    WorkDonePerSec = BigDouble::Zero;
    Messenger<>::Broadcast(Constant::ResetEM);
}

std::string EMEntity::ResourceName() { return "教士"; }
std::string EMEntity::BaseResourceName() { return "金币"; }

std::string EMEntity::MainDisplay() {
    EvalScope scope;
    sb.clear();
    if (best >= BigDouble(100)) {
        const double share = std::min(BigDouble::Max(awf, BigDouble(100)).Log10() /
                                          BigDouble::Max(points, BigDouble(100)).Log10(),
                                      1.0);
        sb += FormatText("超过<color=#d4edf4>100</color>以后，教士的效果将开始下降,目前效果：{0}%。",
                         BigDouble(share * 100));
    }
    sb += FormatText("您已驱除 <color=##f2eadd>{0}</color> 魔鬼,可提升金币【技能】1,2,3,4,5,7的效果至 "
                     "<color=#f6c2c2>{1}</color> 倍。",
                     WorkDone, WorkDoneEffect);
    sb += FormatText("您有: <color=#57BE85>{0}</color> 魔鬼,使驱魔效果变为原来的 <color=#f6c2c2>^{1}</color> 。",
                     WorkUnDone, WorkUndoneEffect);
    sb += FormatText("教士每秒带来 <color=#f9fbba>{0}</color> 魔鬼,神官每秒驱除 <color=#f6c2c2>{1}</color> 魔鬼。",
                     WorkUndonePerSec, WorkDonePerSec);
    sb += FormatText("【每秒实际上带来 <color=#d4edf4>{0}</color> 魔鬼,驱除 <color=#f6c2c2>{1}</color> 魔鬼。】",
                     WorkUndonePerSec - WorkDonePerSec, WorkDonePerSec);
    return sb;
}

BigDouble EMEntity::GetBase() { return BigDouble(5000); }

bool EMEntity::GetLayerShown() {
    PlayerEntity& player = Player();
    const bool reached = player.Get(Layer::JX).HaveMilestone(3) || unl || player.Get(Layer::MG).unl;
    auto& tg = player.Get<TGEntity>(Layer::TG);
    return reached && (tg.HaveChalls(0) || tg.HaveChalls(1));
}

BigDouble EMEntity::GetBaseAmount() { return Player().Get(Layer::ZF).points; }
BigDouble EMEntity::GetRequires() {
    static const BigDouble requirement = BigDouble::Parse("1E20");
    return requirement;
}
BigDouble EMEntity::ComputeGainMult() { return BigDouble::One; }
BigDouble EMEntity::ComputeGainExp() { return BigDouble::One; }

bool EMEntity::GetCanBuyMax() {
    PlayerEntity& player = Player();
    return player.Get(Layer::JX).HaveUpg(8) || player.Get(Layer::MG).HaveMilestone(0);
}

// Clerics work through exorcisms and devils; the layer has no effect of its own.
BigDouble EMEntity::ComputeEffect() { return BigDouble::Zero; }

std::string EMEntity::GetMicrotabs() { return MainDisplay(); }

}  // namespace idletree
