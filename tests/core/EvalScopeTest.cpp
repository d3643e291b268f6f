/*
 * Checks values that are remembered for the length of one read. The outermost open scope or
 * running Memo call sets that length; nested ones share its results, and once it ends the next
 * read computes again. Counted returns its own call count, so a repeated number means reuse and a
 * higher one a fresh computation.
 */
#include <gtest/gtest.h>

#include "core/EvalScope.h"

namespace idletree {
namespace {

// Both cells share one counter, so variant 1 computed after variant 0 gives 2.
struct Counted {
    int calls = 0;
    MemoCell cells[2];
    BigDouble Read(int variant = 0) {
        return EvalScope::Memo(cells[variant], [this] { return BigDouble(++calls); });
    }
};

TEST(EvalScope, EachEffectOnceInsideOneReadAndAfreshOnTheNext) {
    Counted a, b;
    {
        EvalScope outer;
        EXPECT_EQ(a.Read(), BigDouble(1));
        EXPECT_EQ(a.Read(), BigDouble(1));
        EXPECT_EQ(a.Read(1), BigDouble(2));  // a variant has its own memo
        EXPECT_EQ(b.Read(), BigDouble(1));
        {
            EvalScope nested;
            EXPECT_EQ(a.Read(), BigDouble(1));
        }
        EXPECT_EQ(a.Read(), BigDouble(1));  // closing a nested scope keeps the memo
    }
    EXPECT_FALSE(EvalScope::Active());
    EXPECT_EQ(a.Read(), BigDouble(3));  // a top-level read outside any scope computes again
    EXPECT_EQ(a.Read(), BigDouble(4));
}

TEST(EvalScope, NestedMemoReadsShareTheOuterRead) {
    Counted inner;
    int outerCalls = 0;
    MemoCell outerCell;
    auto outer = [&] {
        return EvalScope::Memo(outerCell, [&] {
            ++outerCalls;
            return inner.Read() + inner.Read();
        });
    };
    // The first read computes inner once, 1 + 1; the second starts afresh, 2 + 2.
    EXPECT_EQ(outer(), BigDouble(2));
    EXPECT_EQ(inner.calls, 1);
    EXPECT_EQ(outer(), BigDouble(4));
    EXPECT_EQ(inner.calls, 2);
}

TEST(EvalScope, EveryValueOfALargeReadIsComputedOnce) {
    std::vector<Counted> items(5000);
    // Without this scope each Read would stand alone, and the second loop would get 2.
    EvalScope scope;
    for (auto& c : items) c.Read();
    for (auto& c : items) EXPECT_EQ(c.Read(), BigDouble(1));
}

TEST(EvalScope, ACopiedObjectStartsWithoutTheOriginalsMemo) {
    Counted a;
    EvalScope scope;
    EXPECT_EQ(a.Read(), BigDouble(1));
    Counted b = a;  // calls copied as 1: a memo copied along would give 1 again
    EXPECT_EQ(b.Read(), BigDouble(2));
    EXPECT_EQ(a.Read(), BigDouble(1));
}

}  // namespace
}  // namespace idletree
