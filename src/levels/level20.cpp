#include "levels/level20.h"

#include "engine/core/random.h"

namespace game {

namespace {

using namespace catalogue;

constexpr Piece kPlacement[] = {
    City(F, S, 45, 6, 1),
    City(T, S, 315, 5, 8),
    City(F, Q, 225, 0, 1),
    City(T, Q, 45, 10, 7),
};
constexpr YearPair kPairs[] = {{1840, 5, {F, Q, 45, 12, 1}, {T, Q, 225, 2, 7}, "town1"}};
// Three draws at most: the third stands even when it is the city's own colour.
constexpr int kDraws = 3;

LevelSetup Setup() {
    LevelSetup s;
    s.level = 20;
    s.intro = "Unkle";
    s.placement = kPlacement;
    s.goal = {Goal::Kind::Trains, 50, 1910};
    s.allowances = std::array<int32_t, 6>{-1, -1, -1, -1, 0, 0};
    // The pair rule is checked every 10 s, like every other level's, so that it can act in play.
    s.cityBound = 5;
    return s;
}

}  // namespace

Level20::Level20() : RuleLevel(Setup(), 30, 60) {}

ColorOfTrain Level20::GetColorOfDestination(ColorOfTrain colorOfCity) {
    if (colorOfCity == ColorOfTrain::Red) return ColorOfTrain::Yellow;
    if (colorOfCity == ColorOfTrain::Yellow) return ColorOfTrain::Red;
    const int32_t own = static_cast<int32_t>(colorOfCity);
    int32_t c = engine::Random::Range(3, CityCount());
    for (int draw = 1; draw < kDraws && c == own; ++draw)
        c = engine::Random::Range(3, CityCount());
    return static_cast<ColorOfTrain>(c);
}

void Level20::GrowCities(startup& s) {
    GrowPairsByYear(s, kPairs, "Unkle", 1.5f);
}

}  // namespace game
