/*
 * Checks how the two saved records, GlobalMgr and PermanentMgr, travel between memory and their
 * DES-encrypted hex files. RecordsTest gives each test a data directory of its own, and Start
 * resets the process state and loads the pool from that directory, so a test can write files by
 * hand or call Save, start again and compare. Tests read results either through the pool's
 * managers or straight from disk with Stored, which keeps the saving and the loading halves apart.
 * Error and warning lines captured from the log are part of what is checked. RecordsGameTest runs
 * the same round trip through GameFixture with a started game.
 */
#include <optional>
#include <gtest/gtest.h>

#include <limits>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "core/GlobalCtr.h"
#include "core/PlayerEntity.h"
#include "core/ProcessState.h"
#include "events/Constant.h"
#include "events/Messenger.h"
#include "layers/GameFixture.h"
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
#include "persistence/DataManagerPool.h"
#include "persistence/DesTool.h"
#include "persistence/GamePath.h"
#include "persistence/GlobalMgr.h"
#include "persistence/PermanentCtr.h"
#include "persistence/PermanentMgr.h"
#include "persistence/RecordJson.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/SettingsStore.h"
#include "support/TestFiles.h"

using namespace idletree;
using test::Put;
using test::Slurp;
using test::TempDir;
namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

// The result's text is dereferenced without a check, so the key must be one the cipher accepts.
// The calls here all leave it at the default key.
std::string Encrypt(const std::string& plain, const std::string& key = DesTool::DefaultKey) {
    return *DesTool::EncryptString(plain, key).text;
}

std::string ToHex(const std::string& bytes) {
    std::string out;
    // The unsigned type matters: the byte 0xAB held in a signed char is -85 and would be written
    // as "-55" instead of "AB". The 02 keeps the leading zero, which FromHex needs because it
    // reads fixed pairs.
    for (const unsigned char c : bytes) out += fmt::format("{:02X}", c);
    return out;
}

std::string FromHex(const std::string& hex) {
    std::string out;
    // Testing i + 1 against the size handles an empty string without unsigned wrap-around and
    // leaves out an unpaired last digit: "4A6" gives the single byte 0x4A.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        // stoi throws if a pair does not begin with a hex digit, which fails the test instead of
        // producing a wrong byte.
        out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return out;
}

// The shell's own lookup decides: exit status 0 means the tool is on the path. Output is discarded
// so that the test log stays readable.
bool HaveOpenssl() { return std::system("command -v openssl >/dev/null 2>&1") == 0; }

// Runs the command-line tool on raw bytes, not on hex. Returns true only for exit status 0; the
// tool's messages go to the output path plus ".err", which the callers print when a step fails.
bool Openssl(bool decrypt, const fs::path& in, const fs::path& out) {
    // The key bytes serve as the initialisation vector too, so the same hex is passed for both -K
    // and -iv. With another vector the first decrypted block would come out wrong.
    const std::string hexKey = ToHex(DesTool::DefaultKey);
    // Single DES lives in the tool's legacy provider, which has to be asked for; naming one
    // provider stops the default one from loading by itself, so both are listed.
    const std::string cmd = fmt::format(
        "openssl enc {} -des-cbc -provider legacy -provider default -K {} -iv {} -in '{}' -out '{}' 2>'{}.err'",
        decrypt ? "-d" : "-e", hexKey, hexKey, in.string(), out.string(), out.string());
    return std::system(cmd.c_str()) == 0;
}

// Plain JSON of a default record with only the level changed; callers encrypt it before they write
// it. A distinctive level shows which file a start really read.
std::string GlobalWithLevel(std::int64_t level) {
    GlobalData d;
    d.level = level;
    return ToJsonText(d);
}

std::string PermanentWithDay(int day) {
    PermanentData d;
    d.qiandaoDayIndex = day;
    return ToJsonText(d);
}

// Both records on disk in a data directory of their own, loaded as a new process would.
class RecordsTest : public ::testing::Test {
protected:
    // Puts the process in a known state before each test: default key, fixed clock, fresh
    // singletons, empty data directory, log capture running. Nothing is loaded yet, so a test has
    // to call Start before it uses Global or Permanent.
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer that
        // outlives the call; a temporary or a literal would not do.
        std::string pattern = (fs::temp_directory_path() / "idletree-records-XXXXXX").string();
        dir = ::mkdtemp(pattern.data());
        // A key set in the environment would take the place of the default one, and files written
        // by Encrypt would no longer load. It is remembered here and put back in TearDown.
        if (const char* key = std::getenv(DesTool::KeyEnvironmentVariable)) savedKey = key;
        ::unsetenv(DesTool::KeyEnvironmentVariable);
        // OfflineTime falls back to the current time, so a moving clock would make exact
        // comparisons impossible. Tests step this fake clock by hand.
        Clock::UseFake(DateTime(2026, 12, 22, 12, 0, 0));
        ResetProcessState();
        GamePath::SetRoot(dir);
        Log::StartCapture();
    }
    void TearDown() override {
        // Hooks go first. A test's broadcast hook may capture its local variables by reference,
        // and those are already gone here, so the reset below must not be able to reach it.
        FileSystem::SetFaultInjector({});
        MessengerInternal::SetBroadcastHook({});
        ResetProcessState();
        Clock::UseReal();
        Log::StopCapture();
        if (savedKey) ::setenv(DesTool::KeyEnvironmentVariable, savedKey->c_str(), 1);
        else ::unsetenv(DesTool::KeyEnvironmentVariable);
        // The error_code overload keeps a failed clean-up from throwing out of TearDown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Stands for quitting and launching again: changes that were not saved are lost, and OnInit
    // loads from the files. The root must be set before OnInit, which looks for them there.
    void Start() {
        ResetProcessState();
        GamePath::SetRoot(dir);
        DataManagerPool::Instance().OnInit();
    }
    void Save() { DataManagerPool::Instance().SaveData(); }
    // Looks the manager up on each call, so it still finds the right one after another Start. It
    // needs the pool to be initialised, since the result is dereferenced unchecked.
    GlobalMgr& Global() { return *DataManagerPool::Instance().GetModel<GlobalMgr>(); }
    PermanentMgr& Permanent() { return *DataManagerPool::Instance().GetModel<PermanentMgr>(); }

    // The record's key is also its file stem: "GlobalMgr" gives LocalFile/dataFile/GlobalMgr.txt
    // under the test's directory. Tests that plant files by hand depend on this matching where the
    // pool looks.
    fs::path Path(const std::string& key) const { return dir / "LocalFile" / "dataFile" / (key + ".txt"); }
    fs::path Backup(const std::string& key) const { return dir / "LocalFile" / "dataFile" / (key + ".txt.bak"); }
    // Decrypts and parses the file itself, without the pool's loading code, so a mistake in saving
    // cannot be hidden by a matching one in loading. A file that is not JSON makes parse throw,
    // which fails the test.
    Json Stored(const std::string& key) { return Json::parse(*DesTool::DecryptString(Slurp(Path(key))).text); }

    // The files kept aside for name ("GlobalMgr.txt" or "GlobalMgr.txt.bak"), oldest name first.
    std::vector<fs::path> Aside(const std::string& name) const {
        // The match is on the start of the name including ".corrupt-", so asking for
        // "GlobalMgr.txt" does not also pick up "GlobalMgr.txt.bak.corrupt-..." files. The
        // directory must exist, or the iterator throws.
        std::vector<fs::path> found;
        for (const auto& e : fs::directory_iterator(dir / "LocalFile" / "dataFile")) {
            if (e.path().filename().string().rfind(name + ".corrupt-", 0) == 0) found.push_back(e.path());
        }
        // Directory iteration has no defined order; sorting makes the indexes used by callers
        // stable.
        std::sort(found.begin(), found.end());
        return found;
    }

    // Takes error lines only. Values that are repaired on load are logged as warnings, so a test
    // can find those and still expect this list to be empty.
    static std::vector<std::string> Errors() {
        std::vector<std::string> out;
        for (const auto& line : Log::Captured()) {
            if (line.level == LogLevel::Error) out.push_back(line.text);
        }
        return out;
    }
    // True when some error line contains the given part. A warning with the same words does not
    // count.
    static bool Logged(const std::string& part) {
        for (const auto& line : Errors()) {
            if (line.find(part) != std::string::npos) return true;
        }
        return false;
    }
    // Joined errors for failure messages, so a failed check shows what was logged instead.
    static std::string AllErrors() {
        std::string all;
        for (const auto& line : Errors()) all += line + "\n";
        return all;
    }

    fs::path dir;
    std::optional<std::string> savedKey;
};

