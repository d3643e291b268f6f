// Saves damaged in every way we could think of, for both records. A file that still holds a
// record the loading rules accept loads (and the game runs on it); anything else is kept aside
// byte for byte, explained in one error line naming the file and the reason, and replaced by its
// backup, and no save ever writes over it.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "core/GameApp.h"
#include "core/GlobalCtr.h"
#include "core/ProcessState.h"
#include "persistence/DataManagerBase.h"
#include "persistence/DataManagerPool.h"
#include "persistence/DesTool.h"
#include "persistence/GamePath.h"
#include "persistence/GlobalMgr.h"
#include "persistence/PermanentMgr.h"
#include "persistence/RecordJson.h"
#include "platform/Clock.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/UIFormId.h"
#include "platform/UIFormManager.h"
#include "platform/Widgets.h"
#include "screens/DialogUIForm.h"
#include "support/TestFiles.h"

using namespace idletree;
using test::Slurp;
using test::TempDir;
namespace fs = std::filesystem;
using OJson = nlohmann::ordered_json;

namespace {

std::string Encrypt(const std::string& plain, const std::string& key = DesTool::DefaultKey) {
    return *DesTool::EncryptString(plain, key).text;
}

// The record the damaged file was made from: level 77 / sign-in day 5. Its backup: 55 / 4.
OJson GoodGlobal(std::int64_t level = 77) {
    GlobalData d;
    d.level = level;
    d.number = "1234";
    d.bk_buyables[2] = "3";
    return ToJson(d);
}
OJson GoodPermanent(int day = 5) {
    PermanentData d;
    d.qiandaoDayIndex = day;
    d.diamond = "250";
    return ToJson(d);
}

std::string Flip(std::string hex, std::size_t at) {
    hex[at] = hex[at] == '0' ? '1' : '0';
    return hex;
}
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
std::string With(OJson j, const std::function<void(OJson&)>& change) {
    change(j);
    return Encrypt(j.dump());
}

struct Case {
    std::string what;
    std::string stored;
    // Set when the file is damaged: a part of the reason the error line gives.
    std::optional<std::string> damage;
    // For a file that loads: what the record must hold.
    std::function<void()> check = [] {};
};

class DamagedSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::unsetenv("IDLETREE_SAVE_KEY");
        Log::RemoveFileSink();
        Clock::UseFake(DateTime(2026, 12, 22, 12, 0, 0));
    }
    void TearDown() override {
        ResetProcessState();
        Log::RemoveFileSink();
        Log::StopCapture();
        Clock::UseReal();
    }

    fs::path Path(const std::string& key) const { return dir.path / "LocalFile" / "dataFile" / (key + ".txt"); }
    fs::path Backup(const std::string& key) const { return fs::path(Path(key).string() + ".bak"); }
    std::vector<fs::path> Aside(const std::string& key) const {
        std::vector<fs::path> out;
        const std::string prefix = key + ".txt.corrupt-";
        for (const auto& e : fs::directory_iterator(Path(key).parent_path())) {
            if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
        }
        return out;
    }
    void Start() {
        ResetProcessState();
        GamePath::SetRoot(dir.path);
        DataManagerPool::Instance().OnInit();
    }
    static GlobalMgr& Global() { return *DataManagerPool::Instance().GetModel<GlobalMgr>(); }
    static PermanentMgr& Permanent() { return *DataManagerPool::Instance().GetModel<PermanentMgr>(); }
    static std::vector<std::string> Errors() {
        std::vector<std::string> out;
        for (const auto& line : Log::Captured()) {
            if (line.level == LogLevel::Error) out.push_back(line.text);
        }
        return out;
    }
    static std::string Joined(const std::vector<std::string>& lines) {
        std::string out;
        for (const auto& l : lines) out += l + "\n";
        return out;
    }

    void Run(const std::string& key, const std::vector<Case>& cases) {
        const bool global = key == "GlobalMgr";
        const std::string backup = global ? Encrypt(GoodGlobal(55).dump()) : Encrypt(GoodPermanent(4).dump());
        for (const Case& c : cases) {
            SCOPED_TRACE(key + ": " + c.what);
            fs::remove_all(dir.path / "LocalFile");
            dir.Put("LocalFile/dataFile/" + key + ".txt", c.stored);
            dir.Put("LocalFile/dataFile/" + key + ".txt.bak", backup);
            Log::StartCapture();
            Start();
            const auto errors = Errors();

            const auto notices = DataManagerBase::TakeLoadNotices();
            if (!c.damage) {
                EXPECT_TRUE(errors.empty()) << Joined(errors);
                EXPECT_TRUE(Aside(key).empty());
                EXPECT_TRUE(notices.empty());
                c.check();
                // The game starts and plays on it, autosave included, and the next start reads
                // what that save wrote without complaint.
                Log::StartCapture();
                ResetProcessState();
                GameApp::Start(dir.path);
                std::string stuck;
                ASSERT_TRUE(GameApp::RunUntilMainScreen(1000, 0.02, &stuck)) << "stuck in " << stuck;
                for (int i = 0; i < 300; ++i) Engine::Frame(0.02);
                Log::RemoveFileSink();
                Start();
                EXPECT_TRUE(Errors().empty()) << Joined(Errors());
                EXPECT_TRUE(Aside(key).empty());
                continue;
            }

            // Runs on the backup, and says why in a line that names the file.
            EXPECT_EQ(global ? Global().Level() : Permanent().QiandaoDayIndex(), global ? 55 : 4);
            bool explained = false;
            for (const auto& e : errors) {
                explained = explained || (e.find(Path(key).string()) != std::string::npos &&
                                          e.find(*c.damage) != std::string::npos);
            }
            EXPECT_TRUE(explained) << "no line names the file and '" << *c.damage << "':\n" << Joined(errors);
            const auto aside = Aside(key);
            ASSERT_EQ(aside.size(), 1u) << Joined(errors);
            EXPECT_EQ(Slurp(aside[0]), c.stored);
            EXPECT_EQ(Slurp(Backup(key)), backup);
            // The player is to be told where the file went and that the backup stands in.
            ASSERT_EQ(notices.size(), 1u);
            EXPECT_EQ(notices[0].dataKey, key);
            EXPECT_EQ(fs::path(notices[0].keptAs), aside[0]);
            EXPECT_TRUE(notices[0].fromBackup);

            // Saving afterwards writes a new file and leaves the damaged one as it is.
            DataManagerPool::Instance().SaveData();
            Start();
            EXPECT_EQ(global ? Global().Level() : Permanent().QiandaoDayIndex(), global ? 55 : 4);
            ASSERT_EQ(Aside(key).size(), 1u);
            EXPECT_EQ(Slurp(aside[0]), c.stored);
        }
    }

    TempDir dir{"damaged"};
};

