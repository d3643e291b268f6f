/*
 * Tests a state machine whose states are procedures, one object per type, taken through init,
 * enter, update, leave and destroy. Step writes each callback to g_log, so a test can compare
 * whole sequences, and its hooks let a test change state or share data from inside a callback. The
 * order of use is Add, then Start, then Update and ChangeState, and finally Shutdown, after which
 * the machine accepts no more procedures. The manager, the hooks and g_log are process-wide, so
 * the fixture resets them on both sides of each test.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/Procedure.h"

using namespace idletree;

namespace {

// One list for all Step types, because the order across procedures is what the tests compare.
std::vector<std::string> g_log;

// Logs every callback under its name; a test may hook extra behaviour into enter and update.
template <int N>
class Step : public ProcedureBase {
public:
    // Static, since the manager creates the objects itself: a test can set a hook without holding
    // an instance. Each N has its own set of hooks.
    static inline std::function<void(ProcedureOwner&)> onEnter;
    static inline std::function<void(ProcedureOwner&)> onUpdate;
    static inline std::function<void(ProcedureOwner&)> onLeave;

    static std::string Name() { return fmt::format("S{}", N); }

    void OnInit(ProcedureOwner&) override { g_log.push_back(Name() + ".init"); }
    void OnEnter(ProcedureOwner& owner) override {
        // Logged before the hook runs, so when the hook changes state, this entry stands ahead of
        // the ones it causes.
        g_log.push_back(Name() + ".enter");
        if (onEnter) onEnter(owner);
    }
    void OnUpdate(ProcedureOwner& owner, float elapse, float real) override {
        g_log.push_back(fmt::format("{}.update {} {}", Name(), elapse, real));
        if (onUpdate) onUpdate(owner);
    }
    void OnLeave(ProcedureOwner& owner, bool isShutdown) override {
        g_log.push_back(Name() + (isShutdown ? ".leave shutdown" : ".leave"));
        if (onLeave) onLeave(owner);
    }
    void OnDestroy(ProcedureOwner&) override { g_log.push_back(Name() + ".destroy"); }
};

using Launch = Step<1>;
using Preload = Step<2>;
using Menu = Step<3>;
// Gives the tests a type that is not registered. The one attempt to add it comes after Shutdown
// and is refused.
class NeverAdded : public ProcedureBase {};

class ProcedureTest : public ::testing::Test {
protected:
    void SetUp() override {
        Reset();
        Log::StartCapture();
    }
    void TearDown() override {
        Reset();
        Log::StopCapture();
    }
    static void Reset() {
        // Must come first: dropping a running machine still calls leave and destroy, which write
        // to g_log and may run a hook. Clearing the log earlier would leave those entries for the
        // next test.
        ProcedureManager::Drop();
        g_log.clear();
        Launch::onEnter = Launch::onUpdate = Launch::onLeave = nullptr;
        Preload::onEnter = Preload::onUpdate = Preload::onLeave = nullptr;
        Menu::onEnter = Menu::onUpdate = Menu::onLeave = nullptr;
    }
    // The order of registration matters, as init and destroy follow it: S1, S2, S3.
    static ProcedureManager& AddAll() {
        ProcedureManager& m = ProcedureManager::Instance();
        EXPECT_NE(m.Add<Launch>(), nullptr);
        EXPECT_NE(m.Add<Preload>(), nullptr);
        EXPECT_NE(m.Add<Menu>(), nullptr);
        return m;
    }
    using Log_ = std::vector<std::string>;
};

TEST_F(ProcedureTest, ChangeStateLeavesThenEntersAndTheCallerCarriesOn) {
    ProcedureManager& m = AddAll();
    Launch::onUpdate = [](ProcedureOwner& owner) {
        // The change is carried out before ChangeState returns, so control comes back into the
        // update of a procedure already left. That is why "after change" follows S2.enter in the
        // log.
        EXPECT_TRUE(owner.ChangeState<Preload>());
        g_log.push_back("after change");
    };
    EXPECT_EQ(m.CurrentProcedure(), nullptr);
    ASSERT_TRUE(m.Start<Launch>());
    EXPECT_TRUE(m.IsCurrent<Launch>());
    // Preload is entered during this call but gets its first update only from the next one.
    m.Update(0.02f, 0.5f);
    EXPECT_TRUE(m.IsCurrent<Preload>());
    EXPECT_EQ(m.CurrentProcedure(), m.GetProcedure<Preload>());
    m.Update(0.0f, 0.02f);  // paused: logical time stops, real time runs
    EXPECT_EQ(g_log, (Log_{"S1.init", "S2.init", "S3.init", "S1.enter", "S1.update 0.02 0.5",
                           "S1.leave", "S2.enter", "after change", "S2.update 0 0.02"}));
}

TEST_F(ProcedureTest, AChangeFromOnEnterChainsOn) {
    ProcedureManager& m = AddAll();
    // S2 is still inside its own OnEnter here, so it is left and S3 entered before Start returns.
    Preload::onEnter = [](ProcedureOwner& owner) { owner.ChangeState<Menu>(); };
    m.Start<Preload>();
    EXPECT_TRUE(m.IsCurrent<Menu>());
    // The name comes from the type without its namespace, not from the alias Menu or from Name().
    EXPECT_EQ(m.CurrentProcedureName(), "Step<3>");
    EXPECT_EQ(g_log, (Log_{"S1.init", "S2.init", "S3.init", "S2.enter", "S2.leave",
                           "S3.enter"}));
}

TEST_F(ProcedureTest, DataIsSharedByName) {
    ProcedureManager& m = AddAll();
    Preload::onUpdate = [](ProcedureOwner& owner) {
        owner.SetData("NextSceneId", 1);
        owner.ChangeState<Menu>();
    };
    int seen = -1;
    Menu::onEnter = [&seen](ProcedureOwner& owner) {
        // Data set by the previous procedure before its change is already readable in the enter of
        // the next.
        seen = owner.GetData<int>("NextSceneId").value_or(-1);
    };
    m.Start<Preload>();
    m.Update(0.02f, 0.02f);
    EXPECT_EQ(seen, 1);
    // The value is stored as an int, and asking for a float gives nothing instead of a conversion.
    EXPECT_EQ(m.GetData<float>("NextSceneId"), std::nullopt);  // another type
    EXPECT_EQ(m.GetData<int>("Missing"), std::nullopt);
    // Setting a name again replaces both value and type; a string literal can be read back as
    // std::string.
    m.SetData("NextSceneId", "menu");
    EXPECT_EQ(m.GetData<std::string>("NextSceneId"), "menu");
    EXPECT_TRUE(m.HasData("NextSceneId"));
    EXPECT_TRUE(m.RemoveData("NextSceneId"));
    EXPECT_FALSE(m.RemoveData("NextSceneId"));
    EXPECT_EQ(m.GetData("NextSceneId"), std::nullopt);
}

TEST_F(ProcedureTest, ReenteringTheSameProcedureLeavesFirst) {
    ProcedureManager& m = AddAll();
    m.Start<Menu>();
    m.Update(0.25f, 0.25f);
    EXPECT_DOUBLE_EQ(m.CurrentProcedureTime(), 0.25);
    // Changing to the current procedure is not skipped: it is left and entered again, and its time
    // restarts at 0.
    EXPECT_TRUE(m.ChangeState<Menu>());
    EXPECT_EQ(m.CurrentProcedureTime(), 0.0);
    EXPECT_EQ(Log_(g_log.end() - 3, g_log.end()), (Log_{"S3.update 0.25 0.25", "S3.leave",
                                                        "S3.enter"}));
}

TEST_F(ProcedureTest, MisuseIsRefusedAndLogged) {
    ProcedureManager& m = ProcedureManager::Instance();
    EXPECT_FALSE(m.ChangeState<Launch>());  // nothing registered, not started
    m.Add<Launch>();
    m.Add<Preload>();
    EXPECT_EQ(m.Add<Launch>(), nullptr);
    EXPECT_FALSE(m.Start<NeverAdded>());
    EXPECT_FALSE(m.ChangeState<Preload>());  // not started
    ASSERT_TRUE(m.Start<Launch>());
    EXPECT_FALSE(m.Start<Preload>());
    EXPECT_FALSE(m.ChangeState<NeverAdded>());
    EXPECT_TRUE(m.IsCurrent<Launch>());
    // A change from inside a leave would recurse without end.
    Launch::onLeave = [](ProcedureOwner& owner) { EXPECT_FALSE(owner.ChangeState<Launch>()); };
    EXPECT_TRUE(m.ChangeState<Preload>());
    EXPECT_TRUE(m.IsCurrent<Preload>());
    std::size_t errors = 0;
    for (const LogLine& line : Log::Captured()) errors += line.level == LogLevel::Error;
    // The seven refusals are two changes before Start, a duplicate Add, a start and a change to an
    // unregistered type, a second Start, and the change from inside a leave.
    EXPECT_EQ(errors, 7u);
}

TEST_F(ProcedureTest, ShutdownLeavesThenDestroysAll) {
    ProcedureManager& m = AddAll();
    m.Start<Launch>();
    m.ChangeState<Preload>();
    g_log.clear();
    m.Shutdown();
    // Only the current procedure is left, with the shutdown flag set. Then all are destroyed in
    // order of registration, even S3, which was never entered.
    EXPECT_EQ(g_log, (Log_{"S2.leave shutdown", "S1.destroy", "S2.destroy", "S3.destroy"}));
    EXPECT_EQ(m.CurrentProcedure(), nullptr);
    EXPECT_EQ(m.CurrentProcedureName(), "");
    g_log.clear();
    // A machine that has shut down stays so: further updates and a second Shutdown run no
    // callbacks, and Add does not revive it.
    m.Update(0.02f, 0.02f);
    m.Shutdown();
    EXPECT_FALSE(m.ChangeState<Menu>());
    EXPECT_EQ(m.Add<NeverAdded>(), nullptr);
    EXPECT_TRUE(g_log.empty());
}

TEST_F(ProcedureTest, DropShutsTheMachineDown) {
    AddAll().Start<Menu>();
    g_log.clear();
    ProcedureManager::Drop();
    // Asked before Instance is called again, because that call creates a new machine. Unlike one
    // that was merely shut down, the new machine can be used from the start.
    EXPECT_FALSE(ProcedureManager::Exists());
    EXPECT_EQ(g_log, (Log_{"S3.leave shutdown", "S1.destroy", "S2.destroy", "S3.destroy"}));
    EXPECT_EQ(ProcedureManager::Instance().CurrentProcedure(), nullptr);
    EXPECT_FALSE(ProcedureManager::Instance().IsShutdown());
}

}  // namespace
