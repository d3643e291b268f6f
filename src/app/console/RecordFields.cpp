// The console's tables of the controller and of the two records. Every record field is here by
// its JSON name; writes go through the managers' properties (and, for the permanent record,
// PermanentCtr's first), so that their events fire, and refuse what the loader would refuse.
#include <cassert>
#include <climits>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/console/ConsolePaths.h"
#include "core/FieldTable.h"
#include "layers/em/EMEntity.h"
#include "persistence/GlobalData.h"
#include "persistence/PermanentCtr.h"
#include "persistence/PermanentData.h"
#include "persistence/RecordJson.h"

namespace idletree {

namespace {

// The range is tested while the number is still a long long, because after the cast an oversized
// value would look like an ordinary int. With a 32-bit int, 2147483647 passes and 2147483648
// throws.
int ToIntArgument(long long n) {
    if (n < INT_MIN || n > INT_MAX) throw FieldError("the argument does not fit an int: " + std::to_string(n));
    return static_cast<int>(n);
}

// Hirelings' costs and damage are known for those hired and the next one only; asking for another
// is a mistake of the script, not a NaN to print.
template <class C>
int HirelingIndex(C& c, long long n) {
    // The upper bound is inclusive because the next hireling has the index equal to the number
    // hired: with 3 hired, 0 to 3 are accepted and 4 throws. With none hired, only 0 is left.
    const long long hired = c.HaveGuyongItemNum();
    if (n < 0 || n > hired) {
        throw FieldError("no hireling " + std::to_string(n) + ": the index goes from 0 to " + std::to_string(hired));
    }
    return static_cast<int>(n);
}

// Queries of the controller that later parts of the game bring (gold per kill, hirelings): a row
// appears as soon as the controller has the member.
template <class C>
void AddLaterControllerRows(FieldTable<C>& t) {
    // The requires test can drop a row only because C is a template parameter: a false condition
    // then discards the branch before its body is compiled. In a plain function over GlobalCtr a
    // missing member would be a compile error, so keep this a template.
    if constexpr (requires(C& c) { c.GetMonsterGold(); }) t.Query("GetMonsterGold", [](C& c) { return c.GetMonsterGold(); });
    if constexpr (requires(C& c) { c.ClickAddNumber(); }) t.Query("ClickAddNumber", [](C& c) { return c.ClickAddNumber(); });
    if constexpr (requires(C& c) { c.HaveGuyongItemNum(); }) {
        t.Query("HaveGuyongItemNum", [](C& c) { return c.HaveGuyongItemNum(); });
    }
    if constexpr (requires(C& c) { c.GuyongItemMax(); }) t.Query("GuyongItemMax", [](C& c) { return c.GuyongItemMax(); });
    if constexpr (requires(C& c) { c.GetAllGuyongDps(); }) {
        t.Query("GetAllGuyongDps", [](C& c) { return c.GetAllGuyongDps(); });
    }
    // The 1 is never passed to anything; the expression only asks whether such a call would
    // compile. The row's body also needs HaveGuyongItemNum through HirelingIndex, so a controller
    // with the cost but without that count would fail to compile.
    if constexpr (requires(C& c) { c.GetGyCost(1); }) {
        t.QueryWithArg("GetGyCost", [](C& c, long long n) { return c.GetGyCost(HirelingIndex(c, n)); });
    }
    if constexpr (requires(C& c) { c.GetGYStartDpsByCount(1); }) {
        t.QueryWithArg("GetGYStartDpsByCount",
                       [](C& c, long long n) { return c.GetGYStartDpsByCount(HirelingIndex(c, n)); });
    }
    if constexpr (requires(C& c) { c.GetGuyongItemDps(1); }) {
        t.QueryWithArg("GetGuyongItemDps", [](C& c, long long n) { return c.GetGuyongItemDps(HirelingIndex(c, n)); });
    }
    if constexpr (requires(C& c) { c.GuyongStartArrItemsDps(); }) {
        // The getter's auto& return type hands out the controller's list by reference, while a
        // write takes its own copy of the new list and moves it into the setter.
        t.Property(
            "GuyongStartArrItemsDps", [](C& c) -> auto& { return c.GuyongStartArrItemsDps(); },
            [](C& c, std::vector<double> list) { c.SetGuyongStartArrItemsDps(std::move(list)); });
    }
    if constexpr (requires(C& c) { c.GyUnlockTime(1); }) {
        // Called on the class, not on an object, so the member has to be static. The argument is
        // checked for the int range alone, not against the number hired.
        t.QueryWithArg("GyUnlockTime", [](C&, long long n) { return C::GyUnlockTime(ToIntArgument(n)); });
    }
    if constexpr (requires(C& c) { c.GetGuyongDpsCycle(1.0f); }) {
        // The script can pass whole numbers only; the value goes through the int range check and
        // then to float, which holds whole numbers exactly up to 16777216 and may round larger
        // ones.
        t.QueryWithArg("GetGuyongDpsCycle",
                       [](C& c, long long n) { return c.GetGuyongDpsCycle(static_cast<float>(ToIntArgument(n))); });
    }
}

// A table row for every key of the record's JSON form, or the console cannot reach a field the
// save file has.
template <class Record, class Owner>
void CheckCoversRecord(const FieldTable<Owner>& t, const char* what) {
    // The keys come from a default-made record, so the check needs no loaded save. It works in one
    // direction: a key without a row is reported, a row without a key is not.
    const auto json = ToJson(Record{});
    for (const auto& item : json.items()) {
        if (t.Find(item.key()) == nullptr) {
            // Printed before the assert, because the assert ends the program in a debug build.
            // With NDEBUG defined the assert vanishes, this line is the only sign, and the loop
            // goes on to report the remaining keys.
            std::fprintf(stderr, "console: the %s field '%s' has no console row\n", what, item.key().c_str());
            // The string literal counts as true, so the condition stays false and the text shows
            // up in the assertion message.
            assert(false && "a record field has no console row");
        }
    }
}

// A field of a manager's record, by its member: read in place.
template <class Mgr, class Data, class T>
struct RecordRef {
    // A pointer to member names the field without naming a record. The manager's Data() is asked
    // again on every call, so a table that lives for the whole run holds no address inside a
    // record.
    T Data::*field;
    T& operator()(Mgr& m) const { return m.Data().*field; }
};

// The loader refuses a whole record when one of its amount texts does not parse, and then moves
// the file aside for the backup: a value it would refuse is a bad value here and leaves the field
// as it was. The check is the loader's own, on a record of defaults holding the new value.
template <class Data, class T>
void RequireLoadable(T Data::*field, const T& value) {
    // The probe starts from defaults, so a bad value elsewhere in the live record cannot make this
    // write fail. In return, the new value is judged beside default values and not beside the live
    // record's other fields.
    Data probe;
    probe.*field = value;
    // Both checks throw before the caller has touched the live record. This one catches amounts
    // that do not parse; the next catches values that parse but that the loader would change.
    if (auto bad = FindUnparsableAmount(probe)) throw FieldError(*bad + " (the game would not load a save holding it)");
    // Nor one the loader would read as another value: the next start would disagree with this one.
    if (const std::vector<std::string> repaired = RepairImpossibleValues(probe); !repaired.empty())
        throw FieldError("no game can hold that value (" + repaired.front() + ")");
}

// The rows of a record: every write is checked as above, then made in place or through the
// manager's (or PermanentCtr's) setter.
template <class Mgr, class Data>
class RecordTable {
public:
    // Adds a row that writes straight into the record, so no manager setter runs and whatever a
    // setter would do beyond storing does not happen. Returning the table itself allows the long
    // chains of rows below.
    template <class T>
    RecordTable& Field(std::string name, RecordRef<Mgr, Data, T> ref) {
        // The same ref serves as the getter and, inside the lambda, as the way to the field to
        // write. It is captured by value because the parameter is gone once Field returns, while
        // the row is called much later.
        m_table.Property(std::move(name), ref, [ref](Mgr& m, const T& v) {
            // The check has to come first: if it throws, the assignment below is skipped and the
            // old value stays.
            RequireLoadable(ref.field, v);
            ref(m) = v;
        });
        return *this;
    }
    // Like Field, but the checked value goes to a setter. Reading still takes the field directly
    // from the manager's record.
    template <class T, class Set>
    RecordTable& Property(std::string name, RecordRef<Mgr, Data, T> ref, Set set) {
        m_table.Property(std::move(name), ref, [ref, set](Mgr& m, const T& v) {
            // A refused value never reaches the setter, so a failed write triggers none of the
            // setter's effects.
            RequireLoadable(ref.field, v);
            // std::invoke calls a member function pointer as (m.*set)(v) and a lambda as set(m,
            // v), so the rows can pass either kind.
            std::invoke(set, m, v);
        });
        return *this;
    }
    // The && makes this callable only on a temporary or after std::move, which shows at the call
    // that the rows are moved out and the builder is spent.
    FieldTable<Mgr> Table() && { return std::move(m_table); }

private:
    FieldTable<Mgr> m_table;
};

}  // namespace

// The table is built on the first call and shared by all later ones; C++ guarantees that a local
// static is initialised once even if several threads arrive together. The reference returned stays
// valid until the program's statics are destroyed.
const FieldTable<GlobalCtr>& ControllerFields() {
    static const FieldTable<GlobalCtr> table = [] {
        FieldTable<GlobalCtr> t;
        // These rows go directly into a FieldTable and not through RecordTable, so RequireLoadable
        // does not run for them. Number is written by the controller's setter, the Field rows in
        // place.
        t.Property("Number", &GlobalCtr::Number, &GlobalCtr::SetNumber)
            .Field("firstGYDps", &GlobalCtr::firstGYDps)
            .Field("AdDouble", &GlobalCtr::AdDouble)
            .Field("AdAutoZF", &GlobalCtr::AdAutoZF)
            .Field("AdAutoEM", &GlobalCtr::AdAutoEM)
            .Field("ConstantPointGen", &GlobalCtr::ConstantPointGen)
            .QueryWithArg("GenMoney", [](GlobalCtr& c, long long n) { return c.GenMoney(ToIntArgument(n)); });
        // Must come before the return, since the finished table is handed out as const and takes
        // no more rows.
        AddLaterControllerRows(t);
        return t;
    }();
    return table;
}

// The record field f.
#define IDLETREE_RECORD(f) RecordRef<GlobalMgr, GlobalData, decltype(GlobalData::f)>{&GlobalData::f}

// Each row pairs a JSON key with a member of GlobalData. Property rows send the write to the named
// GlobalMgr setter, and Field rows store in place. When the record gains a field, add its row here
// under the exact JSON key, or the check at the end reports it.
const FieldTable<GlobalMgr>& RecordFields() {
    static const FieldTable<GlobalMgr> table = [] {
        RecordTable<GlobalMgr, GlobalData> r;
        // The first text is the key that the check below looks up, and the macro argument is the
        // C++ member; the compiler checks the member but not the text, so a misspelt key shows
        // only at run time.
        r.Field("isAfterVersion", IDLETREE_RECORD(isAfterVersion))
            .Property("ImgIndex", IDLETREE_RECORD(ImgIndex), &GlobalMgr::SetImgIndex)
            .Field("number", IDLETREE_RECORD(number))
            .Property("numberD", IDLETREE_RECORD(numberD), &GlobalMgr::SetNumber)
            .Property("MonsterMaxHealthD", IDLETREE_RECORD(MonsterMaxHealthD), &GlobalMgr::SetMonsterMaxHealth)
            .Property("MonsterRealHealthD", IDLETREE_RECORD(MonsterRealHealthD), &GlobalMgr::SetMonsterRealHealth)
            .Property("level", IDLETREE_RECORD(level), &GlobalMgr::SetLevel)
            .Property("smallMonster", IDLETREE_RECORD(smallMonster), &GlobalMgr::SetSmallMonster)
            .Property("bestLevel", IDLETREE_RECORD(bestLevel), &GlobalMgr::SetBestLevel)
            .Field("MonsterMaxHealth", IDLETREE_RECORD(MonsterMaxHealth))
            .Field("MonsterRealHealth", IDLETREE_RECORD(MonsterRealHealth))
            .Property("AdDoubleEndTime", IDLETREE_RECORD(AdDoubleEndTime), &GlobalMgr::SetAdDoubleEndTime)
            .Property("isOpenBoss", IDLETREE_RECORD(isOpenBoss), &GlobalMgr::SetIsOpenBoss)
            .Property("isAutoAttack", IDLETREE_RECORD(isAutoAttack), &GlobalMgr::SetIsAutoAttack)
            .Property("zf_currentPoint", IDLETREE_RECORD(zf_currentPoint), &GlobalMgr::SetZf_currentPoint)
            .Property("zf_maxPoint", IDLETREE_RECORD(zf_maxPoint), &GlobalMgr::SetZf_MaxPoint)
            .Property("zf_totalPoint", IDLETREE_RECORD(zf_totalPoint), &GlobalMgr::SetZf_TotalPoint)
            .Field("zf_upgradeList", IDLETREE_RECORD(zf_upgradeList))
            .Property("jx_currentPoint", IDLETREE_RECORD(jx_currentPoint), &GlobalMgr::SetJX_currentPoint)
            .Property("jx_maxPoint", IDLETREE_RECORD(jx_maxPoint), &GlobalMgr::SetJX_MaxPoint)
            .Property("jx_totalPoint", IDLETREE_RECORD(jx_totalPoint), &GlobalMgr::SetJX_TotalPoint)
            .Field("jx_upgradeList", IDLETREE_RECORD(jx_upgradeList))
            .Field("jx_mialston", IDLETREE_RECORD(jx_mialston))
            .Property("jx_unl", IDLETREE_RECORD(jx_unl), &GlobalMgr::SetJX_Unl)
            .Property("em_unl", IDLETREE_RECORD(em_unl), &GlobalMgr::SetEM_Unl)
            .Property("em_currentPoint", IDLETREE_RECORD(em_currentPoint), &GlobalMgr::SetEM_currentPoint)
            .Property("em_maxPoint", IDLETREE_RECORD(em_maxPoint), &GlobalMgr::SetEM_MaxPoint)
            .Property("em_totalPoint", IDLETREE_RECORD(em_totalPoint), &GlobalMgr::SetEM_TotalPoint)
            .Property("WorkDone", IDLETREE_RECORD(WorkDone), &GlobalMgr::SetWorkDone)
            .Property("WorkUnDone", IDLETREE_RECORD(WorkUnDone), &GlobalMgr::SetWorkUnDone)
            .Field("em_upgradeList", IDLETREE_RECORD(em_upgradeList))
            // The clerics' levels, which the layer reads in place: a level for each buyable.
            .Property("em_buyables", IDLETREE_RECORD(em_buyables),
                      [](GlobalMgr& c, std::vector<int> levels) {
                          // Runs after RequireLoadable has accepted the list and adds the layer's
                          // own rule. An empty answer means that the list is fine; any other text
                          // becomes the error, and the levels stay as they were.
                          if (const std::string why = EMEntity::LevelListProblem(levels); !why.empty()) {
                              throw FieldError(why);
                          }
                          // The whole list is replaced through the reference that EM_Buyable
                          // returns. The lambda took levels by value, so moving from it leaves the
                          // caller's const value alone.
                          c.EM_Buyable() = std::move(levels);
                      })
            .Property("bk_unl", IDLETREE_RECORD(bk_unl), &GlobalMgr::SetBK_Unl)
            .Property("bk_banking", IDLETREE_RECORD(bk_banking), &GlobalMgr::SetBK_banking)
            .Property("bk_currentPoint", IDLETREE_RECORD(bk_currentPoint), &GlobalMgr::SetBK_currentPoint)
            .Property("bk_maxPoint", IDLETREE_RECORD(bk_maxPoint), &GlobalMgr::SetBK_MaxPoint)
            .Property("bk_totalPoint", IDLETREE_RECORD(bk_totalPoint), &GlobalMgr::SetBK_TotalPoint)
            .Field("bk_buyables", IDLETREE_RECORD(bk_buyables))
            .Property("mg_unl", IDLETREE_RECORD(mg_unl), &GlobalMgr::SetMG_Unl)
            .Property("mg_allocated", IDLETREE_RECORD(mg_allocated), &GlobalMgr::SetMG_Allocat)
            .Property("mg_currentPoint", IDLETREE_RECORD(mg_currentPoint), &GlobalMgr::SetMG_currentPoint)
            .Property("mg_maxPoint", IDLETREE_RECORD(mg_maxPoint), &GlobalMgr::SetMG_MaxPoint)
            .Property("mg_totalPoint", IDLETREE_RECORD(mg_totalPoint), &GlobalMgr::SetMG_TotalPoint)
            .Field("mg_buyables", IDLETREE_RECORD(mg_buyables))
            .Field("mg_mialston", IDLETREE_RECORD(mg_mialston))
            .Property("bd_unl", IDLETREE_RECORD(bd_unl), &GlobalMgr::SetBD_Unl)
            .Property("bd_currentPoint", IDLETREE_RECORD(bd_currentPoint), &GlobalMgr::SetBD_currentPoint)
            .Property("bd_maxPoint", IDLETREE_RECORD(bd_maxPoint), &GlobalMgr::SetBD_MaxPoint)
            .Property("bd_totalPoint", IDLETREE_RECORD(bd_totalPoint), &GlobalMgr::SetBD_TotalPoint)
            .Property("bd_buding", IDLETREE_RECORD(bd_buding), &GlobalMgr::SetBD_Building)
            .Property("bd_progress", IDLETREE_RECORD(bd_progress), &GlobalMgr::SetBD_Progress)
            .Field("bd_buyables", IDLETREE_RECORD(bd_buyables))
            .Property("sp_unl", IDLETREE_RECORD(sp_unl), &GlobalMgr::SetSP_Unl)
            .Property("sp_magic", IDLETREE_RECORD(sp_magic), &GlobalMgr::SetSP_Magic)
            .Property("sp_currentPoint", IDLETREE_RECORD(sp_currentPoint), &GlobalMgr::SetSP_currentPoint)
            .Property("sp_maxPoint", IDLETREE_RECORD(sp_maxPoint), &GlobalMgr::SetSP_MaxPoint)
            .Property("sp_totalPoint", IDLETREE_RECORD(sp_totalPoint), &GlobalMgr::SetSP_TotalPoint)
            .Field("sp_buyables", IDLETREE_RECORD(sp_buyables))
            .Property("so_unl", IDLETREE_RECORD(so_unl), &GlobalMgr::SetSO_Unl)
            .Property("so_rating", IDLETREE_RECORD(so_rating), &GlobalMgr::SetSO_rating)
            .Property("so_currentPoint", IDLETREE_RECORD(so_currentPoint), &GlobalMgr::SetSO_currentPoint)
            .Property("so_maxPoint", IDLETREE_RECORD(so_maxPoint), &GlobalMgr::SetSO_MaxPoint)
            .Property("so_totalPoint", IDLETREE_RECORD(so_totalPoint), &GlobalMgr::SetSO_TotalPoint)
            .Field("so_buyables", IDLETREE_RECORD(so_buyables))
            .Property("wi_unl", IDLETREE_RECORD(wi_unl), &GlobalMgr::SetWI_Unl)
            .Property("wi_knowledge", IDLETREE_RECORD(wi_knowledge), &GlobalMgr::SetWI_knowledge)
            .Property("wi_bought", IDLETREE_RECORD(wi_bought), &GlobalMgr::SetWI_bought)
            .Property("wi_spent", IDLETREE_RECORD(wi_spent), &GlobalMgr::SetWI_spent)
            .Property("wi_currentPoint", IDLETREE_RECORD(wi_currentPoint), &GlobalMgr::SetWI_currentPoint)
            .Property("wi_maxPoint", IDLETREE_RECORD(wi_maxPoint), &GlobalMgr::SetWI_MaxPoint)
            .Property("wi_totalPoint", IDLETREE_RECORD(wi_totalPoint), &GlobalMgr::SetWI_TotalPoint)
            .Field("wi_buyables", IDLETREE_RECORD(wi_buyables))
            .Field("wi_upgradeList", IDLETREE_RECORD(wi_upgradeList))
            .Property("tg_unl", IDLETREE_RECORD(tg_unl), &GlobalMgr::SetTG_Unl)
            .Property("tg_elo", IDLETREE_RECORD(tg_elo), &GlobalMgr::SetTG_elo)
            .Property("tg_AutoAutoToggles", IDLETREE_RECORD(tg_AutoAutoToggles), &GlobalMgr::SetTG_AutoAutoToggles)
            .Property("tg_autoWorkerUpgrade", IDLETREE_RECORD(tg_autoWorkerUpgrade), &GlobalMgr::SetTG_autoWorkerUpgrade)
            .Property("tg_autoFinderUpgrade", IDLETREE_RECORD(tg_autoFinderUpgrade), &GlobalMgr::SetTG_autoFinderUpgrade)
            .Property("tg_autoSpells", IDLETREE_RECORD(tg_autoSpells), &GlobalMgr::SetTG_autoSpells)
            .Property("tg_autoSpellRebuyables", IDLETREE_RECORD(tg_autoSpellRebuyables),
                      &GlobalMgr::SetTG_autoSpellRebuyables)
            .Property("tg_currentPoint", IDLETREE_RECORD(tg_currentPoint), &GlobalMgr::SetTG_currentPoint)
            .Property("tg_maxPoint", IDLETREE_RECORD(tg_maxPoint), &GlobalMgr::SetTG_MaxPoint)
            .Property("tg_totalPoint", IDLETREE_RECORD(tg_totalPoint), &GlobalMgr::SetTG_TotalPoint)
            .Property("tg_nowChall", IDLETREE_RECORD(tg_nowChall), &GlobalMgr::SetTG_NowChall)
            .Field("tg_buyables", IDLETREE_RECORD(tg_buyables))
            .Field("tg_MialStonList", IDLETREE_RECORD(tg_MialStonList))
            .Field("tg_ChallsList", IDLETREE_RECORD(tg_ChallsList))
            .Field("guyongStartDps", IDLETREE_RECORD(guyongStartDps))
            .Field("offlinePaidId", IDLETREE_RECORD(offlinePaidId))
            .Field("offlinePaidTo", IDLETREE_RECORD(offlinePaidTo));
        // The rows are taken out of the builder first because the check works on a plain
        // FieldTable.
        FieldTable<GlobalMgr> t = std::move(r).Table();
        // Runs once, when the table is first asked for, so a forgotten row is found at the first
        // use and not at compile time.
        CheckCoversRecord<GlobalData>(t, "game record");
        return t;
    }();
    return table;
}

#undef IDLETREE_RECORD

// decltype of the qualified member gives the field's type without an object, so each row gets its
// value type from the record itself. The macro is undefined after the table to keep its name out
// of the rest of the code.
#define IDLETREE_PERMANENT(f) RecordRef<PermanentMgr, PermanentData, decltype(PermanentData::f)>{&PermanentData::f}

namespace {

// A PermanentCtr property: it raises the screens' events.
template <class T>
auto ThroughCtr(void (PermanentCtr::*setter)(T)) {
    // The manager argument is ignored and the write goes to the PermanentCtr singleton, fetched at
    // the time of the write and not when the table is built. Removing const and reference from T
    // lets one helper fit setters that take a value and setters that take a const reference.
    return [setter](PermanentMgr&, const std::remove_cvref_t<T>& v) { (PermanentCtr::I().*setter)(v); };
}

}  // namespace

// Writes take one of three routes: in place for Field rows, through PermanentCtr for rows wrapped
// in ThroughCtr, and through the PermanentMgr setter for the rest. RequireLoadable comes before
// all three. Choose ThroughCtr for a new row when screens must hear of the change.
const FieldTable<PermanentMgr>& PermanentFields() {
    static const FieldTable<PermanentMgr> table = [] {
        RecordTable<PermanentMgr, PermanentData> r;
        // Reading and writing take different ways here: the value is read from the manager's
        // record, but written through the controller.
        r.Property("offlineTime", IDLETREE_PERMANENT(offlineTime), ThroughCtr(&PermanentCtr::SetOfflineTime))
            .Field("gadMoney", IDLETREE_PERMANENT(gadMoney))
            .Field("diamond", IDLETREE_PERMANENT(diamond))
            .Property("gadMoneyD", IDLETREE_PERMANENT(gadMoneyD), ThroughCtr(&PermanentCtr::SetGadMoney))
            .Property("diamondD", IDLETREE_PERMANENT(diamondD), ThroughCtr(&PermanentCtr::SetDiamond))
            .Property("qiandaoDayIndex", IDLETREE_PERMANENT(qiandaoDayIndex), ThroughCtr(&PermanentCtr::SetQiandaoDayIndex))
            .Property("lastQiandaoTime", IDLETREE_PERMANENT(lastQiandaoTime), ThroughCtr(&PermanentCtr::SetLastQiandaoTime))
            .Property("lastQiandaoRefreshTime", IDLETREE_PERMANENT(lastQiandaoRefreshTime),
                      ThroughCtr(&PermanentCtr::SetLastQiandaoRefreshTime))
            .Property("isShowQiandaoBtn", IDLETREE_PERMANENT(isShowQiandaoBtn), ThroughCtr(&PermanentCtr::SetIsShowQiandaoBtn))
            .Property("isShowZSPanel", IDLETREE_PERMANENT(isShowZSPanel), ThroughCtr(&PermanentCtr::SetIsShowZSPanel))
            .Property("ad_addSpeedCount", IDLETREE_PERMANENT(ad_addSpeedCount), ThroughCtr(&PermanentCtr::SetAd_addSpeedCount))
            .Property("ad_lijishouyiCount", IDLETREE_PERMANENT(ad_lijishouyiCount), ThroughCtr(&PermanentCtr::SetAd_diamondCount))
            .Property("lijishouyiTimeCount", IDLETREE_PERMANENT(lijishouyiTimeCount), &PermanentMgr::SetAd_lijishouyiTimeCount)
            .Field("count5", IDLETREE_PERMANENT(count5))
            .Field("count10", IDLETREE_PERMANENT(count10))
            .Field("count100", IDLETREE_PERMANENT(count100))
            .Property("isJoinQQ", IDLETREE_PERMANENT(isJoinQQ), &PermanentMgr::SetIsJoinQQ)
            .Property("ad_automateZFCount", IDLETREE_PERMANENT(ad_automateZFCount), &PermanentMgr::SetAd_AutomateZFCount)
            .Property("ad_automateZFEndTime", IDLETREE_PERMANENT(ad_automateZFEndTime), &PermanentMgr::SetAd_AutomateZFEndTime)
            .Property("ad_automateEMEndTime", IDLETREE_PERMANENT(ad_automateEMEndTime), &PermanentMgr::SetAd_AutomateEMEndTime)
            .Property("ad_AutomateEMUpgEndTime", IDLETREE_PERMANENT(ad_AutomateEMUpgEndTime),
                      &PermanentMgr::SetAd_AutomateEMUpgEndTime)
            .Property("ad_AutomateJXEndTime", IDLETREE_PERMANENT(ad_AutomateJXEndTime), &PermanentMgr::SetAd_AutomateJXEndTime)
            .Property("ad_AutomateSPEndTime", IDLETREE_PERMANENT(ad_AutomateSPEndTime), &PermanentMgr::SetAd_AutomateSPEndTime)
            .Property("AutoSpellRebuyables", IDLETREE_PERMANENT(AutoSpellRebuyables), &PermanentMgr::SetAutoSpellRebuyables)
            .Property("AutoWorkerUpgrade", IDLETREE_PERMANENT(AutoWorkerUpgrade), &PermanentMgr::SetAutoWorkerUpgrade)
            .Property("AutoFinderUpgrade", IDLETREE_PERMANENT(AutoFinderUpgrade), &PermanentMgr::SetAutoFinderUpgrade)
            .Field("offlineOwedGold", IDLETREE_PERMANENT(offlineOwedGold))
            .Field("offlineOwedSeconds", IDLETREE_PERMANENT(offlineOwedSeconds))
            .Field("offlineOwedId", IDLETREE_PERMANENT(offlineOwedId));
        FieldTable<PermanentMgr> t = std::move(r).Table();
        // The same one-way check as for the game record, this time against the keys of a default
        // PermanentData.
        CheckCoversRecord<PermanentData>(t, "permanent record");
        return t;
    }();
    return table;
}

#undef IDLETREE_PERMANENT

}  // namespace idletree
