/*
 * Keeps the bank's balances, deposits and running business, and answers the bank-specific
 * questions of the reset and display code. StartData parses the balances and deposits out of the
 * save record, while the banking mode is read from and written to the record on each use, so no
 * copy of it can go stale. Update advances the business clock and the speed; the businesses read
 * these and write their deposits straight into BuyablesLevelList. BuildBank and ResetData both end
 * the running business and zero every deposit, but BuildBank leaves the banks standing.
 */
#include "layers/bk/BankEntity.h"

#include "core/GlobalCtr.h"
#include "core/NumberText.h"
#include "events/Constant.h"
#include "events/Messenger.h"
#include "layers/sp/SPEntity.h"
#include "layers/tg/TGEntity.h"
#include "persistence/GlobalMgr.h"

namespace idletree {

namespace {

PlayerEntity& Player() { return *GlobalCtr::I().Player; }
GlobalMgr& Record() { return *GlobalCtr::I().globalMgr; }

}  // namespace

int BankEntity::banking() const { return Record().BK_banking(); }
void BankEntity::Setbanking(int mode) { Record().SetBK_banking(mode); }

void BankEntity::Init() {
    CreateInstanceFromFileName("BankBuyables", BusinessCount, BuyablesPool);
    StartData();
}

void BankEntity::StartData() {
    EntityBase::StartData();
    GlobalMgr& record = Record();
    total = BigDouble::Parse(record.BK_TotalPoint());
    best = BigDouble::Parse(record.BK_MaxPoint());
    points = BigDouble::Parse(record.BK_currentPoint());
    // Old keys must go before loading: a leftover key would keep a business's multiplier switched
    // on even though the loaded record has no entry for it.
    BuyablesLevelList.clear();
    for (const auto& [id, text] : record.BK_Buyables()) BuyablesLevelList[id] = BigDouble::Parse(text);
    exponent = 1.25f;
    type = 2;
    unl = record.BK_Unl();
}

bool BankEntity::HaveUpg(int) { return false; }
bool BankEntity::HaveMilestone(int) { return false; }
// Tests for the key, not the amount, so an entry holding 0 counts as present.
bool BankEntity::HaveBuyables(int id) const { return BuyablesLevelList.contains(id); }

void BankEntity::Update(float luojiTime, float) {
    // The mode is read once, so a business forced at the end of this tick only starts its clock on
    // the next.
    const int mode = banking();
    if (mode != 0) {
        bankTime += BigDouble(luojiTime);
    } else {
        bankTime = BigDouble::Zero;
    }
    // Mode 16 belongs to business 7. Its speed is a count of seconds: a tick with generation of at
    // least 1E10 adds its length, and a weaker tick adds nothing but keeps what was earned.
    if (mode == 16) {
        // Speed is earned only while the decaying generation still holds up.
        if (GlobalCtr::I().ConstantPointGen >= e10) speed += BigDouble(luojiTime);
    } else {
        speed = BigDouble::Zero;
    }
    // Challenges 5 and 6 force their business every tick, whatever the player switched.
    auto& tg = Player().Get<TGEntity>(Layer::TG);
    if (tg.HaveChalls(5)) Setbanking(3);
    // If both challenges were held, mode 4 would win because it is written last.
    if (tg.HaveChalls(6)) Setbanking(4);
}

void BankEntity::AutoMate() {}

bool BankEntity::GetCanAfforUpg(int) { return false; }
void BankEntity::BuyUpg(int) {}

bool BankEntity::ResetsNothing() { return false; }

void BankEntity::ResetOtherLayer() {
    Player().Get(Layer::ZF).ResetData();
    GlobalCtr::I().SetNumber(BigDouble::Zero);
    // Sent last, so listeners find the ZF layer and the number already cleared.
    Messenger<>::Broadcast(Constant::ResetLevel);
}

// Keys 0 to 9, so every business has an entry afterwards.
void BankEntity::ZeroDeposits() {
    for (int id = 0; id <= BusinessCount; ++id) BuyablesLevelList[id] = BigDouble::Zero;
}

void BankEntity::ResetData() {
    points = BigDouble::Zero;
    best = BigDouble::Zero;
    total = BigDouble::Zero;
    speed = BigDouble::Zero;
    Setbanking(0);
    bankTime = BigDouble::Zero;
    ZeroDeposits();
}

bool BankEntity::BuildBank() {
    PlayerEntity& player = Player();
    // Without a purchase the sequence would only end the business and wipe the deposits.
    if (!player.CanNextAt(Layer::BK)) return false;
    // The gain is read while the purchase is still pending; after DoReset the same call would
    // describe the next one.
    const BigDouble gain = player.GetResetGain(Layer::BK, -1);
    player.DoReset(Layer::BK, false);
    ResetYW();
    Record().SetBK_Unl(true);
    Messenger<BigDouble>::Broadcast(Constant::BankBefore, gain);
    return true;
}

BigDouble BankEntity::Deposit(int id) const {
    // Looks the key up with find because operator[] would insert an entry, and merely reading a
    // deposit would then start that business's multiplier.
    const auto it = BuyablesLevelList.find(id);
    return it == BuyablesLevelList.end() ? BigDouble::Zero : it->second;
}

void BankEntity::ResetYW() {
    speed = BigDouble::Zero;
    Setbanking(0);
    bankTime = BigDouble::Zero;
    ZeroDeposits();
}

std::string BankEntity::ResourceName() { return "银行"; }
std::string BankEntity::BaseResourceName() { return "金币"; }

std::string BankEntity::EffectDescription() { return FormatText("使怪物掉落金币变为原来的{0}倍", Effect()); }

std::string BankEntity::MainDisplay() {
    EvalScope scope;
    sb.clear();
    const int mode = banking();
    if (mode > 0) sb += FormatText("您已经进行了: <color=#57BE85>{0}</color> 的业务,\n", bankTime);
    if (mode == 16) sb += FormatText("您拥有: <color=#57BE85>{0}</color> 速度,\n", speed);
    // Businesses 4 to 7 already feed into these formulas, so multiplying them in here would count
    // them twice.
    const BigDouble generation =
        BuyablesPool.at(1)->Effect() * BuyablesPool.at(2)->Effect() * BuyablesPool.at(3)->Effect();
    sb += FormatText("能量点产量的总加成为: <color=#57BE85>{0}</color>倍。", generation);
    return sb;
}

BigDouble BankEntity::GetBase() { return BigDouble(50000); }

bool BankEntity::GetLayerShown() {
    PlayerEntity& player = Player();
    const bool reached = player.Get(Layer::JX).HaveMilestone(6) || unl || player.Get(Layer::MG).unl;
    auto& tg = player.Get<TGEntity>(Layer::TG);
    return reached && (tg.HaveChalls(0) || tg.HaveChalls(1) || tg.HaveChalls(2));
}

BigDouble BankEntity::GetBaseAmount() { return Player().Gold(); }
BigDouble BankEntity::GetRequires() { return requires_; }
BigDouble BankEntity::ComputeGainMult() { return BigDouble::One; }
BigDouble BankEntity::ComputeGainExp() { return BigDouble::One; }

bool BankEntity::GetCanBuyMax() {
    PlayerEntity& player = Player();
    return player.Get(Layer::JX).HaveMilestone(10) || player.Get(Layer::MG).HaveMilestone(0);
}

BigDouble BankEntity::ComputeEffect() {
    // No banks give 1 and one bank gives 2^32, about 4.29E9. Business 1 takes the square root
    // after spell 8 has been multiplied in, so it weakens both: that one bank without the spell
    // drops to 65536.
    BigDouble e = (points + BigDouble::One).Pow(32);
    auto& sp = Player().Get<SPEntity>(Layer::SP);
    if (sp.Level(8) > BigDouble::Zero) e *= sp.BuyablesPool.at(8)->Effect();
    if (banking() == 1) e = e.Pow(0.5);
    return e;
}

std::string BankEntity::GetMicrotabs() { return MainDisplay(); }

}  // namespace idletree
