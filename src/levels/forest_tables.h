#pragma once
// The fixed forests of levels 6, 8 (also used by level 23) and 24: where their trees stand, for
// the terrain, which plants them before the level script is attached, and for the terrain's
// build restrictions, which keep track off the same places.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/math/math.h"

namespace game::forest {

struct TreeXZ {
    float x, z;
};
struct TreeXYZ {
    float x, y, z;
};

inline constexpr size_t kGroveTrees = 54;
inline constexpr size_t kLakeTrees = 60;

// Level 6's two groves: 17 trees in the south-west (x 64 to 82, z 15 to 37), the rest in the
// north-east (x 92 to 125.1, z 50 to 83.8).
extern const std::array<TreeXZ, kGroveTrees> kLevel6Trees;
// Level 24's: level 6's, with trees 7 to 17, 43 and 47 to 52 (from 1) two cells (28.28) west.
extern const std::array<TreeXZ, kGroveTrees> kLevel24Trees;
// Level 8's trees round the lake, on the ground's own height.
extern const std::array<TreeXYZ, kLakeTrees> kLevel8Trees;

// The cells (ceilz + 10 * ceilx) where the random trees of levels 6 and 24 may not stand.
inline constexpr std::array<int32_t, 7> kLevel6TreeFreeCells = {65, 76, 85, 74, 43, 52, 32};
inline constexpr std::array<int32_t, 7> kLevel24TreeFreeCells = {65, 76, 85, 74, 23, 32, 12};

// Levels 6 and 24: 60 random trees (turned 0 to 359 degrees) on cells outside treeFree, then
// the grove's trees (turned -20 to 19 degrees). Each matrix is a move, then a turn about the
// vertical axis.
std::vector<engine::Matrix4> GroveWithRandomTrees(std::span<const TreeXZ> grove,
                                                  std::span<const int32_t> treeFree);
// Level 8 (and 23): the 60 lake trees, turned 0 to 359 degrees.
std::vector<engine::Matrix4> LakeTrees();
// The fixed forest of a level (6, 8, 23, 24), or none: its other levels have random trees.
std::optional<std::vector<engine::Matrix4>> ForLevel(int32_t level);

}  // namespace game::forest
