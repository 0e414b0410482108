/*
 * Sets up a map that grows by pairs of cities, and supplies the tree transforms from a static
 * function that uses no level state.
 */
#include "levels/level6.h"

#include "levels/forest_tables.h"

namespace game {

namespace {

using namespace catalogue;

constexpr Piece kPlacement[] = {City(T, S, 45, 11, 8), City(F, S, 45, 4, 1)};
// The cities go from 2 to 4 to 6. The last row's count, 5, is also the cityBound in Setup.
constexpr YearPair kPairs[] = {
    {1820, 3, {F, S, 315, 10, 1}, {T, S, 315, 3, 8}, "town1"},
    {1860, 5, {F, Q, 45, 2, 1}, {T, Q, 45, 2, 7}, "town2"},
};

LevelSetup Setup() {
    LevelSetup s;
    s.level = 6;
    s.intro = "Unkle";
    s.placement = kPlacement;
    s.goal = {Goal::Kind::Trains, 35, 1900};
    s.cityBound = 5;
    return s;
}

}  // namespace

Level6::Level6() : RuleLevel(Setup(), 30, 50) {}

std::vector<engine::Matrix4> Level6::GetForestCoords() {
    return forest::GroveWithRandomTrees(forest::kLevel6Trees, forest::kLevel6TreeFreeCells);
}

void Level6::GrowCities(startup& s) {
    GrowPairsByYear(s, kPairs, "Unkle", 1.5f);
}

}  // namespace game
