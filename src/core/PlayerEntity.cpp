#include "core/PlayerEntity.h"

#include <algorithm>

#include "core/GlobalCtr.h"
#include "events/Constant.h"
#include "events/Messenger.h"
#include "layers/bd/BDEntity.h"
#include "layers/bk/BankEntity.h"
#include "layers/em/EMEntity.h"
#include "layers/jx/JXEntity.h"
#include "layers/mg/MGEntity.h"
#include "layers/so/SOEntity.h"
#include "layers/sp/SPEntity.h"
#include "layers/tg/TGEntity.h"
#include "layers/wi/WIEntity.h"
#include "layers/zf/ZFEntity.h"
#include "persistence/GlobalMgr.h"
#include "platform/ChangeCount.h"

namespace idletree {

namespace {

// What a static layer's next point costs once it holds `count` points: B^(count^p / x) ×
// GainMult × Requires, and never below Requires.
BigDouble StaticPrice(EntityBase& e, const BigDouble& count, const BigDouble& x) {
    const BigDouble req = e.Requires();
    return BigDouble::Max(e.Base().Pow(count.Pow(BigDouble(e.exponent)) / x) * e.GainMult() * req, req);
}

bool LevelAboveZero(const std::map<int, BigDouble>& levels, int id) {
    auto it = levels.find(id);
    return it != levels.end() && it->second > BigDouble::Zero;
}

}  // namespace

void PlayerEntity::OnInit() {
    // Every layer exists before any Init runs, so Init and StartData may look up any other layer.
    layerDic[Layer::ZF] = std::make_unique<ZFEntity>();
    layerDic[Layer::JX] = std::make_unique<JXEntity>();
    layerDic[Layer::EM] = std::make_unique<EMEntity>();
    layerDic[Layer::BK] = std::make_unique<BankEntity>();
    layerDic[Layer::MG] = std::make_unique<MGEntity>();
    layerDic[Layer::BD] = std::make_unique<BDEntity>();
    layerDic[Layer::SP] = std::make_unique<SPEntity>();
    layerDic[Layer::SO] = std::make_unique<SOEntity>();
    layerDic[Layer::WI] = std::make_unique<WIEntity>();
    layerDic[Layer::TG] = std::make_unique<TGEntity>();
    for (auto& [layer, entity] : layerDic) entity->Init();
}

void PlayerEntity::OnUpdate(float luojiTime, float realTime) {
    if (Get<BankEntity>(Layer::BK).banking() == 16) luojiTime = std::min(luojiTime, 0.05f);
    GlobalCtr& ctr = GlobalCtr::I();
    EntityBase& zf = Get(Layer::ZF);
    {
        // Up to the end of the gold's update only the energy points, their rate and the gold
        // change, so an effect is computed again only once one of those it read has changed.
        EvalCarry carry({{Volatile::Energy, {ctr.globalMgr ? ctr.globalMgr->NumberLocation() : nullptr}},
                         {Volatile::Rate, {&ctr.ConstantPointGen}},
                         {Volatile::Gold, {&zf.points, &zf.best, &zf.total}}});
        ctr.SetNumber(ctr.Number() + BigDouble(luojiTime) * PointGen());
        zf.Update(luojiTime, realTime);
    }
    for (auto& [layer, entity] : layerDic) {
        if (entity.get() != &zf) entity->Update(luojiTime, realTime);
        entity->AutoMate();
    }
    ChangeCount::Note();
}

void PlayerEntity::ResetBaseLayers() {
    // Also when a challenge is left, which clears them without a reset of its own.
    Messenger<>::Broadcast(Constant::BeforeReset);
    Get(Layer::ZF).ResetData();
    Get(Layer::EM).ResetData();
    Get(Layer::BK).ResetData();
    Get(Layer::JX).ResetData();
    Messenger<>::Broadcast(Constant::ClearJXUI);
    Get(Layer::SP).ResetData();
    GlobalCtr::I().SetNumber(BigDouble::Zero);
    Messenger<>::Broadcast(Constant::ResetLevel);
}

BigDouble PlayerEntity::PointGen() {
    EvalScope scope;
    auto& zf = Get<ZFEntity>(Layer::ZF);
    auto& jx = Get<JXEntity>(Layer::JX);
    auto& bk = Get<BankEntity>(Layer::BK);
    auto& mg = Get<MGEntity>(Layer::MG);
    auto& sp = Get<SPEntity>(Layer::SP);
    auto& so = Get<SOEntity>(Layer::SO);
    auto& bd = Get<BDEntity>(Layer::BD);
    auto& tg = Get<TGEntity>(Layer::TG);
    auto zfUpg = [&](int id) { return zf.ZFItemPool.at(id)->Effect(); };

    BigDouble g = BigDouble::One;
    if (zf.HaveUpg(1)) g *= zfUpg(1);
    if (zf.HaveUpg(6)) g *= zfUpg(4);
    if (zf.HaveUpg(8)) g *= zfUpg(8);
    // Skills 4 and 8 (with the whole chain below them) are only evaluated for the owners of the
    // upgrades that use them.
    const bool zf10 = zf.HaveUpg(10);
    const bool jx3 = jx.HaveUpg(3);
    if (zf10 || jx3) {
        const BigDouble r = zfUpg(4) * zfUpg(8);
        if (zf10) g *= r;
        if (jx3) g *= r;
    }
    g = g * jx.Effect() * mg.Effect();
    for (int i = 1; i <= 3; ++i) {
        if (bk.HaveBuyables(i)) g *= bk.BuyablesPool.at(i)->Effect();
    }
    const BigDouble spEffect = sp.Effect();
    if (spEffect > BigDouble::Zero) g *= spEffect;
    if (LevelAboveZero(sp.BuyablesLevelList, 5)) g *= sp.BuyablesPool.at(5)->Effect();
    const BigDouble soEffect = so.Effect();
    if (soEffect > BigDouble::Zero) g *= soEffect;
    BigDouble m = BigDouble::One;
    for (int k = 1; k <= 10; ++k) {
        if (LevelAboveZero(mg.BuyablesLevelList, k)) m *= mg.BuyablesPool.at(k)->Effect();
    }
    g *= m;
    switch (bk.banking()) {
        case 1: g = g.Pow(0.5); break;
        case 2: g = g.Pow(0.33333); break;
        case 4: g = g.Pow(0.1); break;
        case 8: g = zf.points.Pow(0.1) - BigDouble::One; break;
        case 16: {
            const BigDouble b(bk.bankTime);
            g = BigDouble::One / (g.Pow(b * b) + BigDouble::One);
            break;
        }
        default: break;
    }
    if (tg.HaveChalls(1)) g = g.Pow(0.5);
    if (bd.building != 0) g = g.Pow(BigDouble(bd.penalty));
    GlobalCtr& ctr = GlobalCtr::I();
    if (ctr.AdDouble) g *= BigDouble(2);
    ctr.ConstantPointGen = g;
    return g;
}

BigDouble PlayerEntity::GetResetGain(Layer layer, int layerType) {
    EvalScope scope;
    EntityBase& e = Get(layer);
    const int t = layerType == -1 ? e.type : layerType;
    const BigDouble base = e.Base();
    const double p = static_cast<double>(e.exponent);
    const BigDouble x = e.GainExp();
    if (x == BigDouble::Zero) return BigDouble::Zero;
    if (t == 1) {
        if (e.BaseAmount() < e.Requires()) return BigDouble::Zero;
        const BigDouble gain = ((e.BaseAmount() / e.Requires()).Pow(p) * e.GainMult()).Pow(x).Floor();
        return BigDouble::Max(gain, BigDouble::Zero);
    }
    if (t == 2) {
        if (!e.CanBuyMax() || e.BaseAmount() < e.Requires()) return BigDouble::One;
        const BigDouble q = e.BaseAmount() / e.Requires() / e.GainMult();
        const BigDouble s = BigDouble(BigDouble::Log10(BigDouble::Max(q, BigDouble::One)) / base.Log10()) * x;
        const BigDouble r = s.Pow(1.0 / p);
        BigDouble n = r.Floor();
        // A count that should be whole (the amount is exactly a price) may come out just under it:
        // when it is that near, the price of that count itself decides, as it does for one point.
        const BigDouble next = n + BigDouble::One;
        if (next - r <= next * BigDouble(1e-9)) {
            if (ReachesThreshold(e.BaseAmount(), StaticPrice(e, next, x))) n = next;
        }
        const BigDouble gain = n - e.points + BigDouble::One;
        return BigDouble::Max(gain, BigDouble::One);
    }
    return BigDouble::Zero;
}

BigDouble PlayerEntity::GetNextAt(Layer layer, bool canMax, int useType) {
    EvalScope scope;
    EntityBase& e = Get(layer);
    const int t = useType < 0 ? e.type : useType;
    const BigDouble p(e.exponent);
    const BigDouble x = e.GainExp();
    if (x == BigDouble::Zero) return BigDouble::NaN;
    if (t == 2) {
        BigDouble a = BigDouble::Zero;
        if (canMax && e.CanBuyMax() && ReachesThreshold(e.BaseAmount(), GetNextAt(layer, false, -1)))
            a = GetResetGain(layer, -1);
        return StaticPrice(e, e.points + a, x);
    }
    if (t != 1) return BigDouble::Zero;
    BigDouble g = GetResetGain(layer, -1) + BigDouble::One;
    if (g >= BigDouble(10000000)) g = (g / BigDouble(5000000)).Pow(2.0);
    // The inverse of the gain: the amount over the requirement at which it reaches g.
    const BigDouble n = (g.Pow(BigDouble::One / x) / e.GainMult()).Pow(BigDouble::One / p);
    const BigDouble req = e.Requires();
    return BigDouble::Max(n * req, req);
}

bool PlayerEntity::CanNextAt(Layer layer) {
    EvalScope scope;
    return ReachesThreshold(Get(layer).BaseAmount(), GetNextAt(layer, false, -1));
}

bool PlayerEntity::ReachesThreshold(const BigDouble& amount, const BigDouble& next) {
    return amount >= next || amount >= next * BigDouble(1.0 - kThresholdSlack);
}

void PlayerEntity::DoReset(Layer layer, bool force) {
    Get<TGEntity>(Layer::TG).CompleteChalls();
    EntityBase& e = Get(layer);
    if (!force) {
        BigDouble gain;
        {
            EvalScope scope;
            if (e.BaseAmount() < e.Requires()) return;
            gain = GetResetGain(layer, -1);
            if (e.type == 2) {
                if (!ReachesThreshold(e.BaseAmount(), GetNextAt(layer, false, -1))) return;
                if (!e.CanBuyMax()) gain = BigDouble::One;
            }
        }
        AddPoints(layer, gain);
        if (!e.unl) e.unl = true;
    }
    if (!e.ResetsNothing()) {
        // A kill still waiting for its death step belongs to the game before the reset: it is paid
        // now, and what the reset clears goes with it.
        Messenger<>::Broadcast(Constant::BeforeReset);
        e.ResetOtherLayer();
    }
}

void PlayerEntity::AddPoints(Layer layer, const BigDouble& gain) {
    EntityBase& e = Get(layer);
    e.points = BigDouble::Max(e.points + gain, BigDouble::Zero);
    e.best = BigDouble::Max(e.best, e.points);
    e.total = e.total + gain;
}

}  // namespace idletree
