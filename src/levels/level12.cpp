/*
 * Sets up a level whose layout never grows: cityBound keeps its default of -1 and GrowCities is
 * not overridden.
 */
#include "levels/level12.h"

namespace game {

namespace {

using namespace catalogue;

// Both the placement and the blocked list read this table, so a bridge changed here stays locked
// where it is placed.
constexpr Piece kBridges[] = {
    Bridge(Q, 135, 6, 1),
    Bridge(Q, 315, 8, 3),
    Bridge(Q, 135, 8, 5),
    Bridge(Q, 315, 6, 7),
};
constexpr Piece kPlacement[] = {
    City(F, Q, 45, 4, 1),  City(F, S, 45, 10, 1), City(T, Q, 225, 10, 7),
    City(T, S, 315, 1, 8), kBridges[0],           kBridges[1],
    kBridges[2],           kBridges[3],
};

LevelSetup Setup() {
    LevelSetup s;
    s.level = 12;
    s.intro = "Father";
    s.placement = kPlacement;
    s.goal = {Goal::Kind::Trains, 40, 1920};
    s.blocked = kBridges;
    return s;
}

}  // namespace

Level12::Level12() : CampaignLevel(Setup(), 30, 60) {}

}  // namespace game
