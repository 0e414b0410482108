/*
 * Builds a mountain pass level from a table of growth rules keyed on deliveries, with Setup()
 * filling in the goal and WithPass completing the settings.
 */
#include "levels/level25.h"

namespace game {

namespace {

using namespace catalogue;

const TrainsCities kRules[] = {
    {3, 3, {T, Q, 45, 2, 7}, CitySpot{F, S, 315, 8, 1}, "1", std::pair{25.0f, 55.0f}},
    {15, 4, {T, Q, 225, 10, 7}, std::nullopt, "2", std::nullopt},
};

LevelSetup Setup() {
    LevelSetup s;
    s.level = 25;
    s.intro = "Father";
    s.goal = {Goal::Kind::Trains, 60, 1955};
    return MountainPassLevel::WithPass(s);
}

}  // namespace

Level25::Level25() : MountainPassLevel(Setup(), 40, 70, {30, 60}, kRules) {}

}  // namespace game