// The ten layers as live objects, without the start-up chain.
struct Layers {
    // These pointers own nothing. The entities belong to the PlayerEntity held by GlobalCtr and
    // live only as long as that player does.
    ZFEntity* zf;
    JXEntity* jx;
    EMEntity* em;
    BankEntity* bk;
    MGEntity* mg;
    BDEntity* bd;
    SPEntity* sp;
    SOEntity* so;
    WIEntity* wi;
    TGEntity* tg;
};

template <class T>
T* AddLayer(PlayerEntity& player, Layer layer) {
    auto made = std::make_unique<T>();
    // The raw pointer must be taken before the move, which leaves the unique_ptr empty. The entity
    // itself does not move, so the pointer stays good once the dictionary owns it.
    T* raw = made.get();
    player.layerDic[layer] = std::move(made);
    return raw;
}

// Builds a player with just its layers and hands it to GlobalCtr, where Save finds them. Call it
// after Start, whose reset comes before the load; doing it the other way round would put the
// layers in place before that reset.
Layers MakeLayers() {
    auto player = std::make_unique<PlayerEntity>();
    // A braced list is evaluated left to right and fills the struct in declaration order, so this
    // sequence has to follow the fields of Layers.
    Layers l{AddLayer<ZFEntity>(*player, Layer::ZF), AddLayer<JXEntity>(*player, Layer::JX),
             AddLayer<EMEntity>(*player, Layer::EM), AddLayer<BankEntity>(*player, Layer::BK),
             AddLayer<MGEntity>(*player, Layer::MG), AddLayer<BDEntity>(*player, Layer::BD),
             AddLayer<SPEntity>(*player, Layer::SP), AddLayer<SOEntity>(*player, Layer::SO),
             AddLayer<WIEntity>(*player, Layer::WI), AddLayer<TGEntity>(*player, Layer::TG)};
    // Moving the unique_ptr hands over ownership without relocating the player or its entities, so
    // the pointers in l remain valid.
    GlobalCtr::I().Player = std::move(player);
    return l;
}

}  // namespace

// ---- saving ---------------------------------------------------------------------------------

