/*
 * Keeps one GlobalData record in memory and opens it to the rest of the game through accessors.
 * Energy points and the two monster healths exist as number and as text; their accessors use the
 * number, and the text catches up in CopyLiveValues. Layer amounts are text here, and a registered
 * layer's live values replace them at each save. Loading fills the record through LoadStoredText
 * or LoadDefaults, while OnSave and RecordToSave both build on CopyLiveValues.
 */
#pragma once
// The persisted model of the game in progress. Its properties read and write the record's fields
// one to one and have no side effects; lists and maps are handed out by reference because the
// layers keep the record's own list objects.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "persistence/DataManagerBase.h"
#include "persistence/GlobalData.h"

namespace idletree {

// Owns the record by value, so references and pointers handed out are good only while this object
// lives. Loading assigns into the same record: a reference to a list stays valid, but one to an
// element inside it does not.
class GlobalMgr : public DataManagerBase {
public:
    std::string DataKey() const override { return "GlobalMgr"; }
    void OnInit() override;
    void OnSave() override;
    // Writes nothing, so changes made since the last OnSave are not stored by a release.
    void OnRelease() override {}

    // Gives write access to the whole record. The texts number, MonsterMaxHealth and
    // MonsterRealHealth can lag behind their numbers, and a write to one of them is replaced at
    // the next save.
    GlobalData& Data() { return m_globalData; }
    const GlobalData& Data() const { return m_globalData; }

    // Derived from the list's length instead of a stored counter, so the two cannot disagree:
    // three entries give 3.
    int GetAlreadyGuYongCount() const { return static_cast<int>(m_globalData.guyongStartDps.size()); }

