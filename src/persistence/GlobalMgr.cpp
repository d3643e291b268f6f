/*
 * Moves the record of the game in progress between its stored text, memory and the running layers.
 * Loading decrypts, parses and checks the text in a separate record, which replaces the held one
 * only after every step has passed. Saving runs the other way: the hook, then the layers' live
 * values into the record, then JSON, then the stored form. The layers' amounts therefore reach the
 * record at save time, not while they change.
 */
#include "persistence/GlobalMgr.h"

#include <stdexcept>
#include <utility>

#include "core/GlobalCtr.h"
#include "core/PlayerEntity.h"
#include "layers/bd/BDEntity.h"
#include "layers/bk/BankEntity.h"
#include "layers/em/EMEntity.h"
#include "layers/mg/MGEntity.h"
#include "layers/so/SOEntity.h"
#include "layers/sp/SPEntity.h"
#include "layers/tg/TGEntity.h"
#include "layers/wi/WIEntity.h"
#include "persistence/DesTool.h"
#include "persistence/RecordJson.h"
#include "platform/Log.h"

namespace idletree {

namespace {

// The registry holds each layer's own class under its key.
template <class T>
T* FindLayer(PlayerEntity& player, Layer layer) {
    // The cast is unchecked, so T must be the class stored under this key; a wrong pairing still
    // compiles. A missing key gives null, and the caller then leaves that layer's fields as they
    // were.
    auto it = player.layerDic.find(layer);
    return it == player.layerDic.end() ? nullptr : static_cast<T*>(it->second.get());
}

// The three targets share one type, so a swapped pair at a call compiles without complaint. Their
// order is current, max, total.
void CopyAmounts(const EntityBase& layer, std::string& current, std::string& max, std::string& total) {
    current = layer.points.ToString("E");
    max = layer.best.ToString("E");
    total = layer.total.ToString("E");
}

// Levels are stored as text; keys the layer no longer has stay in the record.
void CopyLevels(const std::map<int, BigDouble>& levels, std::map<int, std::string>& stored) {
    // With levels for ids 1 and 2 and stored entries 2 and 7, entry 1 is added, 2 is overwritten
    // and 7 stays.
    for (const auto& [id, level] : levels) stored[id] = StoredAmountText(level);
}

}  // namespace

void GlobalMgr::OnInit() { UpdataData(true); }

// Returns nothing on success and the reason on refusal. A refused text leaves m_globalData as it
// was.
std::optional<std::string> GlobalMgr::LoadStoredText(const std::string& text) {
    const DesResult plain = DesTool::DecryptString(text);
    if (!plain) return "it cannot be decrypted: " + plain.error;
    GlobalData record;
    try {
        // Only RecordJsonError becomes a refusal; another exception would leave this method, still
        // before the held record is touched.
        record = GlobalDataFromJsonText(*plain.text);
    } catch (const RecordJsonError& e) {
        return std::string("it is not a game save: ") + e.what();
    }
    // The layers parse their texts without a second thought, so every one must parse now.
    if (auto bad = FindUnparsableAmount(record)) return "it is not a game save: " + *bad;
    // Runs before the texts are parsed below, so a repaired amount reaches its number field too.
    for (const std::string& note : RepairImpossibleValues(record)) Log::Warning(note);
    record.numberD = BigDouble::Parse(record.number);
    record.MonsterMaxHealthD = BigDouble::Parse(record.MonsterMaxHealth);
    record.MonsterRealHealthD = BigDouble::Parse(record.MonsterRealHealth);
    m_globalData = std::move(record);
    return std::nullopt;
}

void GlobalMgr::CopyLiveValues(GlobalData& d) {
    // From here the number is the source and the text the copy, the reverse of loading. A text
    // written directly into these three fields is lost.
    d.number = d.numberD.ToString("E");
    d.MonsterRealHealth = d.MonsterRealHealthD.ToString("E");
    d.MonsterMaxHealth = d.MonsterMaxHealthD.ToString("E");

    // Without the layers the record still holds what was loaded, which is then what is saved.
    if (!GlobalCtr::Exists() || !GlobalCtr::I().Player) return;
    PlayerEntity& player = *GlobalCtr::I().Player;

    // The base class is enough for ZF and JX, since only the three amounts are taken from them.
    if (auto* zf = FindLayer<EntityBase>(player, Layer::ZF)) {
        CopyAmounts(*zf, d.zf_currentPoint, d.zf_maxPoint, d.zf_totalPoint);
    }
    if (auto* jx = FindLayer<EntityBase>(player, Layer::JX)) {
        CopyAmounts(*jx, d.jx_currentPoint, d.jx_maxPoint, d.jx_totalPoint);
    }
    if (auto* em = FindLayer<EMEntity>(player, Layer::EM)) {
        CopyAmounts(*em, d.em_currentPoint, d.em_maxPoint, d.em_totalPoint);
        d.WorkDone = em->WorkDone.ToString("E");
        d.WorkUnDone = em->WorkUnDone.ToString("E");
    }
    // The unl and banking fields are not taken from the layer, so the record's own values are
    // saved.
    if (auto* bk = FindLayer<BankEntity>(player, Layer::BK)) {
        CopyAmounts(*bk, d.bk_currentPoint, d.bk_maxPoint, d.bk_totalPoint);
        CopyLevels(bk->BuyablesLevelList, d.bk_buyables);
    }
    if (auto* mg = FindLayer<MGEntity>(player, Layer::MG)) {
        CopyAmounts(*mg, d.mg_currentPoint, d.mg_maxPoint, d.mg_totalPoint);
        d.mg_allocated = mg->allocated.ToString("E");
        CopyLevels(mg->BuyablesLevelList, d.mg_buyables);
    }
    if (auto* bd = FindLayer<BDEntity>(player, Layer::BD)) {
        CopyAmounts(*bd, d.bd_currentPoint, d.bd_maxPoint, d.bd_totalPoint);
        CopyLevels(bd->BuyablesLevelList, d.bd_buyables);
        // Read back at start; nothing else writes them.
        d.bd_unl = bd->unl;
        d.bd_buding = bd->building;
        // The record keeps progress as a plain double, unlike the amounts, which are text.
        d.bd_progress = bd->progress.ToDouble();
    }
    if (auto* sp = FindLayer<SPEntity>(player, Layer::SP)) {
        CopyAmounts(*sp, d.sp_currentPoint, d.sp_maxPoint, d.sp_totalPoint);
        d.sp_magic = sp->magic.ToString("E");
        CopyLevels(sp->BuyablesLevelList, d.sp_buyables);
        d.sp_unl = sp->unl;
    }
    if (auto* so = FindLayer<SOEntity>(player, Layer::SO)) {
        CopyAmounts(*so, d.so_currentPoint, d.so_maxPoint, d.so_totalPoint);
        d.so_rating = so->rating.ToString("E");
        CopyLevels(so->BuyablesLevelList, d.so_buyables);
        d.so_unl = so->unl;
    }
    if (auto* wi = FindLayer<WIEntity>(player, Layer::WI)) {
        CopyAmounts(*wi, d.wi_currentPoint, d.wi_maxPoint, d.wi_totalPoint);
        d.wi_knowledge = wi->knowledge.ToString("E");
        d.wi_bought = wi->bought.ToString("E");
        d.wi_spent = wi->spent.ToString("E");
        CopyLevels(wi->BuyablesLevelList, d.wi_buyables);
    }
    if (auto* tg = FindLayer<TGEntity>(player, Layer::TG)) {
        CopyAmounts(*tg, d.tg_currentPoint, d.tg_maxPoint, d.tg_totalPoint);
        d.tg_elo = tg->elo.ToString("E");
        CopyLevels(tg->BuyablesLevelList, d.tg_buyables);
        d.tg_unl = tg->unl;
        d.tg_AutoAutoToggles = tg->autoAutoToggles;
        d.tg_autoSpells = tg->autoSpells;
        d.tg_autoSpellRebuyables = tg->autoSpellRebuyables;
        d.tg_nowChall = tg->nowChall;
    }
}

// The order matters: what the hook changes in the layers or the record is still picked up by the
// copy, and the JSON is written only once the copy is complete.
void GlobalMgr::OnSave() {
    RunSaveHook();
    CopyLiveValues(m_globalData);
    WriteJsonText(m_globalData, m_jsonText);
    SaveLocalData(StoredText(m_jsonText));
}

}  // namespace idletree
