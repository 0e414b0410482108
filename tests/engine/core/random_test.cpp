/*
 * Checks the seeded random generator: the bounds of its integer and float draws, and that a seed
 * fixes everything drawn after it. The streams are static state shared by the whole program, so a
 * test calls InitState before each sequence it compares.
 */
#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <set>

using engine::Random;

namespace {

TEST(Random, IntegerRangesIncludeBothEnds) {
    Random::InitState(5);
    std::set<int> seen;
    // With the seed fixed, these 2000 draws give the same values on each run, so the check for all
    // six faces can't fail by chance now and then.
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(1, 6);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 6);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_EQ(Random::Range(4, 4), 4);
    EXPECT_EQ(Random::Range(7, 3), 7) << "an empty range gives its low end";
    // This span holds 2^32 values, one more than a 32-bit unsigned count can express, so it tries
    // the widest case of the range arithmetic.
    EXPECT_GE(Random::Range(INT32_MIN, INT32_MAX), INT32_MIN);
}

// The side stream: seeded by InitState like the main one, and drawing from it leaves the main
// sequence as it would have been.
TEST(Random, TheSideStreamFollowsTheSeedAndLeavesTheMainOneAlone) {
    auto side = [](uint64_t seed) {
        Random::InitState(seed);
        std::vector<int32_t> v;
        for (int i = 0; i < 40; ++i)
            v.push_back(Random::SideRange(1, 5));
        return v;
    };
    const std::vector<int32_t> a = side(9);
    EXPECT_EQ(side(9), a);
    EXPECT_NE(side(10), a);
    EXPECT_EQ(std::set<int32_t>(a.begin(), a.end()), (std::set<int32_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(Random::SideRange(3, 3), 3);

    Random::InitState(9);
    const int32_t first = Random::Range(0, 1000000);
    Random::InitState(9);
    Random::SideRange(1, 5);
    EXPECT_EQ(Random::Range(0, 1000000), first);
}

TEST(Random, TheSameSeedGivesTheSameSequence) {
    auto draw = [](uint64_t seed) {
        Random::InitState(seed);
        std::vector<float> v;
        for (int i = 0; i < 20; ++i)
            v.push_back(Random::Range(0.0f, 10.0f) + Random::Range(0, 9));
        return v;
    };
    EXPECT_EQ(draw(42), draw(42));
    EXPECT_NE(draw(42), draw(43));
    Random::InitState(1);
    for (int i = 0; i < 1000; ++i) {
        float f = Random::value();
        ASSERT_GE(f, 0.0f);
        ASSERT_LE(f, 1.0f);
    }
}

}  // namespace
