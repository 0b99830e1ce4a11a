#include "engine/core/Random.h"

#include <array>
#include <climits>
#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(RandomSource, IntRangesStayInsideAndEmptyRangesGiveTheMinimum) {
    struct Case {
        int min, maxExclusive, lowest, highest;
    };
    const Case cases[] = {
        {0, 1, 0, 0},
        {-3, 4, -3, 3},
        {5, 5, 5, 5},
        {7, 3, 7, 7},
        {INT_MIN, INT_MAX, INT_MIN, INT_MAX - 1},
        {INT_MAX - 2, INT_MAX, INT_MAX - 2, INT_MAX - 1},
    };
    engine::RandomSource source(3);
    for (const Case& c : cases) {
        for (int i = 0; i < 2000; ++i) {
            const int v = source.Range(c.min, c.maxExclusive);
            ASSERT_GE(v, c.lowest) << c.min << ".." << c.maxExclusive;
            ASSERT_LE(v, c.highest) << c.min << ".." << c.maxExclusive;
        }
    }
}

TEST(RandomSource, EveryPickOfASmallRangeIsAboutEquallyLikely) {
    engine::RandomSource source(11);
    std::array<int, 6> counts{};
    for (int i = 0; i < 60'000; ++i) {
        ++counts[static_cast<size_t>(source.Range(0, 6))];
    }
    for (const int count : counts) {
        EXPECT_NEAR(count, 10'000, 400);
    }
}

// The mapping is ours, so a seed draws the same picks on every standard
// library; a change here changes every seeded run (the bot's timeline too).
TEST(RandomSource, ASeedDrawsTheSamePicksEverywhere) {
    engine::RandomSource source(1);
    std::vector<int> picks;
    for (int i = 0; i < 8; ++i) {
        picks.push_back(source.Range(0, 100));
    }
    EXPECT_EQ(picks, (std::vector<int>{13, 13, 45, 2, 35, 91, 47, 7}));
}

} // namespace
