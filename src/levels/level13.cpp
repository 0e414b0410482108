/*
 * Sets up two cities and a locked bridge, with the carriage rules given to the constructor and
 * cities added by the year table.
 */
#include "levels/level13.h"

namespace game {

namespace {

using namespace catalogue;

constexpr Piece kBridge[] = {Bridge(S, 315, 10, 7)};
constexpr Piece kPlacement[] = {kBridge[0], City(T, Q, 45, 2, 7), City(F, S, 45, 2, 1)};
constexpr YearCity kCities[] = {
    {1810, 2, {F, Q, 45, 12, 1}, 3, 4},
    {1830, 3, {T, S, 45, 5, 8}, 4, 2},
    {1960, 4, {F, Q, 225, 4, 1}, 5, 5},
};

// cityBound equals the last rule's maxCities: at four cities AppendCity still reschedules, and
// once a fifth stands it stops.
LevelSetup Setup() {
    LevelSetup s;
    s.level = 13;
    s.intro = "Henry";
    s.placement = kPlacement;
    s.goal = {Goal::Kind::Counter, 50, 1880};
    s.cityBound = 4;
    s.blocked = kBridge;
    return s;
}

}  // namespace

Level13::Level13()
    : CampaignLevel(Setup(), 50, 110), CountedCarriages({3, 4, 7, 7}), CarriageCount(3, 4) {}

void Level13::GrowCities(startup& s) {
    GrowByYear(s, kCities, "Henry");
}

}  // namespace game
