/*
 * Turns trains into expresses from a set year and counts the delivered ones towards the goal,
 * while the year table adds one city.
 */
#include "levels/level16.h"

#include "progress/game_money.h"

namespace game {

namespace {

using namespace catalogue;

constexpr Piece kPlacement[] = {
    City(T, Q, 45, 4, 7),
    City(F, S, 315, 10, 1),
    City(T, S, 45, 9, 8),
    City(F, S, 45, 4, 1),
};
constexpr YearCity kCities[] = {{1830, 4, {F, Q, 225, 6, 1}, 5, 5}};
constexpr int32_t kExpressesFrom = 1815;

LevelSetup Setup() {
    LevelSetup s;
    s.level = 16;
    s.intro = "Father";
    s.placement = kPlacement;
    s.goal = {Goal::Kind::Counter, 35, 1880};
    s.cityBound = 4;
    return s;
}

}  // namespace

Level16::Level16() : CampaignLevel(Setup(), 40, 70) {}

// Colour alone decides: each multicolour train adds one, whatever its carriages or station, even
// if it left before 1815.
void Level16::OnTrainArchieved(ColorOfTrain clr, const std::vector<int32_t>* /*list*/,
                               ColorOfTrain /*clr_station*/) {
    if (clr == ColorOfTrain::multicolor) GameMoney::GetInstance().IncrementParameter1(1);
}

// The year 1815 itself already counts here, whereas the city rule for 1830 first holds in 1831.
ColorOfTrain Level16::GetColorOfDestination(ColorOfTrain /*colorOfCity*/) {
    return Year() >= kExpressesFrom ? ColorOfTrain::multicolor : ColorOfTrain::unknown;
}

void Level16::GrowCities(startup& s) {
    GrowByYear(s, kCities, "Father");
}

}  // namespace game
