/*
 * Describes a two-city start with two locked rails and tunnels, and lets the year table add cities
 * up to five.
 */
#include "levels/level10.h"

namespace game {

namespace {

using namespace catalogue;

constexpr Piece kPlacement[] = {
    Track(S, 45, 8, 3),
    Track(S, 45, 2, 5),
    City(T, S, 315, 7, 8),
    City(F, S, 45, 6, 1),
};
// These rails also stand in kPlacement, so moving one means changing both tables.
constexpr Piece kBlocked[] = {Track(S, 45, 8, 3), Track(S, 45, 2, 5)};
constexpr Tunnel kTunnels[] = {{103.21f, 27.86f, 45}, {18.37f, 56.14f, 45}};
// The first rule that holds wins: in 1835 with two cities the first two both hold, and the 1810
// city comes first.
constexpr YearCity kCities[] = {
    {1810, 2, {F, S, 45, 2, 1}, 3, 6},
    {1830, 3, {T, S, 45, 3, 8}, 4, 3},
    {1860, 4, {T, S, 315, 11, 8}, 5, 1},
};

LevelSetup Setup() {
    LevelSetup s;
    s.level = 10;
    s.intro = "LadyM";
    s.placement = kPlacement;
    s.goal = {Goal::Kind::Counter, 40, 1915};
    s.cityBound = 4;
    s.blocked = kBlocked;
    s.tunnels = kTunnels;
    return s;
}

}  // namespace

Level10::Level10() : CampaignLevel(Setup(), 30, 60), CountedCarriages({2, 3, 9, 10}) {}

void Level10::GrowCities(startup& s) {
    GrowByYear(s, kCities, "LadyM");
}

}  // namespace game
