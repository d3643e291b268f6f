#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "core/EntityBase.h"

namespace idletree {
namespace {

struct Item {
    explicit Item(int v) : value(v) {}
    int value;
};

// The pool remembers where each id's entry is; what it finds must always be the entry as it is now.
TEST(ItemPoolTest, LookupsFollowReplacedErasedAndReinsertedEntries) {
    ItemPool<Item> pool;
    pool[1] = std::make_unique<Item>(10);
    pool[300] = std::make_unique<Item>(30);  // above the remembered range
    EXPECT_EQ(pool.at(1)->value, 10);
    EXPECT_EQ(pool.at(300)->value, 30);

    pool[1] = std::make_unique<Item>(11);  // replaced after a lookup
    EXPECT_EQ(pool.at(1)->value, 11);

    pool.erase(1);
    EXPECT_THROW(pool.at(1), std::out_of_range);
    pool[1] = std::make_unique<Item>(12);
    EXPECT_EQ(pool.at(1)->value, 12);

    EXPECT_THROW(pool.at(2), std::out_of_range);  // a miss is not remembered
    pool[2] = std::make_unique<Item>(20);
    EXPECT_EQ(pool.at(2)->value, 20);

    ItemPool<Item> moved = std::move(pool);
    EXPECT_EQ(moved.at(1)->value, 12);
    moved.clear();
    EXPECT_THROW(moved.at(1), std::out_of_range);
}

}  // namespace
}  // namespace idletree
