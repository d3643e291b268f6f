/*
 * Checks the shared random helper through its static functions, which draw from one common
 * generator. Seeding makes a run repeatable, and the replay test depends on making the same calls
 * in the same order after a restart. The other tests fix a seed first and then check ranges,
 * chances, picks and shuffles over enough draws that a missing value points to a real fault.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <vector>

#include "core/RandomHelper.h"

using namespace idletree;

namespace {

// Leaves no configured seed behind for other tests.
class RandomHelperTest : public ::testing::Test {
protected:
    // Runs even when an ASSERT ends a test early.
    void TearDown() override { RandomHelper::ClearSeed(); }
};

// The range is wide enough that two unrelated sequences of 20 draws practically cannot match,
// which the inequality checks rely on.
std::vector<int> Draws(int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(RandomHelper::GetRandom(0, 1'000'000));
    return out;
}

// Count is the number of real colours, not a colour. This works because the values run from 0
// without gaps.
enum class Colour { Red, Green, Blue, Count };

}  // namespace

TEST_F(RandomHelperTest, AFixedSeedReplaysTheSameSequence) {
    RandomHelper::SetSeed(12345);
    const std::vector<int> first = Draws(20);
    std::vector<int> deck = {1, 2, 3, 4, 5, 6, 7, 8};
    RandomHelper::Shuffle(deck);

    // Restarting re-applies the configured seed.
    RandomHelper::Reseed();
    // These draws also move the generator to where it stood before the first shuffle; without them
    // the second shuffle would start from another state.
    EXPECT_EQ(Draws(20), first);
    std::vector<int> again = {1, 2, 3, 4, 5, 6, 7, 8};
    RandomHelper::Shuffle(again);
    EXPECT_EQ(again, deck);

    RandomHelper::SetSeed(12346);
    EXPECT_NE(Draws(20), first);
    EXPECT_EQ(RandomHelper::ConfiguredSeed(), 12346u);

    // Without a seed each start draws a fresh one.
    RandomHelper::ClearSeed();
    EXPECT_FALSE(RandomHelper::ConfiguredSeed());
    const std::vector<int> a = Draws(20);
    RandomHelper::Reseed();
    EXPECT_NE(Draws(20), a);
}

TEST_F(RandomHelperTest, RangesIncludeBothEnds) {
    RandomHelper::SetSeed(7);
    std::set<int> seen;
    // With four possible values, 2000 draws leave practically no chance of missing one.
    for (int i = 0; i < 2000; ++i) {
        const int v = RandomHelper::GetRandom(3, 6);
        ASSERT_GE(v, 3);
        ASSERT_LE(v, 6);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5, 6}));
    EXPECT_EQ(RandomHelper::GetRandom(5, 5), 5);
    const int swapped = RandomHelper::GetRandom(10, 8);  // bounds the wrong way round
    EXPECT_GE(swapped, 8);
    EXPECT_LE(swapped, 10);
    // Guards the top of the int range, where forming an exclusive bound as max + 1 would overflow.
    EXPECT_EQ(RandomHelper::GetRandom(std::numeric_limits<int>::max(), std::numeric_limits<int>::max()),
              std::numeric_limits<int>::max());

    for (int i = 0; i < 1000; ++i) {
        const float f = RandomHelper::GetRandomFloat(0.0f, 1.0f);
        ASSERT_GE(f, 0.0f);
        // Unlike the integer range, the float range leaves out its upper end.
        ASSERT_LT(f, 1.0f);
    }
    // An empty float range gives back the bound itself.
    EXPECT_EQ(RandomHelper::GetRandomFloat(2.0f, 2.0f), 2.0f);
}

TEST_F(RandomHelperTest, PercentTestsADrawBelowTheValue) {
    RandomHelper::SetSeed(99);
    int hits = 0;
    for (int i = 0; i < 1000; ++i) {
        EXPECT_FALSE(RandomHelper::Percent(0));
        EXPECT_TRUE(RandomHelper::Percent(100));
        hits += RandomHelper::Percent(1) ? 1 : 0;
    }
    EXPECT_GT(hits, 0);   // a draw of 0 passes a value of 1
    // About 10 hits in 1000 are expected, so 40 leaves ample room for chance.
    EXPECT_LT(hits, 40);
}

TEST_F(RandomHelperTest, ElementsEnumsPicksAndShuffles) {
    RandomHelper::SetSeed(2024);
    const std::vector<int> list = {10, 20, 30, 40, 50};

    std::set<int> elements;
    std::set<Colour> colours;
    for (int i = 0; i < 500; ++i) {
        elements.insert(RandomHelper::RandomElement(list));
        colours.insert(RandomHelper::RandomEnum<Colour>(static_cast<int>(Colour::Count)));
    }
    EXPECT_EQ(elements, std::set<int>(list.begin(), list.end()));
    EXPECT_EQ(colours, (std::set<Colour>{Colour::Red, Colour::Green, Colour::Blue}));
    // An empty list yields a default value instead of failing, so callers cannot tell it from a
    // real 0.
    EXPECT_EQ(RandomHelper::RandomElement(std::vector<int>{}), 0);
    EXPECT_EQ(RandomHelper::RandomEnum<Colour>(0), Colour::Red);

    for (int n : {0, 1, 3, 5}) {
        const auto picks = RandomHelper::RandomPicks(list, n);
        ASSERT_EQ(picks.size(), static_cast<std::size_t>(n));
        // Counting distinct values detects a repeated position because the list itself has no
        // duplicates.
        EXPECT_EQ(std::set<int>(picks.begin(), picks.end()).size(), picks.size()) << "picks repeat for n=" << n;
        for (int p : picks) EXPECT_NE(std::find(list.begin(), list.end(), p), list.end());
    }
    // More than the list holds: every element once.
    auto all = RandomHelper::RandomPicks(list, 9);
    // The picks come in random order, so they are sorted to compare with the ascending list.
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, list);
    EXPECT_TRUE(RandomHelper::RandomPicks(list, -2).empty());
    // Positions are distinct, not values.
    EXPECT_EQ(RandomHelper::RandomPicks(std::vector<int>{7, 7, 7}, 2), (std::vector<int>{7, 7}));

    std::vector<int> deck = list;
    bool moved = false;
    // A fair shuffle can leave five cards as they were, once in 120 times, so one unchanged deck
    // is not yet a failure.
    for (int i = 0; i < 20 && !moved; ++i) {
        RandomHelper::Shuffle(deck);
        ASSERT_TRUE(std::is_permutation(deck.begin(), deck.end(), list.begin()));
        moved = deck != list;
    }
    EXPECT_TRUE(moved);
    std::vector<int> empty;
    // An empty deck has no last index to start from, and a size minus one would wrap around.
    RandomHelper::Shuffle(empty);
    EXPECT_TRUE(empty.empty());
}
