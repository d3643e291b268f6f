// The start of a tick keeps the effects from one read to the next while the energy points, their
// rate and the gold they read stay as they were. These tests play the same game with and without that and
// compare everything the game holds afterwards, bit for bit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../../bench/layers/LateGameState.h"
#include "core/EvalScope.h"
#include "events/Constant.h"
#include "events/Messenger.h"
#include "layers/bk/BankEntity.h"
#include "layers/zf/ZFEntity.h"
#include "persistence/DataManagerPool.h"
#include "persistence/GamePath.h"

namespace idletree {
namespace {

std::string Contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Both saved records (which hold every layer's state), the energy points' rate and every layer's
// amounts and factors as save texts.
std::string Snapshot(PlayerEntity& player) {
    DataManagerPool::Instance().SaveData();
    const std::filesystem::path dir = GamePath::Instance().MineGameDataPath();
    std::string s = Contents(dir / "GlobalMgr.txt") + "|" + Contents(dir / "PermanentMgr.txt");
    GlobalCtr& ctr = GlobalCtr::I();
    s += "|" + ctr.ConstantPointGen.ToString("E") + "|" + ctr.Number().ToString("E");
    for (auto& [layer, entity] : player.layerDic) {
        s += "|" + entity->points.ToString("E") + "," + entity->best.ToString("E") + "," + entity->total.ToString("E") +
             "," + entity->Effect().ToString("E") + "," + entity->GainMult().ToString("E");
    }
    return s;
}

// What the main screen does on every change of the energy points: it shows their rate, which
// evaluates (and stores) point generation again inside the tick.
struct RateLabel {
    void OnMoneyChange() { GlobalCtr::I().Player->PointGen(); }
};

struct Scenario {
    const char* name;
    int banking;  // the running business, 0 for none
    bool rateLabel;
    bool attack;  // every tick starts from no energy, as after a tap on the monster
    float tick;
    int goldSkills = 0;  // only the gold skills up to this number owned (0: all)
};

std::string Play(const Scenario& sc, bool carry, int ticks) {
    EvalCarry::SetEnabled(carry);
    bench::LateGameState game;
    PlayerEntity& player = game.Player();
    if (sc.banking != 0) player.Get<BankEntity>(Layer::BK).BuyablesLevelList[sc.banking] = BigDouble(1e30);
    if (sc.banking != 0) GlobalCtr::I().globalMgr->SetBK_banking(sc.banking);
    if (sc.goldSkills != 0) {
        std::erase_if(*player.Get<ZFEntity>(Layer::ZF).ZFItemList, [&](int id) { return id > sc.goldSkills; });
    }
    RateLabel label;
    const Callback<> handler = Callback<>::Of<&RateLabel::OnMoneyChange>(&label);
    if (sc.rateLabel) Messenger<>::AddListener(Constant::MoneyChange, handler);
    for (int i = 0; i < ticks; ++i) {
        if (sc.attack) GlobalCtr::I().SetNumber(BigDouble::Zero);
        player.OnUpdate(sc.tick, sc.tick);
    }
    std::string s = Snapshot(player);
    if (sc.rateLabel) Messenger<>::RemoveListener(Constant::MoneyChange, handler);
    EvalCarry::SetEnabled(true);
    return s;
}

TEST(TickCarry, PlaysExactlyAsRecomputingEveryRead) {
    const Scenario scenarios[] = {
        {"late game", 0, false, false, 5.0f / 60.0f},
        {"late game with the rate shown", 0, true, false, 5.0f / 60.0f},
        {"late game tapping, with the rate shown", 0, true, true, 5.0f / 60.0f},
        {"first business", 1, true, true, 5.0f / 60.0f},
        {"monster-gold business", 4, false, false, 0.5f},
        // Skill 5 reads the energy points and skill 12 (the rate) is not owned: between the tick's
        // reads the energy, tapped away before each tick, changes alone.
        {"early gold skills tapping, with the rate shown", 0, true, true, 5.0f / 60.0f, 6},
    };
    for (const Scenario& sc : scenarios) {
        SCOPED_TRACE(sc.name);
        const std::string carried = Play(sc, true, 400);
        const std::string recomputed = Play(sc, false, 400);
        EXPECT_EQ(carried, recomputed);
    }
}

TEST(TickCarry, AValueReadFromAnUnwatchedVolatileAmountIsNotCarried) {
    int stableCalls = 0, volatileCalls = 0, parentCalls = 0;
    MemoCell stableCell, volatileCell, parentCell;
    auto stable = [&] { return EvalScope::Memo(stableCell, [&] { return BigDouble(++stableCalls); }); };
    auto volat = [&] {
        return EvalScope::Memo(volatileCell, [&] {
            EvalScope::NoteVolatile(Volatile::Energy);
            return BigDouble(++volatileCalls);
        });
    };
    // Reads a volatile value through another memoised one: volatile too.
    auto parent = [&] { return EvalScope::Memo(parentCell, [&] { return volat() + BigDouble(++parentCalls); }); };
    {
        EvalCarry carry;
        EXPECT_TRUE(EvalCarry::Active());
        for (int read = 0; read < 3; ++read) {
            EvalScope scope;
            stable();
            parent();
        }
        EXPECT_EQ(stableCalls, 1);
        EXPECT_EQ(volatileCalls, 3);
        EXPECT_EQ(parentCalls, 3);
    }
    EXPECT_FALSE(EvalCarry::Active());
    stable();  // the carry has ended: computed afresh
    EXPECT_EQ(stableCalls, 2);
}

TEST(TickCarry, AValueIsCarriedUntilAWatchedAmountItReadChanges) {
    BigDouble energy(5), gold(7), goldBest(7), rate(2);
    int goldCalls = 0, energyCalls = 0, bothCalls = 0, rateCalls = 0;
    MemoCell goldCell, energyCell, bothCell, rateCell;
    auto ofGold = [&] {
        return EvalScope::Memo(goldCell, [&] {
            EvalScope::NoteVolatile(Volatile::Gold);
            ++goldCalls;
            return gold + goldBest;
        });
    };
    auto ofEnergy = [&] {
        return EvalScope::Memo(energyCell, [&] {
            EvalScope::NoteVolatile(Volatile::Energy);
            ++energyCalls;
            return energy;
        });
    };
    auto ofBoth = [&] { return EvalScope::Memo(bothCell, [&] { return ofGold() * ofEnergy() + BigDouble(++bothCalls); }); };
    // The rate is not watched by this carry: never carried.
    auto ofRate = [&] {
        return EvalScope::Memo(rateCell, [&] {
            EvalScope::NoteVolatile(Volatile::Rate);
            ++rateCalls;
            return rate;
        });
    };
    auto read = [&] {
        EvalScope scope;
        return std::vector<BigDouble>{ofGold(), ofBoth(), ofRate()};
    };
    EvalCarry carry({{Volatile::Energy, {&energy}}, {Volatile::Gold, {&gold, &goldBest}}});
    EXPECT_EQ(read(), (std::vector<BigDouble>{BigDouble(14), BigDouble(71), BigDouble(2)}));
    EXPECT_EQ(read(), (std::vector<BigDouble>{BigDouble(14), BigDouble(71), BigDouble(2)}));
    EXPECT_EQ((std::vector<int>{goldCalls, energyCalls, bothCalls, rateCalls}), (std::vector<int>{1, 1, 1, 2}));

    energy = BigDouble(6);  // the gold's value is kept; what read the energy is computed again
    EXPECT_EQ(read(), (std::vector<BigDouble>{BigDouble(14), BigDouble(86), BigDouble(2)}));
    EXPECT_EQ((std::vector<int>{goldCalls, energyCalls, bothCalls}), (std::vector<int>{1, 2, 2}));

    goldBest = BigDouble(8);  // any of the gold's amounts counts
    EXPECT_EQ(read(), (std::vector<BigDouble>{BigDouble(15), BigDouble(93), BigDouble(2)}));
    EXPECT_EQ((std::vector<int>{goldCalls, energyCalls, bothCalls}), (std::vector<int>{2, 2, 3}));

    gold = BigDouble(6);  // changed and back between two reads: the same value, still kept
    gold = BigDouble(7);
    energy = BigDouble(5);
    EXPECT_EQ(read(), (std::vector<BigDouble>{BigDouble(15), BigDouble(79), BigDouble(2)}));
    EXPECT_EQ((std::vector<int>{goldCalls, energyCalls, bothCalls}), (std::vector<int>{2, 3, 4}));
}

}  // namespace
}  // namespace idletree