    std::int64_t ImgIndex() const { return m_globalData.ImgIndex; }
    void SetImgIndex(std::int64_t v) { m_globalData.ImgIndex = v; }
    // Reads the number, not the text. After SetNumber with 250 the record's text still holds the
    // earlier amount until CopyLiveValues runs.
    BigDouble Number() const { return m_globalData.numberD; }
    void SetNumber(const BigDouble& v) { m_globalData.numberD = v; }
    // Where the energy points are held, for a carried evaluation to watch.
    const BigDouble* NumberLocation() const { return &m_globalData.numberD; }
    // The two healths are stored independently. Neither setter compares them, so the caller keeps
    // the real health within the maximum.
    BigDouble MonsterMaxHealth() const { return m_globalData.MonsterMaxHealthD; }
    void SetMonsterMaxHealth(const BigDouble& v) { m_globalData.MonsterMaxHealthD = v; }
    BigDouble MonsterRealHealth() const { return m_globalData.MonsterRealHealthD; }
    void SetMonsterRealHealth(const BigDouble& v) { m_globalData.MonsterRealHealthD = v; }
    std::int64_t Level() const { return m_globalData.level; }
    // Leaves BestLevel alone: with a best of 10, setting level 12 still leaves 10 there until
    // SetBestLevel is called.
    void SetLevel(std::int64_t v) { m_globalData.level = v; }
    int SmallMonster() const { return m_globalData.smallMonster; }
    void SetSmallMonster(int v) { m_globalData.smallMonster = v; }
    std::int64_t BestLevel() const { return m_globalData.bestLevel; }
    void SetBestLevel(std::int64_t v) { m_globalData.bestLevel = v; }
    // Is 0 in a fresh record. Nothing here compares it with the clock, so a time that has passed
    // stays until it is overwritten.
    std::int64_t AdDoubleEndTime() const { return m_globalData.AdDoubleEndTime; }
    void SetAdDoubleEndTime(std::int64_t v) { m_globalData.AdDoubleEndTime = v; }
    // This switch and IsAutoAttack start as true in a fresh record, unlike the unlock flags, which
    // start as false.
    bool IsOpenBoss() const { return m_globalData.isOpenBoss; }
    void SetIsOpenBoss(bool v) { m_globalData.isOpenBoss = v; }
    bool IsAutoAttack() const { return m_globalData.isAutoAttack; }
    void SetIsAutoAttack(bool v) { m_globalData.isAutoAttack = v; }
    // While the ZF layer is registered, a save replaces these three texts with the layer's own
    // amounts. A value set here lasts beyond that only if the layer holds it too; the same goes
    // for the amounts of the other layers.
    std::string Zf_currentPoint() const { return m_globalData.zf_currentPoint; }
    void SetZf_currentPoint(const std::string& v) { m_globalData.zf_currentPoint = v; }
    std::string Zf_MaxPoint() const { return m_globalData.zf_maxPoint; }
    void SetZf_MaxPoint(const std::string& v) { m_globalData.zf_maxPoint = v; }
    std::string Zf_TotalPoint() const { return m_globalData.zf_totalPoint; }
    void SetZf_TotalPoint(const std::string& v) { m_globalData.zf_totalPoint = v; }
    // A change through this reference is a change to the record itself. CopyLiveValues does not
    // touch the int lists, so what stands in them is what gets saved.
    std::vector<int>& ZF_upgList() { return m_globalData.zf_upgradeList; }
    std::string JX_currentPoint() const { return m_globalData.jx_currentPoint; }
    void SetJX_currentPoint(const std::string& v) { m_globalData.jx_currentPoint = v; }
    std::string JX_MaxPoint() const { return m_globalData.jx_maxPoint; }
    void SetJX_MaxPoint(const std::string& v) { m_globalData.jx_maxPoint = v; }
    std::string JX_TotalPoint() const { return m_globalData.jx_totalPoint; }
    void SetJX_TotalPoint(const std::string& v) { m_globalData.jx_totalPoint = v; }
    std::vector<int>& JX_upgList() { return m_globalData.jx_upgradeList; }
    std::vector<int>& JX_MialStonList() { return m_globalData.jx_mialston; }
    // The unlock flags of JX, EM, BK, MG and WI are not refreshed at save, so they have to be set
    // in the record when they change. Those of BD, SP, SO and TG are taken from their layers.
    bool JX_Unl() const { return m_globalData.jx_unl; }
    void SetJX_Unl(bool v) { m_globalData.jx_unl = v; }
    bool EM_Unl() const { return m_globalData.em_unl; }
    void SetEM_Unl(bool v) { m_globalData.em_unl = v; }
    std::string EM_currentPoint() const { return m_globalData.em_currentPoint; }
    void SetEM_currentPoint(const std::string& v) { m_globalData.em_currentPoint = v; }
    std::string EM_MaxPoint() const { return m_globalData.em_maxPoint; }
    void SetEM_MaxPoint(const std::string& v) { m_globalData.em_maxPoint = v; }
    std::string EM_TotalPoint() const { return m_globalData.em_totalPoint; }
    void SetEM_TotalPoint(const std::string& v) { m_globalData.em_totalPoint = v; }
    // Replaced from the EM layer at save, together with WorkUnDone, as the amounts are.
    std::string WorkDone() const { return m_globalData.WorkDone; }
    void SetWorkDone(const std::string& v) { m_globalData.WorkDone = v; }
    std::string WorkUnDone() const { return m_globalData.WorkUnDone; }
    void SetWorkUnDone(const std::string& v) { m_globalData.WorkUnDone = v; }
    std::vector<int>& EM_upgList() { return m_globalData.em_upgradeList; }
    // A list of int, where the other layers with buyables have a map of texts. No live levels are
    // copied into it, so changes must be made through this reference.
    std::vector<int>& EM_Buyable() { return m_globalData.em_buyables; }
    bool BK_Unl() const { return m_globalData.bk_unl; }
    void SetBK_Unl(bool v) { m_globalData.bk_unl = v; }
    // Not refreshed from the bank layer at save; the value last set here is the one written.
    int BK_banking() const { return m_globalData.bk_banking; }
    void SetBK_banking(int v) { m_globalData.bk_banking = v; }
    std::string BK_currentPoint() const { return m_globalData.bk_currentPoint; }
    void SetBK_currentPoint(const std::string& v) { m_globalData.bk_currentPoint = v; }
    std::string BK_MaxPoint() const { return m_globalData.bk_maxPoint; }
    void SetBK_MaxPoint(const std::string& v) { m_globalData.bk_maxPoint = v; }
    std::string BK_TotalPoint() const { return m_globalData.bk_totalPoint; }
    void SetBK_TotalPoint(const std::string& v) { m_globalData.bk_totalPoint = v; }
    // Read-only, unlike the other layers' level maps. Being const it has no operator[], so use
    // find for an id that may be absent, since at would throw.
    const std::map<int, std::string>& BK_Buyables() const { return m_globalData.bk_buyables; }
    bool MG_Unl() const { return m_globalData.mg_unl; }
    void SetMG_Unl(bool v) { m_globalData.mg_unl = v; }
    // Text form of the MG layer's allocated value, which replaces it at save.
    std::string MG_Allocat() const { return m_globalData.mg_allocated; }
    void SetMG_Allocat(const std::string& v) { m_globalData.mg_allocated = v; }
    std::string MG_currentPoint() const { return m_globalData.mg_currentPoint; }
    void SetMG_currentPoint(const std::string& v) { m_globalData.mg_currentPoint = v; }
    std::string MG_MaxPoint() const { return m_globalData.mg_maxPoint; }
    void SetMG_MaxPoint(const std::string& v) { m_globalData.mg_maxPoint = v; }
    std::string MG_TotalPoint() const { return m_globalData.mg_totalPoint; }
    void SetMG_TotalPoint(const std::string& v) { m_globalData.mg_totalPoint = v; }
    // Using operator[] with an unknown id adds an empty text to the record; use find when only
    // reading.
    std::map<int, std::string>& MG_Buyable() { return m_globalData.mg_buyables; }
    std::vector<int>& MG_MialStonList() { return m_globalData.mg_mialston; }
    bool BD_Unl() const { return m_globalData.bd_unl; }
    void SetBD_Unl(bool v) { m_globalData.bd_unl = v; }
    std::string BD_currentPoint() const { return m_globalData.bd_currentPoint; }
    void SetBD_currentPoint(const std::string& v) { m_globalData.bd_currentPoint = v; }
    std::string BD_MaxPoint() const { return m_globalData.bd_maxPoint; }
    void SetBD_MaxPoint(const std::string& v) { m_globalData.bd_maxPoint = v; }
    std::string BD_TotalPoint() const { return m_globalData.bd_totalPoint; }
    void SetBD_TotalPoint(const std::string& v) { m_globalData.bd_totalPoint = v; }
    // The field behind this is spelled bd_buding. That spelling is the save file's key, so
    // renaming the field would change the format.
    int BD_Building() const { return m_globalData.bd_buding; }
    void SetBD_Building(int v) { m_globalData.bd_buding = v; }
    // A double, while the layer holds a BigDouble that is converted at each save. The text amounts
    // go through no such conversion.
    double BD_Progress() const { return m_globalData.bd_progress; }
    void SetBD_Progress(double v) { m_globalData.bd_progress = v; }
    std::map<int, std::string>& BD_Buyable() { return m_globalData.bd_buyables; }
    bool SP_Unl() const { return m_globalData.sp_unl; }
    void SetSP_Unl(bool v) { m_globalData.sp_unl = v; }
    // Kept as text like the points, and replaced by the SP layer's magic value at save.
    std::string SP_Magic() const { return m_globalData.sp_magic; }
    void SetSP_Magic(const std::string& v) { m_globalData.sp_magic = v; }
    std::string SP_currentPoint() const { return m_globalData.sp_currentPoint; }
    void SetSP_currentPoint(const std::string& v) { m_globalData.sp_currentPoint = v; }
    std::string SP_MaxPoint() const { return m_globalData.sp_maxPoint; }
    void SetSP_MaxPoint(const std::string& v) { m_globalData.sp_maxPoint = v; }
    std::string SP_TotalPoint() const { return m_globalData.sp_totalPoint; }
    void SetSP_TotalPoint(const std::string& v) { m_globalData.sp_totalPoint = v; }
    std::map<int, std::string>& SP_Buyables() { return m_globalData.sp_buyables; }
    bool SO_Unl() const { return m_globalData.so_unl; }
    void SetSO_Unl(bool v) { m_globalData.so_unl = v; }
    std::string SO_rating() const { return m_globalData.so_rating; }
    void SetSO_rating(const std::string& v) { m_globalData.so_rating = v; }
    std::string SO_currentPoint() const { return m_globalData.so_currentPoint; }
    void SetSO_currentPoint(const std::string& v) { m_globalData.so_currentPoint = v; }
    std::string SO_MaxPoint() const { return m_globalData.so_maxPoint; }
    void SetSO_MaxPoint(const std::string& v) { m_globalData.so_maxPoint = v; }
    std::string SO_TotalPoint() const { return m_globalData.so_totalPoint; }
    void SetSO_TotalPoint(const std::string& v) { m_globalData.so_totalPoint = v; }
    std::map<int, std::string>& SO_Buyables() { return m_globalData.so_buyables; }
    bool WI_Unl() const { return m_globalData.wi_unl; }
    void SetWI_Unl(bool v) { m_globalData.wi_unl = v; }
    // Knowledge, bought and spent are three separate texts. Setting one does not adjust the
    // others, and a save takes all three from the WI layer.
    std::string WI_knowledge() const { return m_globalData.wi_knowledge; }
    void SetWI_knowledge(const std::string& v) { m_globalData.wi_knowledge = v; }
    std::string WI_bought() const { return m_globalData.wi_bought; }
    void SetWI_bought(const std::string& v) { m_globalData.wi_bought = v; }
    std::string WI_spent() const { return m_globalData.wi_spent; }
    void SetWI_spent(const std::string& v) { m_globalData.wi_spent = v; }
    std::string WI_currentPoint() const { return m_globalData.wi_currentPoint; }
    void SetWI_currentPoint(const std::string& v) { m_globalData.wi_currentPoint = v; }
    std::string WI_MaxPoint() const { return m_globalData.wi_maxPoint; }
    void SetWI_MaxPoint(const std::string& v) { m_globalData.wi_maxPoint = v; }
    std::string WI_TotalPoint() const { return m_globalData.wi_totalPoint; }
    void SetWI_TotalPoint(const std::string& v) { m_globalData.wi_totalPoint = v; }
    std::map<int, std::string>& WI_Buyables() { return m_globalData.wi_buyables; }
    std::vector<int>& WI_upgList() { return m_globalData.wi_upgradeList; }
    bool TG_Unl() const { return m_globalData.tg_unl; }
    void SetTG_Unl(bool v) { m_globalData.tg_unl = v; }
    std::string TG_elo() const { return m_globalData.tg_elo; }
    void SetTG_elo(const std::string& v) { m_globalData.tg_elo = v; }
    bool TG_AutoAutoToggles() const { return m_globalData.tg_AutoAutoToggles; }
    void SetTG_AutoAutoToggles(bool v) { m_globalData.tg_AutoAutoToggles = v; }
    // CopyLiveValues leaves the worker and finder flags alone, so the record's value is saved. The
    // other three TG toggles are overwritten from the layer.
    bool TG_autoWorkerUpgrade() const { return m_globalData.tg_autoWorkerUpgrade; }
    void SetTG_autoWorkerUpgrade(bool v) { m_globalData.tg_autoWorkerUpgrade = v; }
    bool TG_autoFinderUpgrade() const { return m_globalData.tg_autoFinderUpgrade; }
    void SetTG_autoFinderUpgrade(bool v) { m_globalData.tg_autoFinderUpgrade = v; }
    bool TG_autoSpells() const { return m_globalData.tg_autoSpells; }
    void SetTG_autoSpells(bool v) { m_globalData.tg_autoSpells = v; }
    bool TG_autoSpellRebuyables() const { return m_globalData.tg_autoSpellRebuyables; }
    void SetTG_autoSpellRebuyables(bool v) { m_globalData.tg_autoSpellRebuyables = v; }
    std::string TG_currentPoint() const { return m_globalData.tg_currentPoint; }
    void SetTG_currentPoint(const std::string& v) { m_globalData.tg_currentPoint = v; }
    std::string TG_MaxPoint() const { return m_globalData.tg_maxPoint; }
    void SetTG_MaxPoint(const std::string& v) { m_globalData.tg_maxPoint = v; }
    std::string TG_TotalPoint() const { return m_globalData.tg_totalPoint; }
    void SetTG_TotalPoint(const std::string& v) { m_globalData.tg_totalPoint = v; }
    // Is 0 in a fresh record and is overwritten from the TG layer at save.
    int TG_NowChall() const { return m_globalData.tg_nowChall; }
    void SetTG_NowChall(int v) { m_globalData.tg_nowChall = v; }
    std::map<int, std::string>& TG_Buyables() { return m_globalData.tg_buyables; }
    std::vector<int>& TG_MialStonList() { return m_globalData.tg_MialStonList; }
    std::vector<int>& TG_ChallsList() { return m_globalData.tg_ChallsList; }
    // Adding or removing an entry here also changes GetAlreadyGuYongCount, which reads this list's
    // length.
    std::vector<double>& GuyongStartArrItemsDps() { return m_globalData.guyongStartDps; }

    // The record as the next save would write it (the layers' live values copied in).
    GlobalData RecordToSave() const {
        // Works on a copy, so this const method leaves the held texts as they are. It does not run
        // the save hook, so changes the hook would make are not included.
        GlobalData d = m_globalData;
        CopyLiveValues(d);
        return d;
    }

protected:
    std::optional<std::string> LoadStoredText(const std::string& text) override;
    // Replaces the entire record, so lists and maps become empty and the amounts return to their
    // initial values.
    void LoadDefaults() override { m_globalData = GlobalData(); }

private:
    // Copies the layers' live values into a record (this one's or a copy of it), in the order the
    // file has them.
    static void CopyLiveValues(GlobalData& d);

    // Stays at one address for the life of this object, since loading assigns into it. The pointer
    // from NumberLocation depends on that.
    GlobalData m_globalData;
};

// A specialization must be declared before the first use that would instantiate the general
// template. Standing beside the class, it is seen wherever GlobalMgr is complete.
template <>
struct ModelRegister<GlobalMgr> {
    static constexpr bool isModel = true;
    static constexpr bool autoSyn = true;
};

}  // namespace idletree
