/*
 * Exercises a pool that owns its objects and hands out free ones but makes none itself: when Spawn
 * returns null, the user registers a new object. Label counts live instances and callbacks, which
 * shows whether the pool kept, reused or destroyed an object. Capacity and expiry act on free
 * objects, so the number in use may exceed the capacity.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "platform/Log.h"
#include "platform/ObjectPool.h"

using namespace idletree;

namespace {

struct Label {
    static inline int alive = 0;
    int spawns = 0;
    int unspawns = 0;
    Label() { ++alive; }
    ~Label() { --alive; }
    void OnSpawn() { ++spawns; }
    void OnUnspawn() { ++unspawns; }
};

class ObjectPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        Label::alive = 0;
        Log::StartCapture();
    }
    void TearDown() override { Log::StopCapture(); }

    // What a user of the pool does: reuse a free one, else make one and register it in use.
    static Label* Get(ObjectPool<Label>& pool) {
        if (Label* free = pool.Spawn()) return free;
        return pool.Register(std::make_unique<Label>(), true);
    }
};

TEST_F(ObjectPoolTest, GrowsPastCapacityInUseAndKeepsCapacityWhenBack) {
    ObjectPool<Label> pool("PopNumberItem", 16);
    std::vector<Label*> shown;
    for (int tap = 0; tap < 20; ++tap) shown.push_back(Get(pool));
    EXPECT_EQ(pool.Count(), 20u);
    EXPECT_EQ(std::set<Label*>(shown.begin(), shown.end()).size(), 20u);
    for (Label* label : shown) EXPECT_TRUE(pool.Unspawn(label));
    // Twenty were in use against a capacity of 16; as they came back, the four in excess were
    // destroyed.
    EXPECT_EQ(pool.Count(), 16u);
    EXPECT_EQ(pool.SpawnedCount(), 0u);
    EXPECT_EQ(Label::alive, 16);

    // Warm: twenty more taps reuse the sixteen and make only four.
    std::set<Label*> again;
    for (int tap = 0; tap < 16; ++tap) again.insert(Get(pool));
    EXPECT_EQ(Label::alive, 16);
    EXPECT_EQ(again.size(), 16u);
    for (Label* label : again) {
        // Registering an object as in use counts as its first spawn and the reuse as its second,
        // with one return in between.
        EXPECT_EQ(label->spawns, 2);
        EXPECT_EQ(label->unspawns, 1);
    }
}

TEST_F(ObjectPoolTest, AnObjectIsNeverHandedOutTwice) {
    ObjectPool<Label> pool("labels");
    Label* label = pool.Register(std::make_unique<Label>(), true);
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(pool.Unspawn(label));
    EXPECT_FALSE(pool.Unspawn(label));  // already back
    EXPECT_EQ(pool.Spawn(), label);
    EXPECT_EQ(pool.Spawn(), nullptr);
    Label stranger;
    EXPECT_FALSE(pool.Unspawn(&stranger));
    EXPECT_FALSE(pool.Unspawn(nullptr));
    EXPECT_EQ(pool.Register(nullptr, false), nullptr);
    // Two owners of one object would delete it twice, so the refusal has to let go of the pointer
    // without destroying the label.
    EXPECT_EQ(pool.Register(std::unique_ptr<Label>(label), false), nullptr);  // already held
    EXPECT_EQ(pool.Count(), 1u);
    // One line for each of the five refusals: three returns and two registrations. A Spawn that
    // finds nothing free is a normal answer and logs nothing.
    EXPECT_EQ(Log::Captured().size(), 5u);
}

TEST_F(ObjectPoolTest, FreeObjectsExpireAndCapacityTrims) {
    ObjectPool<Label> pool("labels", ObjectPool<Label>::kUnlimited, 10.0);
    Label* kept = Get(pool);
    Label* old = Get(pool);
    Label* newer = Get(pool);
    pool.Unspawn(old);
    pool.Update(6.0);
    pool.Unspawn(newer);
    // The clock stands at 10 s: `old` went back at 0 and reaches the limit exactly, while `newer`
    // went back at 6 and has been free for 4 s.
    pool.Update(4.0);  // `old` has been free for 10 s
    EXPECT_EQ(pool.Count(), 2u);
    EXPECT_FALSE(pool.Contains(old));
    EXPECT_TRUE(pool.Contains(newer));
    pool.Update(100.0);  // in-use objects never expire
    EXPECT_EQ(pool.Count(), 1u);
    EXPECT_TRUE(pool.Contains(kept));

    ObjectPool<Label> small("labels", 4);
    std::vector<Label*> all;
    for (int i = 0; i < 4; ++i) all.push_back(Get(small));
    // Returned in order, so the last element is the most recently used and survives the trim to 1.
    for (Label* l : all) small.Unspawn(l);
    small.SetCapacity(1);
    EXPECT_EQ(small.Count(), 1u);
    EXPECT_TRUE(small.Contains(all.back()));  // the most recently used stays
    small.ReleaseAllUnused();
    EXPECT_EQ(small.Count(), 0u);
}

}  // namespace