TEST_F(RecordsTest, SaveCopiesTheLiveLayersAsSaveTextAndLevelsExactly) {
    // 1.5 times 10 to the 21st serves for both the gold and WorkUnDone, and is expected back as
    // "1.5E21" in each place.
    const BigDouble big = BigDouble::FromMantissaExponent(1.5, 21);
    Start();
    Global().SetNumber(big);
    Global().SetMonsterMaxHealth(BigDouble(2e-7));
    Global().SetMonsterRealHealth(BigDouble(1234.5));
    Global().Data().bk_buyables[9] = "7";  // a key the layer does not have

    Layers l = MakeLayers();
    // The position in this array ties each layer to its file prefix, so the order must match the
    // prefixes list below.
    EntityBase* all[] = {l.zf, l.jx, l.em, l.bk, l.mg, l.bd, l.sp, l.so, l.wi, l.tg};
    for (int i = 0; i < 10; ++i) {
        // Points and best depend on the index, so a value saved under the wrong layer shows up:
        // the first layer has 1 and 2E30, the last has 10 and 2E39.
        all[i]->points = BigDouble(i + 1);
        all[i]->best = BigDouble::FromMantissaExponent(2, 30 + i);
        all[i]->total = BigDouble(0.5);
    }
    l.em->WorkDone = BigDouble(3);
    l.em->WorkUnDone = big;
    // Six significant digits on purpose: a level shortened on its way to the file would come back
    // as a different number. 99999 checks the same for five digits.
    l.bk->BuyablesLevelList = {{1, BigDouble(123456)}, {2, BigDouble(99999)}};
    l.mg->allocated = BigDouble(4);
    l.mg->BuyablesLevelList = {{10, BigDouble(250000)}};
    l.bd->BuyablesLevelList = {{7, BigDouble(1)}};
    l.bd->unl = true;
    l.bd->building = 4;
    l.bd->progress = BigDouble::FromMantissaExponent(1, 400);  // past the doubles
    l.sp->magic = BigDouble(5);
    l.sp->BuyablesLevelList = {{101, BigDouble(12.346)}};
    l.sp->unl = true;
    l.so->rating = BigDouble(6);
    l.so->BuyablesLevelList = {{3, BigDouble(2)}};
    l.so->unl = true;
    l.wi->knowledge = BigDouble(7);
    l.wi->bought = BigDouble(8);
    l.wi->spent = BigDouble(9);
    l.wi->BuyablesLevelList = {{8, BigDouble(1e10)}};
    l.tg->elo = BigDouble(1000);
    // A level of zero must still be written as an entry, not dropped as if it were absent.
    l.tg->BuyablesLevelList = {{2, BigDouble(0)}};
    l.tg->unl = true;
    l.tg->autoAutoToggles = true;
    l.tg->autoSpells = true;
    l.tg->autoSpellRebuyables = true;
    l.tg->nowChall = 6;
    Save();

    const Json j = Stored("GlobalMgr");
    EXPECT_EQ(j["number"], "1.5E21");
    EXPECT_EQ(j["MonsterMaxHealth"], "2E-7");
    EXPECT_EQ(j["MonsterRealHealth"], "1234.5");
    // Same order as the array of entities above.
    const char* prefixes[] = {"zf", "jx", "em", "bk", "mg", "bd", "sp", "so", "wi", "tg"};
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(prefixes[i]);
        EXPECT_EQ(j[fmt::format("{}_currentPoint", prefixes[i])], std::to_string(i + 1));
        EXPECT_EQ(j[fmt::format("{}_maxPoint", prefixes[i])], fmt::format("2E{}", 30 + i));
        EXPECT_EQ(j[fmt::format("{}_totalPoint", prefixes[i])], "0.5");
    }
    EXPECT_EQ(j["WorkDone"], "3");
    EXPECT_EQ(j["WorkUnDone"], "1.5E21");
    EXPECT_EQ(j["mg_allocated"], "4");
    EXPECT_EQ(j["sp_magic"], "5");
    EXPECT_EQ(j["so_rating"], "6");
    EXPECT_EQ(j["wi_knowledge"], "7");
    EXPECT_EQ(j["wi_bought"], "8");
    EXPECT_EQ(j["wi_spent"], "9");
    EXPECT_EQ(j["tg_elo"], "1000");
    // Live levels are merged over the map already in the record: 1 and 2 come from the layer,
    // while 9, which only the record knows, survives. Replacing the whole map would lose it.
    EXPECT_EQ(j["bk_buyables"], Json::parse(R"({"1":"123456","2":"99999","9":"7"})"));
    // 250000 becomes "2.5E5" because the shorter text is still exact, unlike 123456 above, which
    // keeps all its digits.
    EXPECT_EQ(j["mg_buyables"], Json::parse(R"({"10":"2.5E5"})"));
    EXPECT_EQ(j["bd_buyables"], Json::parse(R"({"7":"1"})"));
    EXPECT_EQ(j["sp_buyables"], Json::parse(R"({"101":"12.346"})"));
    EXPECT_EQ(j["so_buyables"], Json::parse(R"({"3":"2"})"));
    EXPECT_EQ(j["wi_buyables"], Json::parse(R"({"8":"1E10"})"));
    EXPECT_EQ(j["tg_buyables"], Json::parse(R"({"2":"0"})"));
    EXPECT_EQ(j["bd_unl"], true);
    // The key in the file is spelt bd_buding, like the record's field, while the live member is
    // building. Existing saves depend on the key as written.
    EXPECT_EQ(j["bd_buding"], 4);
    // The record holds the progress as a double, whose largest value is about 1.8E308, so 1E400
    // becomes infinite. JSON has no number for that, hence the text.
    EXPECT_EQ(j["bd_progress"], "Infinity");
    EXPECT_EQ(j["sp_unl"], true);
    EXPECT_EQ(j["so_unl"], true);
    EXPECT_EQ(j["tg_unl"], true);
    EXPECT_EQ(j["tg_AutoAutoToggles"], true);
    EXPECT_EQ(j["tg_autoSpells"], true);
    EXPECT_EQ(j["tg_autoSpellRebuyables"], true);
    EXPECT_EQ(j["tg_nowChall"], 6);
    // The gold is stored twice: as text under number, and here split into mantissa and exponent.
    EXPECT_EQ(j["numberD"], Json::parse(R"({"Mantissa":1.5,"Exponent":21})"));

    // What a new start reads: every level as it was.
    Start();
    EXPECT_EQ(Global().Number(), big);
    EXPECT_EQ(Global().MonsterRealHealth(), BigDouble(1234.5));
    EXPECT_EQ(BigDouble::Parse(Global().BK_Buyables().at(1)), BigDouble(123456));
    EXPECT_EQ(BigDouble::Parse(Global().BK_Buyables().at(2)), BigDouble(99999));
    EXPECT_TRUE(std::isinf(Global().BD_Progress()));
    // A first start with no files and a reload of a good save must both pass without an error
    // line.
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

// No player is made here, so Save has no layers to copy from and the layer fields must pass
// through as they stand, such as the "12" set below.
TEST_F(RecordsTest, ANewGameSavesZerosAndWithoutLayersKeepsWhatWasLoaded) {
    Start();
    EXPECT_EQ(Global().Number(), BigDouble::Zero);
    EXPECT_EQ(Global().MonsterMaxHealth(), BigDouble::Zero);
    // The default text and the numeric value differ: the field says "5" while the getter gives
    // zero. Saving writes the numeric value, so "0" is what reaches the file.
    EXPECT_EQ(Global().Data().MonsterMaxHealth, "5");
    Global().SetZf_currentPoint("12");
    Save();
    const Json j = Stored("GlobalMgr");
    EXPECT_EQ(j["number"], "0");
    EXPECT_EQ(j["MonsterMaxHealth"], "0");
    EXPECT_EQ(j["MonsterRealHealth"], "0");
    EXPECT_EQ(j["zf_currentPoint"], "12");
    EXPECT_EQ(j["tg_elo"], "0");
}

// The display text where it reads back as the same count, the save text where its four digits
// would lose diamonds.
TEST_F(RecordsTest, DiamondsAreStoredAsTheirDisplayTextWhereThatIsExact) {
    struct Case {
        double diamonds;
        const char* stored;
        double readBack;
    };
    // 250000 fits in two significant digits, so "2.5E5" loses nothing. 123456 and 1234567.5 need
    // more digits than the short text has and are written in full.
    for (const Case& c : {Case{99999, "99999", 99999}, Case{250000, "2.5E5", 250000}, Case{123456, "123456", 123456},
                          Case{1234567.5, "1234567.5", 1234567.5},
                          Case{0, "0", 0}}) {
        SCOPED_TRACE(c.stored);
        // Each round begins by loading the file the previous round left, then overwrites both
        // amounts.
        Start();
        Permanent().SetDiamond(BigDouble(c.diamonds));
        Permanent().SetGadMoney(BigDouble(c.diamonds));
        Save();
        EXPECT_EQ(Stored("PermanentMgr")["diamond"], c.stored);
        EXPECT_EQ(Stored("PermanentMgr")["gadMoney"], c.stored);
        // The stored text alone does not prove the amount survives, so it is read back through a
        // new start too.
        Start();
        EXPECT_EQ(Permanent().Diamond(), BigDouble(c.readBack));
        EXPECT_EQ(Permanent().GadMoney(), BigDouble(c.readBack));
    }
}

