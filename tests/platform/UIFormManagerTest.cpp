/*
 * Follows UI forms from request to release. OpenUIForm checks the table row and the form class,
 * hands out a serial id and only queues the request; CompleteOpens later creates the forms, starts
 * their panels, fires the opened event and releases forms that were closed. Update walks the open
 * forms and their panels. Probe forms and panels write each step to a shared journal, which the
 * tests compare as a whole to pin down the order. The manager is dropped after each test, so
 * serial ids start again at 1.
 */
#include "platform/UIFormManager.h"

#include <algorithm>
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "platform/DataTable.h"
#include "platform/Log.h"

namespace idletree {
namespace {

// What the probe forms and panels did, in order: "<serial> <step>".
std::vector<std::string> journal;
// Per-id extra behaviour, run after the step is written down.
std::map<UIFormId, std::function<void(UIFormLogic&)>> onOpenHook, onUpdateHook;

// Turns user data into journal text. The pointer form of any_cast gives null on another type
// instead of throwing. A plain string literal would be held as const char* and come out as "?",
// which is why the tests wrap their texts in std::string.
std::string Describe(const std::any& data) {
    if (!data.has_value()) return "-";
    if (const int* i = std::any_cast<int>(&data)) return std::to_string(*i);
    if (const std::string* s = std::any_cast<std::string>(&data)) return *s;
    return "?";
}

class ProbePanel : public UIPanel {
public:
    void OnStart() override { Note("start"); }
    void OnUpdate(float, float) override { Note("update"); }
    void OnDestroy() override { Note("destroy"); }

private:
    void Note(const std::string& step) {
        // A panel line carries the panel's name between the serial and the step, as in "1 Side
        // start", which sets it apart from the lines of its host.
        journal.push_back(std::to_string(Host()->SerialId()) + " " + Name() + " " + step);
    }
};

class ProbeForm : public UIFormLogic {
public:
    void OnInit(const std::any& userData) override {
        Note("init " + Describe(userData));
        // Added before the form is open, so the panel does not start here but after OnOpen.
        AddPanel("Side", std::make_unique<ProbePanel>());
        Widgets().AddButton("btn_CloseSelf", "", [this] {
            Close();
            // Writes to the form after Close() has returned, so it depends on the form not being
            // destroyed inside Close().
            closedByButton = true;  // still alive: released at the end of the frame
        });
    }
    void OnOpen(const std::any& userData) override {
        Note("open " + Describe(userData));
        Run(onOpenHook);
    }
    void OnClose(bool isShutdown, const std::any& userData) override {
        Note(std::string("close ") + (isShutdown ? "shutdown " : "") + Describe(userData));
    }
    void OnUpdate(float elapse, float real) override {
        // fmt prints the shortest form, so 0.5f becomes "0.5" and 0.0f becomes "0" in the expected
        // lines.
        Note(fmt::format("update {} {}", elapse, real));
        Run(onUpdateHook);
    }
    void OnPause() override { Note("pause"); }
    void OnResume() override { Note("resume"); }

    bool closedByButton = false;

private:
    void Note(const std::string& step) { journal.push_back(std::to_string(SerialId()) + " " + step); }
    void Run(const std::map<UIFormId, std::function<void(UIFormLogic&)>>& hooks) {
        // Hooks are keyed by form id and not by serial, so all instances of a form share one. A
        // form without a hook does nothing more.
        auto it = hooks.find(FormId());
        if (it != hooks.end()) it->second(*this);
    }
};

DRUIForm Row(UIFormId id, std::string group, bool multi, bool pauseCovered) {
    DRUIForm row;
    row.Id = ToInt(id);
    // The same name plus "Form" is used when the classes are registered in SetUp; the asset name
    // of a row is what leads to its class, so the two must agree.
    row.AssetName = std::string(UIFormIdName(id)) + "Form";
    row.UIGroupName = std::move(group);
    row.AllowMultiInstance = multi;
    row.PauseCoveredUIForm = pauseCovered;
    return row;
}

class UIFormManagerTest : public testing::Test {
protected:
    // Bound when the fixture is built, one manager per test. After Drop the reference must not be
    // used; Instance() has to be asked again.
    UIFormManager& ui = UIFormManager::Instance();
    std::vector<std::pair<int, std::string>> opened;  // serial id, user data