// Damage to the stored text itself, the same for both records.
std::vector<Case> EncodingCases(const std::string& plain) {
    const std::string good = Encrypt(plain);
    const std::size_t mid = good.size() / 2;
    return {
        {"cut in the middle of a block", good.substr(0, mid + 6), "whole number of 8-byte blocks"},
        {"cut at a block boundary", good.substr(0, mid - mid % 16), "padding"},
        {"one digit flipped in the first block", Flip(good, 3), "not JSON"},
        {"one digit flipped in the middle", Flip(good, mid - mid % 16 + 5), "not JSON"},
        {"one digit flipped in the last block", Flip(good, good.size() - 2), "padding"},
        {"odd length", good + "A", "odd number"},
        {"written with the wrong key", Encrypt(plain, "otherkey"), "padding"},
        {"valid DES but not JSON", Encrypt("level=77;"), "not JSON"},
        {"JSON of the wrong shape", Encrypt("[1,2,3]"), "not a JSON object"},
        {"JSON nested very deep", Encrypt(std::string(20000, '[') + std::string(20000, ']')), "not a JSON object"},
        // Accepted on purpose: an editor or another tool may have written these.
        {"lowercase hex", Lower(good), std::nullopt},
        {"a UTF-8 BOM and a line end", "\xEF\xBB\xBF" + good + "\r\n", std::nullopt},
    };
}

}  // namespace