TEST_F(RecordsTest, EmptyAmountTextsOfThePermanentRecordStandForZero) {
    // Only three fields are given. Those left out take their defaults without an error, which the
    // last check of this test relies on.
    Put(Path("PermanentMgr"), Encrypt(R"({"diamond":"","gadMoney":"","qiandaoDayIndex":3})"));
    Start();
    EXPECT_EQ(Permanent().Diamond(), BigDouble::Zero);
    EXPECT_EQ(Permanent().GadMoney(), BigDouble::Zero);
    // The empty text is already replaced while loading, not only when the record is next saved.
    EXPECT_EQ(Permanent().Data().diamond, "0");
    EXPECT_EQ(Permanent().QiandaoDayIndex(), 3);
    Save();
    EXPECT_EQ(Stored("PermanentMgr")["diamond"], "0");
    EXPECT_EQ(Stored("PermanentMgr")["gadMoney"], "0");
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

// ---- the permanent controller ---------------------------------------------------------------

TEST_F(RecordsTest, PermanentCtrWritesTheRecordAndTellsTheScreens) {
    // The pool has to be loaded before PermanentCtr::I() is first called, because the controller
    // picks up its manager pointer when it is created.
    Start();
    std::vector<std::string> events;
    // The hook records event names by reference into a local vector; TearDown removes it before
    // anything else there can raise an event.
    MessengerInternal::SetBroadcastHook([&](const std::string& name, const std::string&) { events.push_back(name); });
    PermanentCtr& ctr = PermanentCtr::I();
    ASSERT_EQ(ctr.m_permanentMgr, &Permanent());

    // One setter per case: the call, a check that the record itself changed, and the exact events
    // expected. An empty list means the value is stored without telling the screens.
    struct Case {
        const char* what;
        std::function<void()> set;
        std::function<bool()> stored;
        std::vector<std::string> raised;
    };
    // Two entries are easy to misread. The controller's Ad_diamondCount is kept in the record as
    // Ad_lijishouyiCount, and IsShowQiandaoBtn raises AdCountChange, the same event as the count.
    const std::vector<Case> cases = {
        {"Diamond", [&] { ctr.SetDiamond(BigDouble(300)); }, [&] { return Permanent().Diamond() == BigDouble(300); },
         {"DiamondChange"}},
        {"GadMoney", [&] { ctr.SetGadMoney(BigDouble(2)); }, [&] { return Permanent().GadMoney() == BigDouble(2); },
         {"GadMoneyChange"}},
        {"Ad_diamondCount", [&] { ctr.SetAd_diamondCount(4); }, [&] { return Permanent().Ad_lijishouyiCount() == 4; },
         {"AdCountChange"}},
        {"IsShowQiandaoBtn", [&] { ctr.SetIsShowQiandaoBtn(false); }, [&] { return !Permanent().IsShowQiandaoBtn(); },
         {"AdCountChange"}},
        {"Ad_addSpeedCount", [&] { ctr.SetAd_addSpeedCount(2); }, [&] { return Permanent().Ad_addSpeedCount() == 2; },
         {}},
        {"IsShowZSPanel", [&] { ctr.SetIsShowZSPanel(true); }, [&] { return Permanent().IsShowZSPanel(); }, {}},
        {"OfflineTime", [&] { ctr.SetOfflineTime(99); }, [&] { return Permanent().OfflineTime() == 99; }, {}},
        {"QiandaoDayIndex", [&] { ctr.SetQiandaoDayIndex(13); }, [&] { return Permanent().QiandaoDayIndex() == 13; },
         {}},
        {"LastQiandaoTime", [&] { ctr.SetLastQiandaoTime(7); }, [&] { return Permanent().LastQiandaoTime() == 7; }, {}},
        {"LastQiandaoRefreshTime", [&] { ctr.SetLastQiandaoRefreshTime(8); },
         [&] { return Permanent().LastQiandaoRefreshTime() == 8; }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without clearing, events from earlier cases would count against this one. The comparison
        // is on the whole list, so an extra or repeated event fails as well.
        events.clear();
        c.set();
        EXPECT_TRUE(c.stored());
        EXPECT_EQ(events, c.raised);
    }
    EXPECT_EQ(ctr.Diamond(), BigDouble(300));
    EXPECT_EQ(ctr.Ad_diamondCount(), 4);
    EXPECT_FALSE(ctr.IsShowQiandaoBtn());
    EXPECT_EQ(ctr.QiandaoDayIndex(), 13);

    // Fourteen rewards for day indexes 0 to 13, so the index 13 set above is the last one and pays
    // 300.
    const int ladder[14] = {15, 25, 35, 45, 55, 70, 90, 110, 130, 150, 170, 180, 200, 300};
    for (int i = 0; i < 14; ++i) {
        EXPECT_EQ(ctr.QiandaoRewardList()[i].typeId, 0);
        EXPECT_EQ(ctr.QiandaoRewardList()[i].number, ladder[i]);
    }
}

TEST_F(RecordsTest, OfflineTimeReadsAsNowUntilItIsStored) {
    Start();
    const std::int64_t now = Clock::Current().NowTimestampMs();
    EXPECT_EQ(Permanent().OfflineTime(), now);
    EXPECT_EQ(PermanentCtr::I().OfflineTime(), now);
    // A stored 0 means that no time has been recorded yet. The getter answers with the present
    // time but does not write it back.
    EXPECT_EQ(Permanent().Data().offlineTime, 0);
    // Add counts in seconds and the timestamps are in milliseconds, hence 60 here and 60000 in the
    // next check.
    Clock::CurrentFake()->Add(60);
    EXPECT_EQ(Permanent().OfflineTime(), now + 60000);
    Permanent().SetOfflineTime(now);
    Clock::CurrentFake()->Add(60);
    // Once a time is stored, the answer stays put while the clock moves on.
    EXPECT_EQ(Permanent().OfflineTime(), now);
}

TEST_F(RecordsTest, PermanentCtrMadeBeforeThePoolReadsDefaultsAndSaysSo) {
    // There is deliberately no Start before this, so the controller is created while the pool
    // holds no permanent record.
    PermanentCtr& ctr = PermanentCtr::I();
    EXPECT_EQ(ctr.m_permanentMgr, nullptr);
    EXPECT_TRUE(Logged("PermanentCtr was created before the permanent record was loaded"));
    EXPECT_EQ(ctr.Diamond(), BigDouble::Zero);
    // The default for this flag is true, so a controller without a record must not answer with a
    // plain false.
    EXPECT_TRUE(ctr.IsShowQiandaoBtn());
    ctr.SetDiamond(BigDouble(5));  // nowhere to keep it; nothing breaks
    // The reward list does not come from the record, so it is complete even here.
    EXPECT_EQ(ctr.QiandaoRewardList()[13].number, 300);
}

// ---- bad files ------------------------------------------------------------------------------

TEST_F(RecordsTest, ABadSaveIsKeptAsideThenTheBackupOrTheDefaultsAreUsed) {
    // Level 77 is neither the backup's 55 nor the default 1, so a damaged file that was accepted
    // after all would give itself away.
    const std::string good = Encrypt(GlobalWithLevel(77));
    GlobalData badAmount;
    badAmount.zf_currentPoint = "12abc";
    GlobalData badLevel;
    // An empty text is refused as a buyable level, whereas the permanent record's empty amounts
    // stand for zero.
    badLevel.bk_buyables[3] = "";
    PermanentData badDiamond;
    badDiamond.diamond = "lots";
    std::string binary;
    // Covers each possible byte value, including zero, so the stored text has to be handled by
    // length and not as a C string.
    for (int i = 0; i < 256; ++i) binary.push_back(static_cast<char>(i));
    std::string nonHex = good;
    // Index 10 counted from zero, the position the expected message names.
    nonHex[10] = 'G';

    // errorPart is the piece of log text that shows the load failed for the intended reason and
    // not at some other check. The unreadable flag comes last with a default, so ordinary cases
    // can leave it out.
    struct Case {
        const char* what;
        const char* key;
        std::string stored;
        const char* errorPart;
        bool unreadable = false;
    };
    // The cuts are chosen to stop at different checks. 24 hex digits are 12 bytes, one and a half
    // blocks, so the block check fails. 32 digits are 16 bytes, two whole blocks, so that check
    // passes and the missing padding is noticed instead. Dropping a single digit fails earlier
    // still, on the odd length.
    const std::vector<Case> cases = {
        {"a foreign text", "GlobalMgr", "hello, world", "not a hexadecimal digit"},
        {"binary junk", "GlobalMgr", binary, "not a hexadecimal digit"},
        {"an empty file", "GlobalMgr", "", "empty"},
        {"hex cut inside a block", "GlobalMgr", good.substr(0, 24), "whole number of 8-byte blocks"},
        {"hex cut at a block", "GlobalMgr", good.substr(0, 32), "padding"},
        {"odd-length hex", "GlobalMgr", good.substr(0, good.size() - 1), "odd number"},
        {"a character that is not hex", "GlobalMgr", nonHex, "not a hexadecimal digit at position 10"},
        {"DES but not JSON", "GlobalMgr", Encrypt("level=77"), "not JSON"},
        {"JSON null", "GlobalMgr", Encrypt("null"), "not a JSON object"},
        {"JSON of the wrong types", "GlobalMgr", Encrypt(R"({"level":"77"})"), "\"level\" should hold"},
        {"an amount that does not parse", "GlobalMgr", Encrypt(ToJsonText(badAmount)), "\"zf_currentPoint\" holds"},
        {"a buyable level that does not parse", "GlobalMgr", Encrypt(ToJsonText(badLevel)), "\"bk_buyables[3]\""},
        {"a file that cannot be read", "GlobalMgr", good, "读取本地文件发生异常", true},
        {"permanent: diamonds that do not parse", "PermanentMgr", Encrypt(ToJsonText(badDiamond)), "\"diamond\" holds"},
        {"permanent: the wrong types", "PermanentMgr", Encrypt(R"({"isJoinQQ":"yes"})"), "\"isJoinQQ\""},
        {"permanent: a foreign text", "PermanentMgr", "<html>", "not a hexadecimal digit"},
    };
    // Each kind of damage runs twice, since the kept-aside file matters in both situations but the
    // values the game goes on with differ.
    for (const bool withBackup : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(fmt::format("{}, {}", c.what, withBackup ? "with a backup" : "without a backup"));
            // Removes files kept aside by the previous case; otherwise the count of exactly one
            // below would fail.
            fs::remove_all(dir / "LocalFile");
            Log::StartCapture();
            const bool global = std::string(c.key) == "GlobalMgr";
            Put(Path(c.key), c.stored);
            if (withBackup) Put(Backup(c.key), Encrypt(global ? GlobalWithLevel(55) : PermanentWithDay(5)));
            // Remembered so that the test can show that loading from the backup does not alter it.
            const std::string backupBytes = withBackup ? Slurp(Backup(c.key)) : "";
            {
                // The fault applies only to reading the main file, so the backup can still be
                // read. It ends with this block, because the checks below read the file's bytes
                // and save again.
                ScopedFaultInjector fault([&](FileSystem::Op op, const fs::path& p) {
                    return c.unreadable && op == FileSystem::Op::Read && p == Path(c.key);
                });
                Start();
            }
            // A lambda rather than a value, because it is asked again after the second Start and
            // has to see the newly loaded record.
            auto value = [&] { return global ? Global().Level() : Permanent().QiandaoDayIndex(); };
            // The defaults are level 1 for the global record and day index 0 for the permanent
            // one.
            const std::int64_t expected = withBackup ? (global ? 55 : 5) : (global ? 1 : 0);

            // The game runs on the backup or on the defaults, and says what happened.
            EXPECT_EQ(value(), expected);
            EXPECT_TRUE(Logged(c.errorPart)) << AllErrors();
            EXPECT_TRUE(Logged(fmt::format("the save file '{}' cannot be used", Path(c.key).string()))) << AllErrors();
            EXPECT_TRUE(Logged(withBackup ? "loaded the backup" : "starting from the defaults")) << AllErrors();

            // The file is still there, byte for byte, under another name.
            const auto aside = Aside(std::string(c.key) + ".txt");
            // An ASSERT, because the next lines index the first element.
            ASSERT_EQ(aside.size(), 1u) << AllErrors();
            EXPECT_EQ(Slurp(aside[0]), c.stored);
            EXPECT_TRUE(Logged("kept '" + Path(c.key).string() + "' as '" + aside[0].string() + "'"));
            if (withBackup) {
                EXPECT_EQ(Slurp(Backup(c.key)), backupBytes);
            }

            // Saving works again, keeps the file aside, and a new start reads the save.
            Save();
            EXPECT_TRUE(fs::is_regular_file(Path(c.key)));
            // Still exactly one: the save neither overwrites the kept file nor adds another.
            EXPECT_EQ(Aside(std::string(c.key) + ".txt").size(), 1u);
            // Reads the file just saved, so the recovered value now comes from a good main file.
            Start();
            EXPECT_EQ(value(), expected);
        }
    }
}

// With both files unusable nothing is left to recover from, yet both must survive under other
// names.
TEST_F(RecordsTest, ABadBackupIsKeptAsideToo) {
    Put(Path("GlobalMgr"), "junk");
    Put(Backup("GlobalMgr"), "more junk");
    Start();
    EXPECT_EQ(Global().Level(), 1);
    ASSERT_EQ(Aside("GlobalMgr.txt.bak").size(), 1u);
    EXPECT_EQ(Slurp(Aside("GlobalMgr.txt.bak")[0]), "more junk");
    EXPECT_TRUE(Logged("the backup '" + Backup("GlobalMgr").string() + "' cannot be used")) << AllErrors();
    EXPECT_TRUE(Logged("starting from the defaults"));
    // Two saves, because the second one turns the first into a new backup. Neither step may touch
    // the files kept aside.
    Save();
    Save();
    EXPECT_EQ(Slurp(Aside("GlobalMgr.txt.bak")[0]), "more junk");
    ASSERT_EQ(Aside("GlobalMgr.txt").size(), 1u);
    EXPECT_EQ(Slurp(Aside("GlobalMgr.txt")[0]), "junk");
}

TEST_F(RecordsTest, AMissingSaveBesideItsBackupLoadsTheBackup) {
    Put(Backup("GlobalMgr"), Encrypt(GlobalWithLevel(55)));
    Start();
    EXPECT_EQ(Global().Level(), 55);
    // This is logged as an error because a backup without its save means something was lost. With
    // neither file present, as in a new game, no error is logged.
    EXPECT_TRUE(Logged("is missing but its backup is there")) << AllErrors();
    EXPECT_TRUE(Logged("loaded the backup"));
}

TEST_F(RecordsTest, AFileThatCannotBeMovedAsideIsNeverWrittenOver) {
    Put(Path("GlobalMgr"), "junk");
    // Held in an optional so that the fault can be lifted halfway through the test.
    std::optional<ScopedFaultInjector> fault;
    fault.emplace([](FileSystem::Op op, const fs::path&) { return op == FileSystem::Op::Move; });
    Start();
    EXPECT_TRUE(Logged("could not keep '" + Path("GlobalMgr").string() + "' aside")) << AllErrors();
    // A change made while saving is blocked. It must stay in memory and reach the disk once the
    // file can be moved.
    Global().SetLevel(9);
    Log::StartCapture();
    Save();
    // Failing to save is preferred to destroying the only copy of a file that could not be moved.
    EXPECT_EQ(Slurp(Path("GlobalMgr")), "junk");
    EXPECT_TRUE(Logged("存储本地文件发生异常：")) << AllErrors();
    // The refusal concerns one record only; the other is still saved in the same call.
    EXPECT_TRUE(fs::is_regular_file(Path("PermanentMgr")));

    // Once it can be moved, the next save keeps it aside and saves the game again.
    fault.reset();
    Save();
    EXPECT_NE(Slurp(Path("GlobalMgr")), "junk");
    int kept = 0;
    for (const auto& entry : fs::directory_iterator(Path("GlobalMgr").parent_path())) {
        if (entry.path().filename().string().rfind("GlobalMgr.txt.corrupt-", 0) != 0) continue;
        EXPECT_EQ(Slurp(entry.path()), "junk");
        ++kept;
    }
    // Exactly one copy, even though moving it was tried more than once.
    EXPECT_EQ(kept, 1);
    Start();
    EXPECT_EQ(Global().Level(), 9);
}

TEST_F(RecordsTest, AWrongKeyKeepsTheFilesAsideWithoutLosingThem) {
    for (const bool bySetting : {false, true}) {
        SCOPED_TRACE(bySetting ? "the setting" : "the environment");
        // The second round must not inherit the first one's files, nor its environment key, which
        // is cleared on the next line so that the save below uses the default key again.
        fs::remove_all(dir / "LocalFile");
        ::unsetenv(DesTool::KeyEnvironmentVariable);
        Log::StartCapture();
        Start();
        Global().SetLevel(30);
        Save();
        Save();  // now there is a backup as well
        // Both files are good here and only the key changes, so their bytes must reappear
        // unchanged under the kept names.
        const std::string main = Slurp(Path("GlobalMgr"));
        const std::string backup = Slurp(Backup("GlobalMgr"));

        if (bySetting) {
            SettingsStore::Instance().SetString(SettingKey::DesKey, "Kx9!pQ2z");
            // Start resets the process state, so the setting has to be on disk to reach the next
            // load.
            ASSERT_TRUE(SettingsStore::Instance().Save());
        } else {
            ::setenv(DesTool::KeyEnvironmentVariable, "Kx9!pQ2z", 1);
        }
        Start();
        EXPECT_EQ(Global().Level(), 1);
        // A key of the right length decrypts without complaint but yields noise, and the padding
        // is the first thing that does not fit.
        EXPECT_TRUE(Logged("padding")) << AllErrors();
        ASSERT_EQ(Aside("GlobalMgr.txt").size(), 1u);
        ASSERT_EQ(Aside("GlobalMgr.txt.bak").size(), 1u);
        EXPECT_EQ(Slurp(Aside("GlobalMgr.txt")[0]), main);
        EXPECT_EQ(Slurp(Aside("GlobalMgr.txt.bak")[0]), backup);
        // Looks at lines of all levels, not just errors: the key must not appear in the log at
        // all.
        for (const auto& line : Log::Captured()) EXPECT_EQ(line.text.find("Kx9!pQ2z"), std::string::npos);

        // The new key is used from then on.
        Save();
        EXPECT_TRUE(DesTool::DecryptString(Slurp(Path("GlobalMgr")), "Kx9!pQ2z"));
        if (bySetting) {
            // Taken out again and saved, so that the setting does not outlast its round.
            SettingsStore::Instance().RemoveSetting(SettingKey::DesKey);
            ASSERT_TRUE(SettingsStore::Instance().Save());
        }
    }
}

TEST_F(RecordsTest, AKeyOfTheWrongLengthLeavesTheFilesAsTheyAre) {
    // Unlike a wrong key of the right length, a key of a wrong length is refused before it says
    // anything about the files. They are therefore neither moved aside nor replaced.
    Start();
    Global().SetLevel(30);
    Save();
    Save();
    const std::string main = Slurp(Path("GlobalMgr"));
    const std::string backup = Slurp(Backup("GlobalMgr"));

    ::setenv(DesTool::KeyEnvironmentVariable, "secret key", 1);
    Start();
    EXPECT_EQ(Global().Level(), 1);
    EXPECT_TRUE(Logged("the save key is not 8 bytes long")) << AllErrors();
    Log::StartCapture();
    // The game is running on defaults at this point, so a save that went through would overwrite
    // level 30 with level 1.
    Save();
    EXPECT_TRUE(Logged("保存数据[GlobalMgr]时发生异常=the save key is not 8 bytes long")) << AllErrors();
    EXPECT_EQ(Slurp(Path("GlobalMgr")), main);
    EXPECT_EQ(Slurp(Backup("GlobalMgr")), backup);
    EXPECT_TRUE(Aside("GlobalMgr.txt").empty());
    for (const auto& line : Log::Captured()) EXPECT_EQ(line.text.find("secret key"), std::string::npos);

    ::unsetenv(DesTool::KeyEnvironmentVariable);
    // Removing the bad key is all it takes to get the game back.
    Start();
    EXPECT_EQ(Global().Level(), 30);
}

TEST_F(RecordsTest, StoredTextAnEditorMayHaveTouchedStillLoads) {
    const std::string good = Encrypt(GlobalWithLevel(77));
    std::string lower = good;
    // tolower is undefined for negative values, hence the detour through unsigned char.
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    // A UTF-8 byte order mark in front, a Windows line end behind, and lower-case digits. Each is
    // accepted without an error line.
    for (const std::string& stored : {"\xEF\xBB\xBF" + good, good + "\r\n", lower}) {
        Log::StartCapture();
        Put(Path("GlobalMgr"), stored);
        Start();
        EXPECT_EQ(Global().Level(), 77);
        EXPECT_EQ(Errors(), std::vector<std::string>{});
    }
}

// Values no game can reach (an edited or damaged file) would turn the gold or the currencies
// into NaN at the next kill or tick, and the next save would keep it: they load as the nearest
// values a game holds, each named in the log, and the rest of the save as it is.
TEST_F(RecordsTest, ValuesNoGameCanHoldLoadAsTheNearestOneItCan) {
    // One record collects many impossible values, so the test also shows that repairing one field
    // leaves good neighbours, such as zf_currentPoint, alone.
    GlobalData d;
    d.level = -3;
    d.bestLevel = 0;
    d.smallMonster = 9;
    d.ImgIndex = -7;
    d.MonsterMaxHealth = "-5";
    d.MonsterRealHealth = "NaN";
    // Repair works entry by entry: only the -3 becomes 0, and the valid 2 beside it stays.
    d.em_buyables = {0, -3, 2, 0, 0, 0, 0};
    d.bk_buyables = {{1, "-5"}, {2, "NaN"}, {3, "7"}};
    // Infinity is refused here but kept in bk_buyables just below, so the limit depends on the map
    // and not only on the number.
    d.wi_buyables = {{1, "-1E10"}, {2, "Infinity"}};
    d.bk_buyables[4] = "Infinity";  // a deposit measures an amount, which the late game takes there
    d.zf_currentPoint = "1000";
    d.number = "-1";
    d.jx_maxPoint = "NaN";
    d.wi_knowledge = "-Infinity";
    d.zf_totalPoint = "Infinity";  // the late game reaches it
    d.tg_nowChall = 7;
    d.WorkDone = "NaN";
    d.WorkUnDone = "-2";
    d.bd_buding = 99;
    d.bd_progress = std::numeric_limits<double>::quiet_NaN();
    Put(Path("GlobalMgr"), Encrypt(ToJsonText(d)));
    Start();
    // Refers into the manager loaded by this Start, so it is used only up to the next one; later
    // checks fetch the data again.
    const GlobalData& got = Global().Data();
    EXPECT_EQ(got.level, 1);
    EXPECT_EQ(got.bestLevel, 1);
    EXPECT_EQ(got.smallMonster, 0);
    EXPECT_EQ(got.ImgIndex, 1);
    EXPECT_EQ(got.MonsterMaxHealthD, BigDouble::Zero);
    EXPECT_EQ(got.MonsterRealHealthD, BigDouble::Zero);
    EXPECT_EQ(got.em_buyables, (std::vector<int>{0, 0, 2, 0, 0, 0, 0}));
    EXPECT_EQ(got.bk_buyables, (std::map<int, std::string>{{1, "0"}, {2, "0"}, {3, "7"}, {4, "Infinity"}}));
    EXPECT_EQ(got.wi_buyables, (std::map<int, std::string>{{1, "0"}, {2, "0"}}));
    EXPECT_EQ(got.zf_currentPoint, "1000");
    EXPECT_EQ(got.numberD, BigDouble::Zero);
    EXPECT_EQ(got.jx_maxPoint, "0");
    EXPECT_EQ(got.wi_knowledge, "0");
    EXPECT_EQ(got.zf_totalPoint, "Infinity");
    EXPECT_EQ(got.tg_nowChall, 0);
    EXPECT_EQ(got.WorkDone, "0");
    EXPECT_EQ(got.WorkUnDone, "0");
    EXPECT_EQ(got.bd_buding, 0);
    EXPECT_EQ(got.bd_progress, 0.0);
    // Logged sees only errors, so warnings need a search of their own.
    const auto warned = [](const std::string& part) {
        for (const auto& line : Log::Captured()) {
            if (line.level == LogLevel::Warning && line.text.find(part) != std::string::npos) return true;
        }
        return false;
    };
    EXPECT_TRUE(warned("The save's level was -3, which no game can hold; it is read as 1."));
    // Both monster healths share one line, the current one first and the maximum after the slash.
    EXPECT_TRUE(warned("The save's monster health NaN/-5"));
    EXPECT_TRUE(warned("The save's bk_buyables entry 2 was NaN"));
    // Repaired values are warnings, not errors, so the file still counts as usable.
    EXPECT_EQ(Errors(), std::vector<std::string>{});

    // A boss of no valid health is not left as a boss the next tap would beat for nothing.
    d = GlobalData{};
    d.smallMonster = 4;
    d.MonsterMaxHealth = "NaN";
    Put(Path("GlobalMgr"), Encrypt(ToJsonText(d)));
    Start();
    EXPECT_EQ(Global().Data().smallMonster, 0);

    // The permanent record: no count of diamonds or gold below 0 or not a number.
    PermanentData p;
    p.diamond = "NaN";
    p.gadMoney = "-5";
    p.offlineOwedSeconds = -1;
    p.ad_lijishouyiCount = -7;  // one diamond video would pay -6 times its diamonds
    Put(Path("PermanentMgr"), Encrypt(ToJsonText(p)));
    Start();
    EXPECT_EQ(Permanent().Diamond(), BigDouble::Zero);
    EXPECT_EQ(Permanent().GadMoney(), BigDouble::Zero);
    EXPECT_EQ(Permanent().Data().offlineOwedSeconds, 0.0);
    EXPECT_TRUE(warned("The save's diamond was NaN, which no game can hold; it is read as 0."));
    p.offlineOwedSeconds = 1e300;  // past what the time's label can show
    Put(Path("PermanentMgr"), Encrypt(ToJsonText(p)));
    Start();
    // 2147483647 is 2 to the 31st minus 1, the top of a 32-bit signed integer. Values beyond it
    // are brought down to that end instead of being reset to 0.
    EXPECT_EQ(Permanent().Data().offlineOwedSeconds, 2147483647.0);
    // p still carries the -7 set before the previous start, so this load had to repair it again.
    EXPECT_EQ(Permanent().Data().ad_lijishouyiCount, 0);
    p.offlineOwedSeconds = std::numeric_limits<double>::infinity();  // past the end too: its end
    Put(Path("PermanentMgr"), Encrypt(ToJsonText(p)));
    Start();
    EXPECT_EQ(Permanent().Data().offlineOwedSeconds, 2147483647.0);
    EXPECT_TRUE(warned("The save's offlineOwedSeconds was Infinity, which no game can hold; it is read as 2147483647."));
    // Gold owed for an infinite output is infinite: the game writes it, and reads it back.
    p = PermanentData{};
    p.offlineOwedGold = "Infinity";
    p.offlineOwedSeconds = 600;
    Put(Path("PermanentMgr"), Encrypt(ToJsonText(p)));
    Start();
    EXPECT_EQ(Permanent().Data().offlineOwedGold, "Infinity");

    // Past any play: a level so high that the next one would overflow, read as the highest kept.
    d = GlobalData{};
    // Adding one to this value would overflow a signed 64-bit integer.
    d.level = std::numeric_limits<std::int64_t>::max();
    Put(Path("GlobalMgr"), Encrypt(ToJsonText(d)));
    Start();
    // 2 to the 53rd is 9007199254740992, the point up to which a double can hold each whole number
    // exactly.
    EXPECT_EQ(Global().Data().level, std::int64_t{1} << 53);  // the nearest a game can hold
}

// ---- the standard tool ----------------------------------------------------------------------

TEST_F(RecordsTest, FilesAgreeWithOpensslBothWays) {
    // The comparison needs an outside tool, so a machine without it skips the test instead of
    // failing it.
    if (!HaveOpenssl()) GTEST_SKIP() << "openssl is not installed";
    Start();
    Global().SetLevel(88);
    Global().Data().mg_buyables[4] = "3";
    Permanent().SetDiamond(BigDouble(1234));
    Save();

    for (const std::string key : {"GlobalMgr", "PermanentMgr"}) {
        SCOPED_TRACE(key);
        const std::string hex = Slurp(Path(key));
        // The saved text is upper-case hex and nothing else, with no line end or byte order mark.
        EXPECT_EQ(hex.find_first_not_of("0123456789ABCDEF"), std::string::npos);
        const fs::path bin = dir / (key + ".bin");
        const fs::path json = dir / (key + ".json");
        // The tool works on raw bytes, so the hex layer is taken off first.
        Put(bin, FromHex(hex));
        // ASSERT, since parsing the output makes no sense if decryption failed; the tool's own
        // message is printed.
        ASSERT_TRUE(Openssl(true, bin, json)) << Slurp(json.string() + ".err");
        const Json j = Json::parse(Slurp(json));
        if (key == "GlobalMgr") {
            EXPECT_EQ(j["level"], 88);
            EXPECT_EQ(j["number"], "0");
            EXPECT_EQ(j["mg_buyables"], Json::parse(R"({"4":"3"})"));
        } else {
            EXPECT_EQ(j["diamond"], "1234");
        }
    }

    // Now the other direction: a file made entirely by the tool has to load. Only three fields are
    // given, and the rest take their defaults without an error.
    const fs::path plain = dir / "theirs.json";
    const fs::path bin = dir / "theirs.bin";
    Put(plain, R"({"level": 66, "number": "2.5E30", "tg_buyables": {"1": "4"}})");
    ASSERT_TRUE(Openssl(false, plain, bin)) << Slurp(bin.string() + ".err");
    Put(Path("GlobalMgr"), ToHex(Slurp(bin)));
    Start();
    EXPECT_EQ(Global().Level(), 66);
    EXPECT_EQ(Global().Number(), BigDouble::FromMantissaExponent(2.5, 30));
    EXPECT_EQ(Global().TG_Buyables().at(1), "4");
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

// ---- a whole game -------------------------------------------------------------------------------

class RecordsGameTest : public GameFixture {};

// The tests above look at the records themselves; this one compares live game objects before and
// after, so the step from the loaded records back into the layers is covered too.
TEST_F(RecordsGameTest, ALateGameComesBackFromItsFiles) {
    // 3.25E4000 is far beyond a double, so it survives only if the amount is carried as mantissa
    // and exponent all the way.
    const BigDouble huge = BigDouble::FromMantissaExponent(3.25, 4000);
    GlobalCtr::I().SetNumber(huge);
    L<ZFEntity>(Layer::ZF).points = huge;
    L<EMEntity>(Layer::EM).WorkDone = BigDouble(12);
    L<BankEntity>(Layer::BK).BuyablesLevelList[1] = BigDouble(123456);
    L<MGEntity>(Layer::MG).allocated = BigDouble(6);
    // This reference, like tg below, belongs to the game before the reload. The checks afterwards
    // look each layer up again instead of reusing it.
    auto& bd = L<BDEntity>(Layer::BD);
    bd.unl = true;
    bd.building = 3;
    // 0.75 is exact in binary, so the comparison after passing through the record's double can be
    // exact as well.
    bd.progress = BigDouble(0.75);
    L<SPEntity>(Layer::SP).magic = BigDouble(1e40);
    L<SPEntity>(Layer::SP).unl = true;
    L<SOEntity>(Layer::SO).unl = true;
    L<WIEntity>(Layer::WI).spent = BigDouble(2);
    auto& tg = L<TGEntity>(Layer::TG);
    tg.unl = true;
    tg.nowChall = 2;
    tg.autoAutoToggles = true;
    tg.autoSpells = true;
    tg.autoSpellRebuyables = true;
    tg.elo = BigDouble(1500);
    Permanent().SetDiamond(BigDouble(250000));

    // From here on the values can only have come from the files.
    SaveAndReload();

    EXPECT_EQ(GlobalCtr::I().Number(), huge);
    EXPECT_EQ(L<ZFEntity>(Layer::ZF).points, huge);
    EXPECT_EQ(L<EMEntity>(Layer::EM).WorkDone, BigDouble(12));
    EXPECT_EQ(L<BankEntity>(Layer::BK).BuyablesLevelList.at(1), BigDouble(123456));
    EXPECT_EQ(L<MGEntity>(Layer::MG).allocated, BigDouble(6));
    EXPECT_TRUE(L<BDEntity>(Layer::BD).unl);
    EXPECT_EQ(L<BDEntity>(Layer::BD).building, 3);
    EXPECT_EQ(L<BDEntity>(Layer::BD).progress, BigDouble(0.75));
    EXPECT_EQ(L<SPEntity>(Layer::SP).magic, BigDouble(1e40));
    EXPECT_TRUE(L<SPEntity>(Layer::SP).unl);
    EXPECT_TRUE(L<SOEntity>(Layer::SO).unl);
    EXPECT_EQ(L<WIEntity>(Layer::WI).spent, BigDouble(2));
    EXPECT_TRUE(L<TGEntity>(Layer::TG).unl);
    EXPECT_EQ(L<TGEntity>(Layer::TG).nowChall, 2);
    EXPECT_TRUE(L<TGEntity>(Layer::TG).autoAutoToggles);
    EXPECT_TRUE(L<TGEntity>(Layer::TG).autoSpells);
    EXPECT_TRUE(L<TGEntity>(Layer::TG).autoSpellRebuyables);
    EXPECT_EQ(L<TGEntity>(Layer::TG).elo, BigDouble(1500));
    EXPECT_EQ(Permanent().Diamond(), BigDouble(250000));
}
