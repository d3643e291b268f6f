/*
 * Turns clerics into devils and exorcisms every tick, and the two running counts into a bonus and
 * a penalty. Update first works out both rates, then moves exorcised devils from WorkUnDone to
 * WorkDone, then stores the penalty from the devils left and finally the bonus, which has that
 * penalty as a factor. Skills and levels live in lists borrowed from the save record, so StartData
 * must have set the pointers before anything is bought. AutoMate makes the same purchases as the
 * player would, through Buy and BuyUpg, and adds devils for each automatic buyable.
 */
#include "layers/em/EMEntity.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>

#include "core/GlobalCtr.h"
#include "core/NumberText.h"
#include "events/Constant.h"
#include "events/Messenger.h"
#include "layers/bd/BDEntity.h"
#include "layers/bk/BankEntity.h"
#include "layers/jx/JXEntity.h"
#include "layers/sp/SPEntity.h"
#include "layers/tg/TGEntity.h"
#include "layers/wi/WIEntity.h"
#include "persistence/DataManagerPool.h"
#include "persistence/GlobalMgr.h"
#include "persistence/PermanentMgr.h"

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
    // Both pointers refer to the record's own lists, not to copies: buying a level or skill edits
    // the save data directly, and the pointers depend on the record keeping those lists alive.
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

int EMEntity::Level(int id) const {
    // A missing list or an id outside it reads as level 0, so callers need no check of their own.
    if (BuyablesLevelList == nullptr || id < 0 || static_cast<std::size_t>(id) >= BuyablesLevelList->size()) return 0;
    return (*BuyablesLevelList)[static_cast<std::size_t>(id)];
}

void EMEntity::AddLevel(int id) {
    if (BuyablesLevelList == nullptr || id < 0) return;
    // Grows the list with zeros up to the id before counting: id 8 on a list of 7 entries makes it
    // 9 long, then raises the last one to 1.
    if (static_cast<std::size_t>(id) >= BuyablesLevelList->size()) BuyablesLevelList->resize(id + 1, 0);
    ++(*BuyablesLevelList)[static_cast<std::size_t>(id)];
}

