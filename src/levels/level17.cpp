/*
 * Sets up three cities that grow to five by the year table, with carriage rules from the
 * constructor and a limit on which bridges may be laid.
 */
#include "levels/level17.h"

namespace game {

namespace {

using namespace catalogue;

constexpr Piece kPlacement[] = {
    City(T, Q, 225, 4, 7),
    City(T, Q, 45, 10, 7),
    City(F, Q, 225, 4, 1),
};
constexpr YearCity kCities[] = {
    {1830, 3, {F, Q, 45, 12, 1}, 4, 4},
    {1850, 4, {F, S, 315, 2, 1}, 5, 6},
};

LevelSetup Setup() {
    LevelSetup s;
    s.level = 17;
    s.intro = "Father";
    s.placement = kPlacement;
    s.goal = {Goal::Kind::Counter, 55, 1875};
    s.cityBound = 4;
    return s;
}

}  // namespace

Level17::Level17()
    : CampaignLevel(Setup(), 50, 110), CountedCarriages({3, 4, 9, 10}), CarriageCount(3, 5) {}

// Limits bridges only; other rail types pass at once. A quarter bridge at 135 is accepted, while
// one at 45 or a straight bridge at 315 is refused.
bool Level17::CanRailBuild(int32_t /*ceilx*/, int32_t /*ceilz*/, int32_t rotation, bool isQuarter,
                           ListOfRails::TypeOfRails type) {
    if (type != ListOfRails::TypeOfRails::bridge) return true;
    return isQuarter && (rotation == 135 || rotation == 315);
}

void Level17::GrowCities(startup& s) {
    GrowByYear(s, kCities, "Father");
}

}  // namespace game