TEST_F(DamagedSaveTest, GameSaveRecord) {
    std::vector<Case> cases = EncodingCases(GoodGlobal().dump());
    for (Case& c : cases) {
        if (!c.damage) c.check = [] { EXPECT_EQ(Global().Level(), 77); };
    }
    const OJson good = GoodGlobal();
    cases.push_back({"a field of the wrong type", With(good, [](OJson& j) { j["zf_upgradeList"] = {{"1", 2}}; }),
                     "\"zf_upgradeList\" should hold"});
    cases.push_back({"an amount that is not a number", With(good, [](OJson& j) { j["zf_currentPoint"] = "12abc"; }),
                     "\"zf_currentPoint\" holds"});
    cases.push_back({"an exponent beyond 64 bits",
                     With(good, [](OJson& j) { j["number"] = "1E99999999999999999999"; }), "\"number\" holds"});
    cases.push_back({"a count beyond 32 bits", With(good, [](OJson& j) { j["smallMonster"] = 1LL << 40; }),
                     "\"smallMonster\" should hold"});
    // Big numbers with huge exponents, NaN and the infinities are texts the game writes itself.
    cases.push_back({"huge exponents",
                     With(good,
                          [](OJson& j) {
                              j["number"] = "1E999999999999";
                              j["zf_totalPoint"] = "-1E999999999999";
                              j["bk_buyables"]["2"] = "1E999999999999";
                          }),
                     std::nullopt, [] { EXPECT_EQ(Global().Number().ToString("E"), "1E999999999999"); }});
    cases.push_back({"NaN and infinities",
                     With(good,
                          [](OJson& j) {
                              j["number"] = "Infinity";
                              j["MonsterRealHealth"] = "NaN";
                              j["zf_currentPoint"] = "-Infinity";
                              j["bd_progress"] = "NaN";
                              j["guyongStartDps"] = {"Infinity", 2.5};
                          }),
                     std::nullopt, [] {
                         EXPECT_TRUE(Global().Number().IsInfinity());
                         // a monster of no health is the empty one of a new game, replaced by the next tap
                         EXPECT_EQ(Global().MonsterRealHealth(), BigDouble::Zero);
                     }});
    // Counters below zero are not a record the game writes, but each field holds a valid value
    // of its type; the record loads rather than losing the whole save, with the monster's
    // counters read as the nearest a game can hold (they would break the next kill).
    cases.push_back({"negative counters",
                     With(good,
                          [](OJson& j) {
                              j["level"] = -3;
                              j["bestLevel"] = -2;
                              j["smallMonster"] = -1;
                              j["ImgIndex"] = -7;
                              j["bk_banking"] = -4;
                              j["tg_nowChall"] = -1;
                              j["AdDoubleEndTime"] = -1000;
                          }),
                     std::nullopt, [] { EXPECT_EQ(Global().Level(), 1); }});
    cases.push_back({"unknown keys",
                     With(good,
                          [](OJson& j) {
                              j["cheatMode"] = true;
                              j["zz"] = {{"nested", {1, 2}}};
                          }),
                     std::nullopt, [] { EXPECT_EQ(Global().Level(), 77); }});
    Run("GlobalMgr", cases);
}

