#include "layers/bd/BDEntity.h"

#include "core/GlobalCtr.h"
#include "core/NumberText.h"
#include "core/PlayerEntity.h"
#include "events/Constant.h"
#include "events/Messenger.h"
#include "layers/tg/TGEntity.h"
#include "layers/wi/WIEntity.h"
#include "persistence/GlobalMgr.h"

namespace idletree {

void BDEntity::Init() {
    CreateInstanceFromFileName("BDBuyables", 7, BuyablesPool);
    StartData();
}

void BDEntity::StartData() {
    EntityBase::StartData();
    GlobalMgr& record = *GlobalCtr::I().globalMgr;
    points = BigDouble::Parse(record.BD_currentPoint());
    best = BigDouble::Parse(record.BD_MaxPoint());
    total = BigDouble::Parse(record.BD_TotalPoint());
    building = record.BD_Building();
    progress = BigDouble(record.BD_Progress());
    // A damaged record must not leave a research nobody can stop, or progress that never grows.
    if (building != 0 && !BuyablesPool.contains(building)) building = 0;
    if (!progress.IsFinite()) progress = BigDouble::Zero;
    exponent = 1.01f;
    type = 2;
    BuyablesLevelList.clear();
    for (const auto& [key, text] : record.BD_Buyable()) BuyablesLevelList[key] = BigDouble::Parse(text);
    // Every research has a level, so readers never meet a missing key.
    for (const auto& entry : BuyablesPool) BuyablesLevelList.try_emplace(entry.first, BigDouble::Zero);
    unl = record.BD_Unl();
    // From the temples at once: point generation and gold read it before the first tick does.
    penalty = BigDouble::One / BigDouble::Max(points, BigDouble::One);
}

BigDouble BDEntity::Level(int k) const {
    auto it = BuyablesLevelList.find(k);
    return it == BuyablesLevelList.end() ? BigDouble::Zero : it->second;
}

bool BDEntity::GetLayerShown() { return GlobalCtr::I().Player->Get(Layer::MG).HaveMilestone(1); }

BigDouble BDEntity::GetBaseAmount() { return GlobalCtr::I().Player->Get(Layer::JX).points; }

BigDouble BDEntity::ComputeEffect() {
    PlayerEntity& player = *GlobalCtr::I().Player;
    BigDouble e = points;
    auto& tg = player.Get<TGEntity>(Layer::TG);
    if (tg.DoneChalls(1)) e *= tg.ChallsPool.at(1)->Effect();
    if (BuyablesLevelList.contains(5)) e *= BuyablesPool.at(5)->Effect();
    e *= player.Get<WIEntity>(Layer::WI).BuyablesPool.at(4)->Effect();
    // The penalty follows the temples, so every read of the speed keeps it current.
    penalty = BigDouble::One / BigDouble::Max(points, BigDouble::One);
    return BigDouble::Max(e, points);
}

void BDEntity::Update(float luojiTime, float) {
    const BigDouble lj(luojiTime);
    BigDouble d = Effect() * lj;
    if (!d.IsFinite()) d = lj;  // a broken speed still advances at one per second
    progress += d;
    auto running = BuyablesPool.find(building);
    if (building == 0 || running == BuyablesPool.end()) {
        progress = BigDouble::Zero;
        return;
    }
    // One level per tick at most; what is left over counts towards the next.
    const BigDouble cost = running->second->Cost();
    if (progress >= cost) {
        progress -= cost;
        BuyablesLevelList[building] += BigDouble::One;
    }
}

void BDEntity::ResetOtherLayer() { GlobalCtr::I().Player->ResetBaseLayers(); }

void BDEntity::ResetData() {
    points = BigDouble::Zero;
    best = BigDouble::Zero;
    total = BigDouble::Zero;
    building = 0;
    progress = BigDouble::Zero;
    for (auto& entry : BuyablesLevelList) entry.second = BigDouble::Zero;
}

std::string BDEntity::GetMicrotabs() {
    if (points < BigDouble::One) return {};
    const BigDouble speed = Effect();  // refreshes penalty, which the text shows after it
    return FormatText("您拥有{0}神庙，获得了{1}研究速度，使怪物掉落金币和能量点产量变为原来的^{2},直到停止研究为止",
                      BigDouble::Max(points, BigDouble::Zero), speed, penalty);
}

std::string BDEntity::MainDisplay() {
    EvalScope scope;
    if (points < BigDouble::One) return {};
    const BigDouble speed = Effect();
    sb.clear();
    sb += "您拥有：";
    sb += NumberText(points);
    sb += "神庙\n";
    sb += "获得了";
    sb += NumberText(speed);
    sb += "研究速度(也跟目前的金币数量有关)，但也会使怪物掉落金币和能量点产量变为原来的 ^";
    sb += NumberText(penalty);
    sb += "直到您停止研究为止";
    return sb;
}

std::string BDEntity::EffectDescription() { return FormatText("使能量点和怪物掉落金币变为原来的{0}倍", Effect()); }

}  // namespace idletree