void EMEntity::Update(float luojiTime, float) {
    PlayerEntity& player = Player();
    const BigDouble lj(luojiTime);

    // Three soft caps on the running value, each continuous at its threshold.
    BigDouble a = points;
    // The caps run from the highest threshold down, so a large value passes through several:
    // 640,000 skips the first, becomes 160,000 in the second and 4,000 in the third. Run the other
    // way, the third cap would turn 640,000 into 8,000 and the second would never apply.
    if (a >= BigDouble(16000000)) a = a.Sqrt() * BigDouble(4000);
    if (a >= BigDouble(40000)) a = a.Sqrt() * BigDouble(200);
    if (a >= BigDouble(100)) a = a.Sqrt() * BigDouble(10);
    awf = a;

    BigDouble rd;
    BigDouble rx;
    {
        // Every rate below reads the state as it stands before this tick's work.
        EvalScope scope;
        auto& jx = player.Get<JXEntity>(Layer::JX);
        auto& tg = player.Get<TGEntity>(Layer::TG);
        auto& sp = player.Get<SPEntity>(Layer::SP);
        const BigDouble priests = jx.points;
        const bool mg0 = player.Get(Layer::MG).HaveMilestone(0);
        auto skill = [this](int id) { return HaveUpg(id) ? ItemPool.at(id)->Effect() : BigDouble::One; };
        auto jxSkill = [&jx](int id) { return jx.HaveUpg(id) ? jx.JXItemPool.at(id)->Effect() : BigDouble::One; };
        const BigDouble bd1 = player.Get<BDEntity>(Layer::BD).BuyablesPool.at(1)->Effect();
        // An effect of 0 or less counts as 1, since this factor multiplies both rates and would
        // otherwise stop devils altogether.
        const BigDouble temples = bd1 > BigDouble::Zero ? bd1 : BigDouble::One;
        const BigDouble tg2 = tg.DoneChalls(2) ? tg.ChallsPool.at(2)->Effect() : BigDouble::One;
        const BigDouble sp7 = sp.Level(7) > BigDouble::Zero ? sp.BuyablesPool.at(7)->Effect() : BigDouble::One;
        // Factors shared by both rates, so they speed up devils and exorcisms equally.
        const BigDouble both = jxSkill(7) * jxSkill(9) * (mg0 && HaveUpg(8) ? BigDouble(2) : BigDouble::One) * tg2;

        // With 16 clerics no cap applies, and without bonuses this gives 16^1.25 = 32 devils a
        // second.
        rd = awf.Pow(1.25) * skill(4) * skill(5);
        if (HaveUpg(9)) rd *= BigDouble(5);
        if (mg0 && HaveUpg(10)) rd *= BigDouble(3);
        rd = rd * both * temples * sp7;

        // Buyable 4 acts as a percentage of the capped clerics added to the priests: 6 priests, a
        // capped value of 200 and an effect of 5 make 6 + 10 = 16, or 32 a second before the other
        // factors.
        rx = (priests + awf * BuyablesPool.at(4)->Effect() / BigDouble(100)).Pow(1.25) * BuyablesPool.at(1)->Effect() *
             skill(2) * skill(3);
        if (HaveUpg(8)) rx *= BigDouble(10);
        rx *= both;
        if (player.Get<BankEntity>(Layer::BK).banking() == 15) {
            // The penalty of business 6: a rate of 32 becomes 2 - 1 = 1. Raising the rate to at
            // least 1 first keeps the result from going below 0.
            rx = BigDouble::Max(rx, BigDouble::One).Pow(0.2) - BigDouble::One;
        }
        // The temple and spell factors come after the penalty and so keep their full strength. The
        // floor lets each priest exorcise at least one devil a second, even under business 6.
        rx = BigDouble::Max(rx * temples * sp7, priests);
    }
    WorkUndonePerSec = rd;
    WorkDonePerSec = rx;

    // Only standing devils can be exorcised; this tick's new ones wait for the next.
    const BigDouble exorcised = BigDouble::Min(rx * lj, WorkUnDone);
    // The exorcised amount is fixed before either count moves, so both sides use the same number.
    // With 30 devils standing, 20 arriving, a rate of 50 and one second, WorkDone gains 30 and
    // WorkUnDone ends at 30 + 20 - 30 = 20.
    WorkDone = BigDouble::Max(WorkDone + exorcised, BigDouble::Zero);
    WorkUnDone = BigDouble::Max(WorkUnDone + rd * lj, BigDouble::Zero);
    WorkUnDone = BigDouble::Max(WorkUnDone - exorcised, BigDouble::Zero);

    // The second challenge freezes what exorcisms give.
    if (player.Get<TGEntity>(Layer::TG).HaveChalls(2)) return;

    {
        EvalScope scope;
        // With no devils the logarithm is 0 and the root is 1, leaving just buyable 6's effect.
        // Once the count plus 1 reaches the seventh power of wueLog, the root is the cube root of
        // 8, which halves the result.
        BigDouble t = BigDouble::One /
                      BigDouble(std::cbrt((WorkUnDone + BigDouble::One).Log10() / wueLog.Log10() + 1.0)) *
                      BuyablesPool.at(6)->Effect();
        if (HaveUpg(7)) t *= ItemPool.at(7)->Effect();
        // NaN is replaced by 1 here because the bonus below multiplies by this value and would
        // turn NaN as well.
        WorkUndoneEffect = t.IsNaN() ? BigDouble::One : t;
    }
    {
        // Skill 6 reads the penalty just stored.
        EvalScope scope;
        auto& wi = player.Get<WIEntity>(Layer::WI);
        auto& sp = player.Get<SPEntity>(Layer::SP);
        // The added 1 makes the bonus start at 1 with nothing exorcised; 31 exorcised give 32^0.8
        // = 16 before the other factors.
        BigDouble v = (WorkDone + BigDouble::One).Pow(0.8) * BuyablesPool.at(5)->Effect() * WorkUndoneEffect;
        if (HaveUpg(6)) v *= ItemPool.at(6)->Effect();
        if (sp.Level(9) > BigDouble::Zero) v *= sp.BuyablesPool.at(9)->Effect();
        if (wi.HaveUpg(2)) v *= wi.ItemPool.at(2)->Effect();
        v *= wi.BuyablesPool.at(4)->Effect();
        // Business 1's square root comes last, so it covers every factor above: 16 would become 4.
        if (player.Get<BankEntity>(Layer::BK).banking() == 1) v = v.Pow(0.5);
        WorkDoneEffect = v;
    }
}