    void SetUp() override {
        // Cleared here because the drop in the previous TearDown closes the forms still open, and
        // those write to the journal too.
        journal.clear();
        onOpenHook.clear();
        onUpdateHook.clear();
        Log::StartCapture();
        ui.SetFormTable({
            Row(UIFormId::GameUI, "Default", false, false),
            Row(UIFormId::SelectUI, "Default", false, false),
            Row(UIFormId::GetUI, "Popup", true, false),
            Row(UIFormId::NodeLayerUI, "Popup", false, false),
            Row(UIFormId::ADUI, "Popup", false, true),
            Row(UIFormId::NodeUI, "Popup", false, false),  // a row, but no class
        });
        // NodeUI is left out on purpose, to have a form that is known to the table but cannot be
        // created.
        for (UIFormId id : {UIFormId::GameUI, UIFormId::SelectUI, UIFormId::GetUI, UIFormId::NodeLayerUI,
                            UIFormId::ADUI}) {
            ui.RegisterForm<ProbeForm>(id, std::string(UIFormIdName(id)) + "Form");
        }
        // The first subscriber in every test. It captures the fixture, which is why the manager is
        // dropped in TearDown, while the fixture still exists.
        ui.OnFormOpened([this](UIFormLogic& form, const std::any& data) {
            opened.emplace_back(form.SerialId(), Describe(data));
        });
    }
    void TearDown() override {
        UIFormManager::Drop();
        DataTableManager::Drop();
        Log::StopCapture();
        onOpenHook.clear();
        onUpdateHook.clear();
    }

    // Both the level and a part of the text must match in the same entry.
    static bool Logged(LogLevel level, const std::string& part) {
        for (const LogLine& l : Log::Captured()) {
            if (l.level == level && l.text.find(part) != std::string::npos) return true;
        }
        return false;
    }
    std::vector<int> OpenSerials() const {
        std::vector<int> out;
        for (UIFormLogic* f : ui.OpenForms()) out.push_back(f->SerialId());
        return out;
    }
};

using Journal = std::vector<std::string>;
using Opened = std::vector<std::pair<int, std::string>>;

TEST_F(UIFormManagerTest, OpeningCompletesAtTheFrameEndWithOneEventPerForm) {
    // The serial id is known at once, while the form itself does not exist yet.
    EXPECT_EQ(ui.OpenUIForm(UIFormId::GameUI, 7), 1);
    EXPECT_EQ(ui.OpenUIForm(UIFormId::SelectUI, std::string("menu")), 2);

    EXPECT_TRUE(ui.IsLoadingUIForm(UIFormId::GameUI));
    EXPECT_TRUE(ui.IsLoadingUIForm(2));
    EXPECT_FALSE(ui.HasUIForm(UIFormId::GameUI));
    EXPECT_EQ(ui.GetUIForm(UIFormId::GameUI), nullptr);
    // Not even OnInit has run: the queue holds the request and its user data only.
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(opened.empty());

    ui.CompleteOpens();
    // Each form goes through init, open and the start of its panels before the next one begins.
    EXPECT_EQ(journal, (Journal{"1 init 7", "1 open 7", "1 Side start", "2 init menu", "2 open menu",
                                "2 Side start"}));
    EXPECT_EQ(opened, (Opened{{1, "7"}, {2, "menu"}}));
    EXPECT_EQ(OpenSerials(), (std::vector<int>{1, 2}));
    EXPECT_FALSE(ui.IsLoadingUIForm(UIFormId::GameUI));
    UIFormLogic* game = ui.GetUIForm(UIFormId::GameUI);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->ClassName(), "GameUIForm");
    EXPECT_EQ(game->Info().UIGroupName, "Default");
    EXPECT_EQ(std::any_cast<int>(game->UserData()), 7);
    EXPECT_EQ(ui.FindUIForm("SelectUIForm"), ui.GetUIForm(2));

