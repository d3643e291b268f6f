#include <gtest/gtest.h>

#include "core/SingleInstance.h"

using namespace idletree;

namespace {

int g_alive = 0;

class Counter : public SingleInstance<Counter> {
public:
    Counter() { ++g_alive; }
    ~Counter() { --g_alive; }
    int value = 0;
};

class Other : public SingleInstance<Other> {
    friend class SingleInstance<Other>;
    Other() { ++g_alive; }
    ~Other() { --g_alive; }
};

}  // namespace

// A process-state reset must really forget every singleton: a fresh one after, nothing leaked,
// and no stale entries that would delete twice.
TEST(SingleInstance, DropAllForgetsEveryInstance) {
    SingleInstanceRegistry::DropAll();
    const int before = g_alive;

    Counter::I().value = 5;
    EXPECT_EQ(&Counter::I(), &Counter::I());
    Other::I();
    EXPECT_EQ(g_alive, before + 2);

    // Dropping one and making it again leaves one registry entry for it, not two.
    Counter::Drop();
    EXPECT_FALSE(Counter::Exists());
    EXPECT_EQ(Counter::I().value, 0);
    EXPECT_EQ(SingleInstanceRegistry::Count(), 2u);

    SingleInstanceRegistry::DropAll();
    EXPECT_EQ(g_alive, before);
    EXPECT_FALSE(Counter::Exists());
    EXPECT_FALSE(Other::Exists());
    EXPECT_EQ(SingleInstanceRegistry::Count(), 0u);
    SingleInstanceRegistry::DropAll();  // nothing left to drop twice

    EXPECT_EQ(Counter::I().value, 0);
    SingleInstanceRegistry::DropAll();
}