void EMEntity::AutoMate() {
    PlayerEntity& player = Player();
    if (GlobalCtr::I().AdAutoEM) {
        // Worked out once, so every purchase in this pass adds the same number of devils: about
        // 2,970 with no JX points. Each buyable gets at most one purchase per call.
        const BigDouble devils = ((player.Get(Layer::JX).points + BigDouble::One) * BigDouble(600)).Pow(1.25);
        for (int id = 1; id <= BuyableCount; ++id) {
            BuyablesBase& buyable = *BuyablesPool.at(id);
            if (!buyable.Unl() || !buyable.CanAfford()) continue;
            buyable.Buy();
            WorkUnDone += devils;
        }
    }
    if (player.Get(Layer::MG).HaveMilestone(3) && !player.Get<TGEntity>(Layer::TG).HaveChalls(2)) {
        player.DoReset(Layer::EM, false);
    }
    if (DataManagerPool::Instance().GetModel<PermanentMgr>()->AutoFinderUpgrade()) {
        // Skill 10 opens the magic towers: that stays the player's own choice.
        for (int id = 1; id <= 9; ++id) {
            // BuyUpg itself only asks CanAfforUpg, so whether the skill is unlocked has to be
            // tested here. CanAfforUpg comes before the lookup because it refuses ids that have no
            // item in the pool.
            if (HaveUpg(id) || !CanAfforUpg(id) || !ItemPool.at(id)->Unl()) continue;
            BuyUpg(id);
        }
    }
}

bool EMEntity::GetCanAfforUpg(int id) {
    auto it = ItemPool.find(id);
    if (it == ItemPool.end() || !it->second) return false;
    // Refusing an owned skill keeps each id from being bought, and listed, twice.
    return points >= it->second->Cost() && !HaveUpg(id);
}

void EMEntity::BuyUpg(int id) {
    if (!CanAfforUpg(id)) return;
    // Only the current clerics are spent; best and total stay as they were.
    points -= ItemPool.at(id)->Cost();
    ItemList->push_back(id);
    if (id == 10) Record().SetMG_Unl(true);
}

bool EMEntity::ResetsNothing() {
    PlayerEntity& player = Player();
    return player.Get(Layer::MG).HaveMilestone(0) && player.Get(Layer::JX).HaveMilestone(6);
}

void EMEntity::ResetOtherLayer() {
    Player().Get(Layer::ZF).ResetData();
    GlobalCtr::I().SetNumber(BigDouble::Zero);
    Messenger<>::Broadcast(Constant::ResetLevel);
}

void EMEntity::ResetData() {
    points = BigDouble::Zero;
    best = BigDouble::Zero;
    total = BigDouble::Zero;
    if (BuyablesLevelList != nullptr) {
        // The list is lengthened first because fill_n writes BuyableCount + 1 entries without
        // checking that they exist.
        if (BuyablesLevelList->size() < static_cast<std::size_t>(BuyableCount + 1)) {
            BuyablesLevelList->resize(BuyableCount + 1, 0);
        }
        std::fill_n(BuyablesLevelList->begin(), BuyableCount + 1, 0);
    }
    if (ItemList != nullptr) ItemList->clear();
    WorkDone = BigDouble::Zero;
    WorkUnDone = BigDouble::Zero;
    // The effects are multipliers, so they restart at 1 while the counts and rates restart at 0.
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
        // Compares exponents rather than amounts: 10,000 clerics are capped to 1,000, so the share
        // is 3 / 4, shown as 75%. Raising both sides to at least 100 keeps the divisor at 2 or
        // more, and clerics spent back below 100 show 100%.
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
    // The first figure is the net rate and turns negative when exorcisms outpace arrivals.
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

BigDouble EMEntity::GetBaseAmount() { return Player().Gold(); }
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
