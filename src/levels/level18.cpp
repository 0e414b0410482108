/*
 * Describes a campaign level through constant tables: Setup() hands them to the CampaignLevel
 * constructor, and GrowCities passes the year table to GrowByYear.
 */
#include "levels/level18.h"

namespace game {

namespace {

using namespace catalogue;

constexpr Piece kBridges[] = {
    Bridge(Q, 45, 8, 5),
    Bridge(Q, 135, 8, 5),
    Bridge(Q, 225, 6, 3),
    Bridge(Q, 315, 6, 3),
};
constexpr Piece kPlacement[] = {
    City(F, Q, 225, 10, 1),
    City(T, S, 315, 11, 8),
    City(T, S, 315, 1, 8),
    City(F, S, 315, 4, 1),
    kBridges[0],
    kBridges[1],
    kBridges[2],
    kBridges[3],
};
constexpr YearCity kCities[] = {{1840, 4, {T, Q, 45, 6, 7}, 5, 2}};

LevelSetup Setup() {
    LevelSetup s;
    s.level = 18;
    s.intro = "LadyM";
    s.placement = kPlacement;
    s.goal = {Goal::Kind::Trains, 50, 1950};
    s.expresses = false;
    s.cityBound = 4;
    // The same table fills the placement and the blocked list, so a bridge moved in kBridges moves
    // in both.
    s.blocked = kBridges;
    return s;
}

}  // namespace

Level18::Level18() : CampaignLevel(Setup(), 40, 80) {}

void Level18::GrowCities(startup& s) {
    GrowByYear(s, kCities, "LadyM");
}

}  // namespace game
