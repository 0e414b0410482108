/*
 * Passes a setup and two delivery rules to the mountain pass level, which does the rest.
 */
#include "levels/level30_hard.h"

namespace game {

namespace {

using namespace catalogue;

// Only the first row carries a departure range; the second leaves it unset.
const TrainsCities kRules[] = {
    {3, 3, {T, S, 315, 1, 8}, CitySpot{F, S, 315, 8, 1}, "1", std::pair{30.0f, 60.0f}},
    {15, 4, {T, S, 315, 11, 8}, std::nullopt, "2", std::nullopt},
};

LevelSetup Setup() {
    LevelSetup s;
    s.level = 30;
    s.intro = "Father";
    s.goal = {Goal::Kind::Trains, 55, 1970};
    return MountainPassLevel::WithPass(s);
}

}  // namespace

Level30Hard::Level30Hard() : MountainPassLevel(Setup(), 40, 70, {30, 60}, kRules) {}

}  // namespace game
