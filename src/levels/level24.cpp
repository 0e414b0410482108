/*
 * Describes a level that starts with two cities and gets three more by year. Setup() feeds
 * CampaignLevel, while the constructor also gives the two carriage helpers their models and their
 * limits of 3 and 5.
 */
#include "levels/level24.h"

#include "levels/forest_tables.h"

namespace game {

namespace {

using namespace catalogue;

constexpr Piece kPlacement[] = {City(T, S, 45, 11, 8), City(F, S, 45, 2, 1)};
// In 1826 and in 1846 already: the rules' years are `after` + 1.
constexpr YearCity kCities[] = {
    {1810, 2, {T, Q, 45, 6, 7}, 3, 2},
    {1825, 3, {F, S, 45, 8, 1}, 4, 5},
    {1845, 4, {F, Q, 45, 12, 1}, 5, 4},
};

LevelSetup Setup() {
    LevelSetup s;
    s.level = 24;
    s.intro = "Unkle";
    s.placement = kPlacement;
    s.goal = {Goal::Kind::Counter, 90, 1895};
    // Equals the second number of the last kCities entry, where the entries run 2, 3, 4.
    s.cityBound = 4;
    return s;
}

}  // namespace

Level24::Level24()
    : CampaignLevel(Setup(), 30, 50), CountedCarriages({3, 4, 6, 6}), CarriageCount(3, 5) {}

std::vector<engine::Matrix4> Level24::GetForestCoords() {
    return forest::GroveWithRandomTrees(forest::kLevel24Trees, forest::kLevel24TreeFreeCells);
}

void Level24::GrowCities(startup& s) {
    GrowByYear(s, kCities, "Unkle");
}

}  // namespace game
