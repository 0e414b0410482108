/*
 * Describes the level by tables and leaves the running to its bases; only GrowCities adds
 * behaviour, since it also quickens departures before it applies the city table.
 */
#include "levels/level29.h"

namespace game {

namespace {

using namespace catalogue;

constexpr Piece kPlacement[] = {
    City(F, Q, 225, 8, 1),
    City(F, Q, 45, 4, 1),
    City(T, S, 45, 11, 8),
};
const TrainsCities kCities[] = {
    {10, 3, {T, Q, 45, 2, 7}, CitySpot{T, S, 315, 5, 8}, "1", std::nullopt},
    {15, 5, {F, S, 45, 12, 1}, std::nullopt, "2", std::nullopt},
};
constexpr int32_t kFasterAfter = 5;

LevelSetup Setup() {
    LevelSetup s;
    s.level = 29;
    s.intro = "Rosa";
    s.placement = kPlacement;
    s.goal = {Goal::Kind::Trains, 60, 1935};
    s.cityBound = 5;
    return s;
}

}  // namespace

Level29::Level29() : RuleLevel(Setup(), 30, 60), CarriageCount(3, 4) {}

void Level29::GrowCities(startup& s) {
    // True from the sixth delivery on. Later calls write the same two values again, which changes
    // nothing.
    if (Delivered() > kFasterAfter) {
        minTime = 20;
        maxTime = 40;
    }
    GrowByTrains(s, kCities, "Rosa", 1.5f);
}

}  // namespace game