    // The queue is empty now, so no form is opened and no event fires a second time.
    ui.CompleteOpens();
    EXPECT_EQ(opened.size(), 2u);
}

TEST_F(UIFormManagerTest, AFormRequestedWhileOpeningsCompleteOpensInTheNextFrame) {
    // This request arrives while the queue is being worked off. It waits for the next call, so
    // forms that open each other cannot keep a single frame busy without end.
    onOpenHook[UIFormId::GameUI] = [](UIFormLogic& self) {
        UIFormManager::Instance().OpenUIForm(UIFormId::SelectUI, self.SerialId());
    };
    ui.OpenUIForm(UIFormId::GameUI);
    ui.CompleteOpens();
    EXPECT_TRUE(ui.HasUIForm(UIFormId::GameUI));
    EXPECT_TRUE(ui.IsLoadingUIForm(UIFormId::SelectUI));
    EXPECT_EQ(opened, (Opened{{1, "-"}}));
    ui.CompleteOpens();
    EXPECT_EQ(opened, (Opened{{1, "-"}, {2, "1"}}));
}

TEST_F(UIFormManagerTest, FormsWithoutARowOrAClassAreRefused) {
    EXPECT_EQ(ui.OpenUIForm(UIFormId::QianDaoUI), -1);
    EXPECT_TRUE(Logged(LogLevel::Error, "QianDaoUI (202): the UIForm table has no row"));
    EXPECT_EQ(ui.OpenUIForm(UIFormId::Undefined), -1);
    // 250 has no name in the id table, so the message can only show the bare number.
    EXPECT_EQ(ui.OpenUIForm(static_cast<UIFormId>(250)), -1);
    EXPECT_TRUE(Logged(LogLevel::Error, "UI form 250:"));
    EXPECT_EQ(ui.OpenUIForm(UIFormId::NodeUI), -1);
    EXPECT_TRUE(Logged(LogLevel::Error, "NodeUI (207): no form class"));
    EXPECT_EQ(ui.LoadingCount(), 0u);

    // Refusals use up no serial id.
    EXPECT_EQ(ui.OpenUIForm(UIFormId::GameUI), 1);
    EXPECT_EQ(ui.OpenUIForm(UIFormId::GetUI), 2);
}

TEST_F(UIFormManagerTest, ASingleInstanceFormIsOpenedOnce) {
    int first = ui.OpenUIForm(UIFormId::NodeLayerUI, 1);
    // The caller gets the serial of the request already waiting, and its own user data, 2, is
    // dropped: the event below carries "1".
    EXPECT_EQ(ui.OpenUIForm(UIFormId::NodeLayerUI, 2), first);  // still opening
    EXPECT_TRUE(Logged(LogLevel::Warning, "does not allow multiple instances"));
    ui.CompleteOpens();
    EXPECT_EQ(ui.OpenUIForm(UIFormId::NodeLayerUI, 3), first);  // open
    ui.CompleteOpens();
    EXPECT_EQ(opened, (Opened{{first, "1"}}));

    int a = ui.OpenUIForm(UIFormId::GetUI, 10);
    int b = ui.OpenUIForm(UIFormId::GetUI, 20);
    EXPECT_NE(a, b);
    ui.CompleteOpens();
    // With several instances open, a lookup by id gives the one opened last. Once that is closed
    // the older one is found again, with no frame end in between.
    EXPECT_EQ(ui.GetUIForm(UIFormId::GetUI)->SerialId(), b);  // the newest
    ui.CloseUIForm(b);
    EXPECT_EQ(ui.GetUIForm(UIFormId::GetUI)->SerialId(), a);
}

TEST_F(UIFormManagerTest, ClosingAFormStillOpeningCancelsIt) {
    int serial = ui.OpenUIForm(UIFormId::NodeLayerUI, 5);
    ui.OpenUIForm(UIFormId::GameUI);
    EXPECT_TRUE(ui.CloseUIForm(serial));
    EXPECT_FALSE(ui.IsLoadingUIForm(serial));
    ui.CompleteOpens();
    EXPECT_FALSE(ui.HasUIForm(UIFormId::NodeLayerUI));
    EXPECT_EQ(opened, (Opened{{2, "-"}}));
    // No line may start with "1 ", so the cancelled form was not even initialised. The space keeps
    // a serial such as 10 from matching.
    for (const std::string& line : journal) EXPECT_NE(line.rfind(std::to_string(serial) + " ", 0), 0u) << line;

    EXPECT_FALSE(ui.CloseUIForm(serial));
    EXPECT_TRUE(Logged(LogLevel::Warning, "neither open nor opening"));
    // A single-instance form whose opening was cancelled can be asked for again.
    EXPECT_EQ(ui.OpenUIForm(UIFormId::NodeLayerUI), 3);
}

TEST_F(UIFormManagerTest, UpdateWalksOpenFormsInOrderAndSkipsOnesClosedOnTheWay) {
    ui.OpenUIForm(UIFormId::GameUI);
    ui.OpenUIForm(UIFormId::SelectUI);
    ui.OpenUIForm(UIFormId::NodeLayerUI);
    ui.CompleteOpens();
    journal.clear();

    // The main screen closes the selector; the selector would close itself too.
    onUpdateHook[UIFormId::GameUI] = [](UIFormLogic&) { UIFormManager::Instance().CloseUIForm(2); };
    ui.Update(0.5f, 0.25f);
    // Form 2 closes in the middle of form 1's update, so its lines stand before form 1's panel
    // update; a form is updated before its panels. The walk then passes over 2 and still reaches
    // 3.
    EXPECT_EQ(journal, (Journal{"1 update 0.5 0.25", "2 close -", "2 Side destroy", "1 Side update",
                                "3 update 0.5 0.25", "3 Side update"}));
    EXPECT_EQ(OpenSerials(), (std::vector<int>{1, 3}));
}

TEST_F(UIFormManagerTest, AFormMayCloseItselfFromItsOwnCode) {
    // The form closes while its own OnUpdate is on the stack, so it has to stay alive until that
    // call has returned.
    onUpdateHook[UIFormId::GetUI] = [](UIFormLogic& self) { self.Close(std::string("done")); };
    ui.OpenUIForm(UIFormId::GetUI);
    ui.OpenUIForm(UIFormId::ADUI);
    ui.CompleteOpens();
    ui.Update(0.0f, 0.0f);  // GetUI closes inside its own OnUpdate
    EXPECT_FALSE(ui.HasUIForm(UIFormId::GetUI));
    EXPECT_NE(std::find(journal.begin(), journal.end(), "1 close done"), journal.end());

    // The cast gives access to closedByButton, which only the probe form has.
    auto* ad = dynamic_cast<ProbeForm*>(ui.GetUIForm(UIFormId::ADUI));
    ASSERT_NE(ad, nullptr);
    Button* close = ad->Widgets().Find<Button>("btn_CloseSelf");
    EXPECT_TRUE(close->Click());  // the handler goes on after Close()
    EXPECT_TRUE(ad->closedByButton);
    // Closed but not yet released, so the form and its button can still be read. After the next
    // CompleteOpens neither pointer may be used.
    EXPECT_EQ(ad->State(), UIFormState::Closed);
    EXPECT_FALSE(close->Click());  // a closed form's buttons do nothing
    ui.CompleteOpens();             // released here
    EXPECT_TRUE(ui.OpenForms().empty());
}

TEST_F(UIFormManagerTest, PanelsStartAfterTheirHostOpensAndGoWithIt) {
    ui.OpenUIForm(UIFormId::GameUI, 1);
    ui.CompleteOpens();
    UIFormLogic* game = ui.GetUIForm(UIFormId::GameUI);
    ASSERT_NE(game->GetPanel<ProbePanel>("Side"), nullptr);
    EXPECT_TRUE(game->GetPanel("Side")->Started());

    journal.clear();
    game->AddPanel("Late", std::make_unique<ProbePanel>());  // the host is open: starts at once
    ui.Update(0.0f, 0.0f);
    game->Close(7);
    // Closing runs the form's own step first and then destroys the panels in reverse order of
    // adding, Late before Side.
    EXPECT_EQ(journal, (Journal{"1 Late start", "1 update 0 0", "1 Side update", "1 Late update",
                                "1 close 7", "1 Late destroy", "1 Side destroy"}));
}

TEST_F(UIFormManagerTest, ShutdownCancelsRequestsAndClosesNewestFirst) {
    ui.OpenUIForm(UIFormId::GameUI);
    ui.OpenUIForm(UIFormId::SelectUI);
    ui.CompleteOpens();
    // Still waiting when Shutdown comes, so it is cancelled and writes nothing to the journal.
    ui.OpenUIForm(UIFormId::GetUI);
    journal.clear();

    ui.Shutdown();
    // Form 2 was opened last and is closed first, along with its panel; only then does form 1
    // follow.
    EXPECT_EQ(journal, (Journal{"2 close shutdown -", "2 Side destroy", "1 close shutdown -",
                                "1 Side destroy"}));
    EXPECT_TRUE(ui.OpenForms().empty());
    EXPECT_EQ(ui.LoadingCount(), 0u);
    ui.CompleteOpens();
    EXPECT_EQ(opened.size(), 2u);
}

TEST_F(UIFormManagerTest, FormOpenedSubscribersCanLeave) {
    int calls = 0;
    int token = ui.OnFormOpened([&](UIFormLogic&, const std::any&) { ++calls; });
    ui.OpenUIForm(UIFormId::GameUI);
    ui.CompleteOpens();
    ui.RemoveFormOpened(token);
    ui.OpenUIForm(UIFormId::SelectUI);
    ui.CompleteOpens();
    // The second form came after this subscriber had left, while the fixture's own subscriber
    // heard both.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(opened.size(), 2u);

    // A subscriber that closes the form stops the event there.
    ui.OnFormOpened([](UIFormLogic& f, const std::any&) { f.Close(); });
    ui.OnFormOpened([&](UIFormLogic&, const std::any&) { ++calls; });
    ui.OpenUIForm(UIFormId::GetUI);
    ui.CompleteOpens();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(ui.HasUIForm(UIFormId::GetUI));
}

TEST_F(UIFormManagerTest, AFormThatPausesWhatItCoversPausesItsOwnGroupOnly) {
    ui.OpenUIForm(UIFormId::GameUI);
    ui.OpenUIForm(UIFormId::NodeLayerUI);
    ui.CompleteOpens();
    int ad = ui.OpenUIForm(UIFormId::ADUI);
    journal.clear();
    ui.CompleteOpens();
    // ADUI is the only row that pauses what it covers. NodeLayerUI shares its Popup group and is
    // paused; GameUI is in Default and runs on.
    EXPECT_TRUE(ui.GetUIForm(UIFormId::NodeLayerUI)->IsPaused());
    EXPECT_FALSE(ui.GetUIForm(UIFormId::GameUI)->IsPaused());
    ui.CloseUIForm(ad);
    EXPECT_FALSE(ui.GetUIForm(UIFormId::NodeLayerUI)->IsPaused());
    // The covered form is paused only when the new one has fully opened, and resumed only after
    // that one and its panel are gone.
    EXPECT_EQ(journal, (Journal{"3 init -", "3 open -", "3 Side start", "2 pause", "3 close -",
                                "3 Side destroy", "2 resume"}));
}

TEST_F(UIFormManagerTest, WithoutAnInjectedTableTheLoadedUIFormTableIsUsed) {
    // Taking the injected rows away makes the manager look in DataTableManager, which holds no
    // such table at this point.
    ui.ClearFormTable();
    EXPECT_EQ(ui.OpenUIForm(UIFormId::GameUI), -1);  // nothing loaded yet

    std::string error;
    // The line starts with a tab, so its first column is empty; the id 100, a text, the asset
    // name, the group and two flags follow.
    auto table = DataTable<DRUIForm>::Parse("\t100\tmain screen\tGameUIForm\tDefault\tfalse\tfalse\n",
                                            "UIForm.txt", error);
    ASSERT_TRUE(table) << error;
    DataTableManager::Instance().AddDataTable(std::move(*table));
    EXPECT_EQ(ui.GetFormInfo(UIFormId::GameUI)->AssetName, "GameUIForm");
    EXPECT_EQ(ui.OpenUIForm(UIFormId::GameUI), 1);
    // The class is registered, but the loaded table has only the one row, so the request is
    // refused.
    EXPECT_EQ(ui.OpenUIForm(UIFormId::SelectUI), -1);
}

TEST_F(UIFormManagerTest, DropClosesOpenFormsAsAtShutdown) {
    ui.OpenUIForm(UIFormId::GameUI);
    ui.CompleteOpens();
    journal.clear();
    UIFormManager::Drop();
    EXPECT_EQ(journal, (Journal{"1 close shutdown -", "1 Side destroy"}));
    // Asked before Instance(), which would create a new manager and make the answer true.
    EXPECT_FALSE(UIFormManager::Exists());
    // A fresh manager knows nothing of the old one.
    EXPECT_FALSE(UIFormManager::Instance().HasFormClass(UIFormId::GameUI));
}

// Pins each name to its number, because tables and messages refer to forms by these values and
// renumbering one would break them without a compile error.
TEST(UIFormIdTable, NamesAndNumbersMatch) {
    const std::pair<const char*, int> expected[] = {
        {"Undefined", 0},    {"DialogForm", 1},   {"GameUI", 100},    {"SettingForm", 101},
        {"AboutForm", 102},  {"SelectUI", 103},   {"CWInfoUI", 201},  {"QianDaoUI", 202},
        {"GadInfoUI", 203},  {"OfflineUI", 204},  {"GetUI", 205},     {"AdBoxUI", 206},
        {"NodeUI", 207},     {"NoGetUI", 208},    {"SettingUI", 209}, {"EMUpgUI", 210},
        {"ADUI", 211},       {"BKREUpgUI", 212},  {"NodeLayerUI", 213}, {"StatsUI", 214}};
    // An id added to the program but not to this list fails here instead of going untested.
    ASSERT_EQ(std::size(expected), kUIFormIds.size());
    for (auto [name, value] : expected) {
        auto id = UIFormIdFromName(name);
        ASSERT_TRUE(id) << name;
        EXPECT_EQ(ToInt(*id), value) << name;
        EXPECT_EQ(UIFormIdName(*id), name);
        // The parser takes either the number as text or the name, and both must lead to the same
        // id.
        EXPECT_EQ(ParseUIFormId(std::to_string(value)), id);
        EXPECT_EQ(ParseUIFormId(name), id);
    }
    // The whole text must match: wrong case, a trailing letter or a trailing space is refused, and
    // so is 215, one past the last id.
    for (const char* bad : {"", "gameui", "215", "-1", "100x", "GameUI "}) {
        EXPECT_EQ(ParseUIFormId(bad), std::nullopt) << bad;
    }
    // 7 lies in the gap between 1 and 100, so it has no name; the lookup gives an empty text
    // instead of failing.
    EXPECT_EQ(UIFormIdName(static_cast<UIFormId>(7)), "");
}

}  // namespace
}  // namespace idletree
