/*
 * Sets up a river level from constant tables and overrides the points where it departs from the
 * shared rules: train length, departure delay and city growth. The four bridges are one table used
 * twice, as placed pieces and as blocked ones, so both uses stay in step.
 */
#include "levels/level28.h"

#include "engine/core/random.h"
#include "progress/game_money.h"

namespace game {

namespace {

using namespace catalogue;

constexpr Piece kBridges[] = {
    Bridge(S, 315, 6, 5),
    Bridge(S, 315, 7, 4),
    Bridge(S, 45, 8, 5),
    Bridge(S, 45, 7, 4),
};
constexpr Piece kPlacement[] = {
    City(F, Q, 225, 10, 1),
    City(T, S, 315, 1, 8),
    kBridges[0],
    kBridges[1],
    kBridges[2],
    kBridges[3],
};
const TrainsCities kPair[] = {
    {10, 3, {F, Q, 45, 4, 1}, CitySpot{T, Q, 225, 10, 7}, "1", std::nullopt},
};
constexpr int32_t kFasterAfter = 20;

LevelSetup Setup() {
    LevelSetup s;
    s.level = 28;
    s.intro = "Father";
    s.placement = kPlacement;
    s.goal = {Goal::Kind::Trains, 60, 1950};
    s.cityBound = 3;
    s.blocked = kBridges;
    return s;
}

}  // namespace

Level28::Level28() : RuleLevel(Setup(), 30, 60) {}

int32_t Level28::GetCountOfCarriages() {
    if (GameMoney::GetInstance().GetPlayerLevel() == 1) return engine::Random::Range(3, 4);
    return engine::Random::Range(2, 3);
}

// The count has to pass 20: the 20th delivery still gets the base delay, the 21st gets 20 to 49.
float Level28::NextDepartureDelay() {
    if (Delivered() <= kFasterAfter) return RuleLevel::NextDepartureDelay();
    return static_cast<float>(engine::Random::Range(20, 49));
}

void Level28::GrowCities(startup& s) {
    GrowByTrains(s, kPair, "Father", 1.5f);
}

}  // namespace game
