#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <set>

using engine::Random;

namespace {

TEST(Random, IntegerRangesIncludeBothEnds) {
    Random::InitState(5);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(1, 6);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 6);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_EQ(Random::Range(4, 4), 4);
    EXPECT_EQ(Random::Range(7, 3), 7) << "an empty range gives its low end";
    EXPECT_GE(Random::Range(INT32_MIN, INT32_MAX), INT32_MIN);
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
