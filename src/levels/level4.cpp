/*
 * Sets up a map with tunnels and fixed track, then changes it in two ways during play: the
 * departure range by deliveries and the cities by the year.
 */
#include "levels/level4.h"

namespace game {

namespace {

using namespace catalogue;

// The four quarter tracks share cell (5, 2), one for each rotation.
constexpr Piece kPlacement[] = {
    Track(S, 45, 8, 3),     Track(S, 45, 3, 4),  City(T, S, 315, 7, 8), City(F, S, 45, 6, 1),
    City(T, Q, 225, 10, 7), Track(S, 45, 7, 2),  Track(Q, 315, 5, 2),   Track(Q, 45, 5, 2),
    Track(Q, 135, 5, 2),    Track(Q, 225, 5, 2),
};
// Repeats the first two rows of kPlacement; keep them equal.
constexpr Piece kBlocked[] = {Track(S, 45, 8, 3), Track(S, 45, 3, 4)};
constexpr Tunnel kTunnels[] = {{103.21f, 27.86f, 45}, {30.68f, 40.35f, 45}};
constexpr YearCity kCities[] = {
    {1840, 3, {F, Q, 45, 2, 1}, 4, 6},
    {1880, 4, {T, Q, 45, 4, 7}, 5, 3},
};

LevelSetup Setup() {
    LevelSetup s;
    s.level = 4;
    s.intro = "Unkle";
    s.placement = kPlacement;
    s.goal = {Goal::Kind::Counter, 25, 1890};
    s.cityBound = 4;
    s.blocked = kBlocked;
    s.tunnels = kTunnels;
    return s;
}

}  // namespace

Level4::Level4() : CampaignLevel(Setup(), 45, 80), CountedCarriages({1, 1, 1, 5}) {}

float Level4::NextDepartureDelay() {
    // Written before the base call, so the base already finds the new range there.
    if (Delivered() > 2) {
        minTime = 35;
        maxTime = 70;
    }
    return CampaignLevel::NextDepartureDelay();
}

void Level4::GrowCities(startup& s) {
    GrowByYear(s, kCities, "Unkle");
}

}  // namespace game
