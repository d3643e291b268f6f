/*
 * Turns stored dragon numbers into live play: starting reads them from the save record, dragons
 * set the blood gained per second, and blood in turn feeds item effects that raise that gain and
 * lower the price of further dragons. The items in the two pools hold the formulas, while the
 * amounts and levels they read live here. Init must run before an item is looked up, as it fills
 * both pools. Owned upgrades sit in the record's own list, so buying or resetting them changes the
 * record at once.
 */
#include "layers/wi/WIEntity.h"

#include <algorithm>

#include "core/GlobalCtr.h"
#include "core/NumberText.h"
#include "core/PlayerEntity.h"
#include "events/Constant.h"
#include "events/Messenger.h"
#include "layers/bd/BDEntity.h"
#include "persistence/GlobalMgr.h"

namespace idletree {

void WIEntity::Init() {
    CreateInstanceFromFileName("WIUpgrades", 40, ItemPool);
    CreateInstanceFromFileName("WIBuyables", 8, BuyablesPool);
    // Comes after both pools are filled, because StartData walks BuyablesPool to give each
    // research a level.
    StartData();
}

void WIEntity::StartData() {
    EntityBase::StartData();
    GlobalMgr& record = *GlobalCtr::I().globalMgr;
    points = BigDouble::Parse(record.WI_currentPoint());
    best = BigDouble::Parse(record.WI_MaxPoint());
    total = BigDouble::Parse(record.WI_TotalPoint());
    knowledge = BigDouble::Parse(record.WI_knowledge());
    bought = BigDouble::Parse(record.WI_bought());
    spent = BigDouble::Parse(record.WI_spent());
    type = 2;
    // Set before the exponent is chosen below: HaveUpg searches this list and answers false while
    // it is null.
    ItemList = &record.WI_upgList();
    unl = record.WI_Unl();
    BuyablesLevelList.clear();
    for (const auto& [key, text] : record.WI_Buyables()) BuyablesLevelList[key] = BigDouble::Parse(text);
    // Every research has a level, so readers never meet a missing key.
    for (const auto& entry : BuyablesPool) BuyablesLevelList.try_emplace(entry.first, BigDouble::Zero);
    // Fixed until the next start, unlike Base, which follows upgrade 40 at once.
    exponent = HaveUpg(40) ? 3.0f : 2.6f;
}

bool WIEntity::HaveUpg(int id) {
    return ItemList != nullptr && std::find(ItemList->begin(), ItemList->end(), id) != ItemList->end();
}

// Uses find because operator[] would insert a missing key, which a const method cannot do.
BigDouble WIEntity::Level(int k) const {
    auto it = BuyablesLevelList.find(k);
    return it == BuyablesLevelList.end() ? BigDouble::Zero : it->second;
}

BigDouble WIEntity::GetBase() { return HaveUpg(40) ? e10 : BigDouble(2); }

// Asking has a side effect: once the research is seen, both the record and unl are set. The
// upgrades' own GetUnl reads unl, so they depend on this having run or on the record already
// holding true.
bool WIEntity::GetLayerShown() {
    const bool researched = GlobalCtr::I().Player->Get<BDEntity>(Layer::BD).Level(7) >= BigDouble::One;
    // Once shown, shown for good: a later loss of the research keeps the layer.
    if (researched) {
        GlobalCtr::I().globalMgr->SetWI_Unl(true);
        unl = true;
    }
    return researched || unl;
}

BigDouble WIEntity::GetBaseAmount() { return GlobalCtr::I().Player->Get(Layer::SP).points; }

BigDouble WIEntity::UpgEffect(int id) { return ItemPool.at(id)->Effect(); }

BigDouble WIEntity::GetRequires() {
    BigDouble q = HaveUpg(40) ? e50 : e18;
    if (HaveUpg(15)) q /= UpgEffect(15);
    if (HaveUpg(18)) q /= UpgEffect(18);
    if (HaveUpg(35)) q /= UpgEffect(35);
    const BigDouble r3 = BuyablesPool.at(3)->Effect();
    // At 0 the base would be 1, and a logarithm to base 1 has no value. With r3 = 9 and no
    // dragons, t = 10 + 1 + 1 = 12, u = 9^11 and the last power is 20 + 1 = 21, so q is divided by
    // 9^231, about 1E220.
    if (r3 > BigDouble::Zero) {
        const BigDouble base = r3 + BigDouble::One;
        const BigDouble t = BigDouble(e10.Log(base)) + BigDouble::One + (points + BigDouble::One).Pow(0.5);
        const BigDouble u = r3.Pow(t - BigDouble::One);
        q /= u.Pow(e20.Log(base) + 1.0);
    }
    return q;
}

BigDouble WIEntity::ComputeEffect() {
    BigDouble e = BigDouble(2).Pow(points.Pow(1.05)) - BigDouble::One;
    if (HaveUpg(40)) e += BigDouble::One;
    const BigDouble r1 = BuyablesPool.at(1)->Effect();
    // Research 1 gives blood even without dragons: with e = 0 and r1 = 3 the result is 3 × 4 = 12.
    // Upgrades 24 and 30 then multiply that whole amount.
    if (r1 > BigDouble::Zero) e = (e + r1) * (r1 + BigDouble::One);
    if (HaveUpg(24)) e *= UpgEffect(24);
    if (HaveUpg(30)) e *= UpgEffect(30);
    return e;
}

bool WIEntity::GetCanAfforUpg(int id) {
    auto it = ItemPool.find(id);
    if (it == ItemPool.end() || it->second == nullptr) return false;
    return points >= it->second->Cost() && !HaveUpg(id);
}

// A refused purchase changes nothing. A successful one lowers points but leaves best and total as
// they were.
void WIEntity::BuyUpg(int id) {
    if (!CanAfforUpg(id)) return;
    points -= ItemPool.at(id)->Cost();
    ItemList->push_back(id);
}

// Dragons breed blood whether or not the layer is shown.
void WIEntity::Update(float luojiTime, float) { knowledge += Effect() * BigDouble(luojiTime); }

// Magic towers, temples, mercenaries and the dragons' own blood, researches and upgrades stay.
void WIEntity::ResetOtherLayer() { GlobalCtr::I().Player->ResetBaseLayers(); }

void WIEntity::ResetData() {
    points = BigDouble::Zero;
    best = BigDouble::Zero;
    total = BigDouble::Zero;
    // Levels are zeroed in place so that the keys stay in the map. The layer's unl is not touched,
    // so a shown layer stays shown.
    for (auto& entry : BuyablesLevelList) entry.second = BigDouble::Zero;
    if (ItemList != nullptr) ItemList->clear();
    knowledge = BigDouble::Zero;
    bought = BigDouble::Zero;
    spent = BigDouble::Zero;
}

std::string WIEntity::GetMicrotabs() {
    sb.clear();
    sb += "巨龙每秒贡献<color=green>";
    sb += NumberText(Effect());
    sb += "</color>龙血\n";
    sb += "还有<color=yellow>";
    // Upgrades are paid from points while bought stays, so the difference can fall below zero: 5
    // dragons with 8 bought show as 0.
    sb += NumberText(BigDouble::Max(points - bought, BigDouble::Zero));
    sb += "</color>未驯服的巨龙\n";
    sb += "您拥有<color=white>";
    sb += NumberText(knowledge);
    sb += "</color>龙血\n";
    sb += "您已使用<color=grey>";
    sb += NumberText(spent);
    sb += "</color>龙血\n";
    return sb;
}

}  // namespace idletree
