#include "levels/level19.h"

namespace game {

namespace {

using namespace catalogue;

constexpr Piece kPlacement[] = {
    City(F, S, 45, 4, 1),
    City(F, S, 315, 12, 1),
    City(T, Q, 225, 10, 7),
    City(T, Q, 45, 2, 7),
};
constexpr YearCity kCities[] = {{1850, 4, {F, S, 315, 6, 1}, 5, 5}};

LevelSetup Setup() {
    LevelSetup s;
    s.level = 19;
    s.intro = "Unkle";
    s.placement = kPlacement;
    s.goal = {Goal::Kind::Trains, 50, 1905};
    s.expresses = false;
    // The rule is checked every 10 s, like every other level's, so that it can act in play.
    s.cityBound = 4;
    return s;
}

}  // namespace

Level19::Level19() : CampaignLevel(Setup(), 40, 80) {}

void Level19::GrowCities(startup& s) {
    GrowByYear(s, kCities, "Unkle");
}

}  // namespace game
