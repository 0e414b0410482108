/*
 * Sets up a river map with two blocked curved bridges and lets one table row add a pair of cities
 * by the year.
 */
#include "levels/level7.h"

namespace game {

namespace {

using namespace catalogue;

constexpr Piece kPlacement[] = {
    City(F, S, 315, 10, 1), City(F, S, 45, 4, 1), City(T, S, 45, 11, 8),
    Bridge(Q, 135, 7, 6),   Bridge(Q, 135, 7, 2),
};
constexpr Piece kBlocked[] = {Bridge(Q, 135, 7, 6), Bridge(Q, 135, 7, 2)};
constexpr YearPair kPairs[] = {{1840, 4, {T, S, 315, 3, 8}, {T, Q, 45, 2, 7}, "town1"}};

LevelSetup Setup() {
    LevelSetup s;
    s.level = 7;
    s.intro = "LadyM";
    s.placement = kPlacement;
    s.goal = {Goal::Kind::Counter, 45, 1895};
    s.cityBound = 4;
    s.blocked = kBlocked;
    return s;
}

}  // namespace

// The first two numbers are the share of counted carriages, 3 in 4; the last two are the range of
// their models, here just 6.
Level7::Level7() : RuleLevel(Setup(), 30, 60), CountedCarriages({3, 4, 6, 6}) {}

void Level7::GrowCities(startup& s) {
    GrowPairsByYear(s, kPairs, "LadyM", 1.5f);
}

}  // namespace game
