// The fixed forests of levels 6, 8 (and 23) and 24: the tables' rows and bounds, level 24's
// trees moved west, and the random trees kept off the levels' tree-free cells.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "levels/forest_tables.h"
#include "levels/level24.h"
#include "levels/level6.h"
#include "levels/level8.h"
#include "track/drag2.h"

namespace {

using namespace game::forest;

TEST(ForestTables, RowsAndBoundsOfTheTables) {
    EXPECT_FLOAT_EQ(kLevel6Trees[0].x, 121.004f);
    EXPECT_FLOAT_EQ(kLevel6Trees[3].z, 75.751f);
    auto [minX, maxX] = std::minmax_element(kLevel6Trees.begin(), kLevel6Trees.end(),
                                            [](auto a, auto b) { return a.x < b.x; });
    auto [minZ, maxZ] = std::minmax_element(kLevel6Trees.begin(), kLevel6Trees.end(),
                                            [](auto a, auto b) { return a.z < b.z; });
    EXPECT_FLOAT_EQ(minX->x, 64.01f);
    EXPECT_FLOAT_EQ(maxX->x, 125.1f);
    EXPECT_FLOAT_EQ(minZ->z, 14.9f);
    EXPECT_FLOAT_EQ(maxZ->z, 83.73f);
    int southWest = 0;
    for (const TreeXZ& t : kLevel6Trees) {
        // The trees stand in two blocks, south-west and north-east, and each tree must lie in one
        // of them. The gap in x from 82 to 92 keeps the blocks apart, so counting 17 in the first
        // also fixes the size of the second.
        const bool sw = t.x >= 64 && t.x <= 82 && t.z >= 14.9f && t.z <= 37;
        const bool ne = t.x >= 92 && t.x <= 125.1f && t.z >= 50 && t.z <= 83.8f;
        EXPECT_TRUE(sw || ne) << t.x << "," << t.z;
        southWest += sw ? 1 : 0;
    }
    EXPECT_EQ(southWest, 17);
    for (size_t i = 0; i < kGroveTrees; ++i) {
        const size_t n = i + 1;
        // n counts trees from 1 while i counts from 0. The 18 trees 7 to 17, 43 and 47 to 52 stand
        // 28.28 further west in level 24, which is two columns of 14.14; the others keep their x,
        // and all keep their z.
        const bool moved = (n >= 7 && n <= 17) || n == 43 || (n >= 47 && n <= 52);
        EXPECT_NEAR(kLevel24Trees[i].x, kLevel6Trees[i].x - (moved ? 28.28f : 0), 1e-3) << n;
        EXPECT_FLOAT_EQ(kLevel24Trees[i].z, kLevel6Trees[i].z) << n;
    }
    EXPECT_FLOAT_EQ(kLevel8Trees[0].x, 147.565f);
    EXPECT_FLOAT_EQ(kLevel8Trees[2].y, -0.339f);
    for (const TreeXYZ& t : kLevel8Trees) {
        EXPECT_TRUE(t.x >= -2.94f && t.x <= 170.26f) << t.x;
        EXPECT_TRUE(t.y >= -2.24f && t.y <= 1.56f) << t.y;
        EXPECT_TRUE(t.z >= -1.96f && t.z <= 100.73f) << t.z;
    }
}

TEST(ForestTables, RandomTreesStayOffTheTreeFreeCells) {
    struct Case {
        std::vector<engine::Matrix4> (*coords)();
        std::array<int32_t, 7> treeFree;
    };
    for (const Case& c : {Case{game::Level6::GetForestCoords, kLevel6TreeFreeCells},
                          Case{game::Level24::GetForestCoords, kLevel24TreeFreeCells}}) {
        for (uint64_t seed = 1; seed <= 20; ++seed) {
            engine::Random::InitState(seed);
            const std::vector<engine::Matrix4> trees = c.coords();
            ASSERT_EQ(trees.size(), 60u + kGroveTrees);
            // The 60 random trees come first in the list and the fixed grove follows, so only
            // these are turned back into cells.
            for (size_t i = 0; i < 60; ++i) {
                const float x = trees[i][3][0], z = trees[i][3][2];
                EXPECT_FLOAT_EQ(trees[i][3][1], 0);
                // Back to the cell: x lies 10.9 to 17.4 past its column, z within 3.25 of its row.
                const int cx = static_cast<int>(std::floor((x - 10.9f + 1.91f) / 14.14f + 1e-4f));
                // Row cz has its middle at 14.14 * cz - 6.56. For row 1 that is 7.58, and a tree
                // at the far edge, z = 10.83, gives 17.39 / 14.14 = 1.23, which still rounds to 1.
                const int cz = static_cast<int>(std::lround((z + 6.56f) / 14.14f));
                EXPECT_GE(cx, -1);
                EXPECT_LE(cx, 11);
                EXPECT_GE(cz, 1);
                EXPECT_LE(cz, 7);
                // Exactly one of column and row is even, as on the cells of one colour of a
                // chessboard. Column -1 counts as odd here, since -1 % 2 is -1 and not 0.
                EXPECT_NE(cx % 2 == 0, cz % 2 == 0) << cx << "," << cz;
                // A cell is coded as row plus ten times column, so column 3, row 4 is 34. Rows
                // stay below 10, so no two cells share a code.
                EXPECT_EQ(std::count(c.treeFree.begin(), c.treeFree.end(), cz + 10 * cx), 0)
                    << cx << "," << cz;
            }
        }
    }
    EXPECT_EQ(game::Level8::GetForestCoords().size(), kLakeTrees);
    EXPECT_EQ(ForLevel(23)->size(), kLakeTrees);
    EXPECT_FALSE(ForLevel(7).has_value());
}

}  // namespace