TEST_F(DamagedSaveTest, PermanentRecord) {
    std::vector<Case> cases = EncodingCases(GoodPermanent().dump());
    for (Case& c : cases) {
        if (!c.damage) c.check = [] { EXPECT_EQ(Permanent().QiandaoDayIndex(), 5); };
    }
    const OJson good = GoodPermanent();
    cases.push_back({"a field of the wrong type", With(good, [](OJson& j) { j["isJoinQQ"] = "yes"; }),
                     "\"isJoinQQ\" should hold"});
    cases.push_back({"diamonds that are not a number", With(good, [](OJson& j) { j["diamond"] = "lots"; }),
                     "\"diamond\" holds"});
    cases.push_back({"huge exponents",
                     With(good,
                          [](OJson& j) {
                              j["diamond"] = "1E999999999999";
                              j["gadMoney"] = "1E999999999999";
                          }),
                     std::nullopt, [] { EXPECT_EQ(Permanent().Diamond().ToString("E"), "1E999999999999"); }});
    cases.push_back({"NaN and infinities",
                     With(good,
                          [](OJson& j) {
                              j["diamond"] = "NaN";
                              j["gadMoney"] = "-Infinity";
                          }),
                     std::nullopt, [] {
                         // no count of diamonds or gold: read as none
                         EXPECT_EQ(Permanent().Diamond(), BigDouble::Zero);
                         EXPECT_EQ(Permanent().GadMoney(), BigDouble::Zero);
                     }});
    cases.push_back({"negative counters",
                     With(good,
                          [](OJson& j) {
                              j["qiandaoDayIndex"] = -2;
                              j["ad_addSpeedCount"] = -1;
                              j["ad_lijishouyiCount"] = -20;
                              j["ad_automateZFCount"] = -1;
                              j["offlineTime"] = -5000;
                              j["lastQiandaoTime"] = -1;
                          }),
                     std::nullopt, [] { EXPECT_EQ(Permanent().QiandaoDayIndex(), -2); }});
    cases.push_back({"unknown keys", With(good, [](OJson& j) { j["vip"] = 99; }), std::nullopt,
                     [] { EXPECT_EQ(Permanent().QiandaoDayIndex(), 5); }});
    Run("PermanentMgr", cases);
}

// In the game the notice is a dialog over the main screen; a damaged file with a damaged backup
// says that the record starts anew. Nothing to tell on the next start.
TEST_F(DamagedSaveTest, ThePlayerIsToldOfADamagedSaveInTheGame) {
    dir.Put("LocalFile/dataFile/GlobalMgr.txt", "not a save");
    dir.Put("LocalFile/dataFile/GlobalMgr.txt.bak", "nor this");
    const auto open = [this] {
        ResetProcessState();
        GameApp::Start(dir.path);
        std::string stuck;
        EXPECT_TRUE(GameApp::RunUntilMainScreen(1000, 0.02, &stuck)) << "stuck in " << stuck;
        Engine::Frame(0.02);
        return UIFormManager::Instance().GetUIForm<DialogUIForm>(UIFormId::DialogForm);
    };
    DialogUIForm* notice = open();
    ASSERT_NE(notice, nullptr);
    const std::string message = notice->Widgets().Find<Text>("txt_message")->GetText();
    const auto aside = Aside("GlobalMgr");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_NE(message.find("存档文件损坏"), std::string::npos) << message;
    EXPECT_NE(message.find(aside[0].filename().string().substr(0, 24)), std::string::npos) << message;
    EXPECT_NE(message.find("没有可用的备份"), std::string::npos) << message;
    EXPECT_NE(message.find("备份已保留为：GlobalMgr.txt.bak.corrupt-"), std::string::npos) << message;
    EXPECT_FALSE(notice->Widgets().Find<Button>("btn_Cancel")->Visible());
    ASSERT_TRUE(notice->Widgets().Find<Button>("btn_Confirm")->Click());
    Engine::Frame(0.02);
    EXPECT_EQ(UIFormManager::Instance().GetUIForm<DialogUIForm>(UIFormId::DialogForm), nullptr);

    DataManagerPool::Instance().SaveData();
    Log::RemoveFileSink();
    EXPECT_EQ(open(), nullptr);
}
