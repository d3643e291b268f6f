/*
 * Runs the tomb layer: it loads the layer's state from the save record, spends tombs on
 * milestones, and takes challenges from entry to completion or surrender. StartData must run
 * first, because it points the milestone and challenge lists into the record, so later purchases
 * and completions are written there directly; the numbers and flags are copies. A challenge card
 * leads through ClickChallCard to EnterChalls or LeaveChalls, while a reset reaches CompleteChalls
 * before it clears anything. Entering, switching and completing go through SetNowChalls, which
 * frees the bank from a business the old challenge forced.
 */
#include "layers/tg/TGEntity.h"

#include <algorithm>

#include "core/GlobalCtr.h"
#include "core/NumberText.h"
#include "events/Constant.h"
#include "events/Messenger.h"
#include "layers/bd/BDEntity.h"
#include "layers/bk/BankEntity.h"
#include "layers/jx/JXEntity.h"
#include "layers/mg/MGEntity.h"
#include "persistence/GlobalMgr.h"
#include "platform/Log.h"

namespace idletree {

namespace {

PlayerEntity& Player() { return *GlobalCtr::I().Player; }

// A null list counts as empty, so milestone and challenge queries answer false until StartData has
// set the pointers.
bool Contains(const std::vector<int>* list, int id) {
    return list != nullptr && std::find(list->begin(), list->end(), id) != list->end();
}

// Challenges 5 and 6 hold the bank in their business while they run; it ends with them however
// they stop (the bank is hidden meanwhile, and the business may not even be unlocked, so nothing
// else could end it).
void EndForcedBusiness(int chall) {
    // Challenge 5 pairs with business 3 and challenge 6 with business 4. A bank in some other
    // business is left alone, as is one whose old challenge is 0 to 4.
    auto& bank = Player().Get<BankEntity>(Layer::BK);
    if ((chall == 5 && bank.banking() == 3) || (chall == 6 && bank.banking() == 4)) bank.Setbanking(0);
}

}  // namespace

void TGEntity::Init() {
    // The counts must match the classes registered in TGItemFactories. Milestone ids start at 0,
    // since BuyMeilston uses the owned count as the next id; challenge ids start at 1, since 0
    // means that none runs.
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
    // Pointers, not copies: push_back on these lists changes the record itself. The record must
    // therefore outlive this entity's use of them.
    MillstonItemList = &record.TG_MialStonList();
    ChallsList = &record.TG_ChallsList();
    nowChall = record.TG_NowChall();
    // Cleared first, so that a second load does not keep keys which the new record lacks.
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
    // The test is on the energy points held at this moment, and equality is enough: challenge 4
    // completes at exactly 1E50. Below the goal the challenge simply keeps running.
    if (GlobalCtr::I().Number() >= it->second->Goal()) {
        ChallsList->push_back(nowChall);
        SetNowChalls(0);
    }
}

bool TGEntity::GetLayerShown() {
    // Once unl is set the layer stays visible, even if the temple research falls back below level
    // 1.
    return GlobalCtr::I().Player->Get<BDEntity>(Layer::BD).Level(4) >= BigDouble::One || unl;
}

BigDouble TGEntity::GetBaseAmount() { return GlobalCtr::I().Player->Gold(); }

// Nothing reads the result; the read only refreshes the queue's fields.
BigDouble TGEntity::ComputeEffect() {
    territoryRed = BigDouble::One;
    soldierRed = BigDouble::One;
    const BigDouble research6 = Player().Get<BDEntity>(Layer::BD).Level(6);
    // One slot per ten tombs plus sqrt(research + 1) - 1, rounded down at the end. With 25 tombs
    // and research level 3 that is 2.5 + 2 - 1 = 3.5, so 3.
    queueLength = (points / BigDouble(10) + (research6 + BigDouble::One).Pow(0.5) - BigDouble::One).Floor();
    return BigDouble::Zero;
}

void TGEntity::AutoMate() {
    if (!autoAutoToggles) return;
    PlayerEntity& player = Player();
    auto& jx = player.Get<JXEntity>(Layer::JX);
    // These two flags are only switched on here; a missing milestone leaves them as they were. The
    // workfinder flag below is written both ways on each pass, so it is held off until milestone 6
    // of the JX layer is owned.
    if (jx.HaveMilestone(4)) jx.AutoCoinUpgrade = true;
    if (jx.HaveMilestone(7)) jx.AutoFinderUpgrade = true;
    player.Get<MGEntity>(Layer::MG).AutoWorkfinderReset = jx.HaveMilestone(6);
}

bool TGEntity::GetCanAfforMeilSton(int id) {
    auto it = MillstonPool.find(id);
    if (it == MillstonPool.end() || it->second == nullptr) return false;
    // Compares the tombs held now, not the best count, because BuyMeilston subtracts this same
    // amount.
    return points >= it->second->RequirementDesc();
}

void TGEntity::BuyMeilston() {
    if (MillstonItemList == nullptr) return;
    // Bought strictly in order: the next one is the count owned so far.
    const int next = static_cast<int>(MillstonItemList->size());
    // This check also guards the at() below. With all seven owned, next is 7, an id the pool does
    // not have, and buying ends here.
    if (!CanAfforMeilSton(next)) return;
    points -= MillstonPool.at(next)->RequirementDesc();
    MillstonItemList->push_back(next);
}

void TGEntity::ResetOtherLayer() { GlobalCtr::I().Player->ResetBaseLayers(); }

void TGEntity::ResetData() {
    // Milestones, completed challenges, the running challenge and buyable levels stay.
    points = BigDouble::Zero;
    // Clearing best has effects outside this method: milestones no longer count as reached,
    // challenge 1 is locked until a tomb is held again, and challenge 4's effect drops to sqrt(0 +
    // 1) = 1.
    best = BigDouble::Zero;
    total = BigDouble::Zero;
    elo = BigDouble::Zero;
}

void TGEntity::EnterChalls(int id) {
    auto it = ChallsPool.find(id);
    // Whether the challenge is unlocked is not tested here; a tap on a card has already passed
    // that test in ChallCardState.
    if (it == ChallsPool.end() || it->second == nullptr || DoneChalls(id)) return;
    SetNowChalls(id);
}

void TGEntity::SetNowChalls(int id) {
    // Switching abandons the running challenge without a reset, so its business must end here.
    if (id != nowChall) EndForcedBusiness(nowChall);
    // Assigned last, because the line above still needs the old id. Going from 5 to 6 releases
    // business 3; setting 5 again changes nothing.
    nowChall = id;
}

void TGEntity::LeaveChalls() {
    if (nowChall == 0) return;
    // Called directly, not through a reset: milestone 6 cannot spare the lower layers here.
    ResetData();
    // Both resets run while nowChall still names the challenge, so code that asks HaveChalls
    // during them sees it as running.
    ResetOtherLayer();
    nowChall = 0;
}

// The order of the tests decides the card. With challenge 2 running, card 2 is Running and an
// unlocked card 3 is OtherRunning, but a completed card 1 still shows as Completed.
TGEntity::ChallCard TGEntity::ChallCardState(int id) {
    auto it = ChallsPool.find(id);
    if (it == ChallsPool.end() || it->second == nullptr || !it->second->Unl()) return ChallCard::Hidden;
    if (DoneChalls(id)) return ChallCard::Completed;
    if (HaveChalls(0)) return ChallCard::Open;
    return HaveChalls(id) ? ChallCard::Running : ChallCard::OtherRunning;
}

std::string TGEntity::ChallCardText(int id) {
    EvalScope scope;
    const ChallCard state = ChallCardState(id);
    if (state == ChallCard::Hidden) return {};
    // Returned before the item is read, so all the cards blocked by a running challenge show this
    // same line without a title.
    if (state == ChallCard::OtherRunning) return "一次只能开启一个陵墓【挑战】";
    ChallsBase& c = *ChallsPool.at(id);
    switch (state) {
        case ChallCard::Completed: return FormatText("{0}\n{1}\n{2}\n已完成", c.Title(), c.Desc(), c.Reward());
        case ChallCard::Running:
            return FormatText("{0}\n{1}\n{2}\n正在陵墓【挑战】中\n挑战目标：{3}能量点", c.Title(), c.Desc(), c.Reward(),
                              c.Goal());
        default: return FormatText("{0}\n{1}\n{2}", c.Title(), c.Desc(), c.Reward());
    }
}

bool TGEntity::ChallCardTappable(int id) {
    const ChallCard state = ChallCardState(id);
    return state != ChallCard::Hidden && state != ChallCard::Completed;
}

void TGEntity::ClickChallCard(int id) {
    if (!ChallCardTappable(id)) return;
    // Tapping the running card costs a reset, while tapping another one switches without any.
    // OtherRunning counts as tappable for that reason.
    if (HaveChalls(id)) {
        LeaveChalls();
    } else {
        EnterChalls(id);
    }
}

std::string TGEntity::GetMicrotabs() {
    return "开始和关闭【挑战】会重置陵墓，解锁秘籍：“自动购买神官的技能”、“自动购买教士的技能”、“自动购买咒师的前四个研究”";
}

}  // namespace idletree
