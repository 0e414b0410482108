/*
 * Sets up three cities and a delivery goal, then grows to five cities through the year table.
 */
#include "levels/level11.h"

namespace game {

namespace {

using namespace catalogue;

constexpr Piece kPlacement[] = {
    City(F, Q, 225, 8, 1),
    City(F, Q, 45, 4, 1),
    City(T, S, 45, 11, 8),
};
// The year must be later than the first number, so the fourth city can come from 1821, not in 1820
// itself.
constexpr YearCity kCities[] = {
    {1820, 3, {T, Q, 45, 2, 7}, 4, 3},
    {1860, 4, {T, S, 315, 5, 8}, 5, 2},
};

LevelSetup Setup() {
    LevelSetup s;
    s.level = 11;
    s.intro = "Unkle";
    s.placement = kPlacement;
    s.goal = {Goal::Kind::Trains, 40, 1920};
    s.cityBound = 4;
    return s;
}

}  // namespace

Level11::Level11() : CampaignLevel(Setup(), 40, 70), CarriageCount(3, 4) {}

void Level11::GrowCities(startup& s) {
    GrowByYear(s, kCities, "Unkle");
}

}  // namespace game
