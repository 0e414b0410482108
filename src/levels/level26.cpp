/*
 * Sets up a level on a given network with zero allowances, which changes as deliveries add up.
 * Setup() supplies the GiveBackLevel constructor, and GrowCities holds both later changes: shorter
 * departure times first, then a pair of cities through GrowByTrains.
 */
#include "levels/level26.h"

namespace game {

namespace {

using namespace catalogue;

constexpr Piece kPlacement[] = {
    City(T, S, 315, 3, 8), City(F, S, 45, 4, 1), Track(S, 315, 9, 2),  Track(S, 45, 4, 7),
    Track(S, 45, 3, 6),    Track(S, 45, 10, 7),  Track(S, 315, 3, 2),  Track(S, 315, 2, 3),
    Track(S, 45, 10, 3),   Track(S, 45, 9, 2),   Track(S, 315, 9, 6),  Track(S, 315, 8, 7),
    Track(Q, 225, 9, 4),   Track(Q, 315, 11, 6), Track(Q, 135, 11, 2), Track(Q, 225, 11, 2),
    Track(Q, 315, 11, 2),  Track(Q, 315, 7, 2),  Track(Q, 135, 7, 6),  Track(Q, 315, 5, 8),
    Track(Q, 135, 7, 4),   Track(Q, 315, 7, 6),  Track(Q, 135, 7, 2),  Track(Q, 315, 7, 4),
    Track(Q, 45, 5, 4),    Track(Q, 135, 5, 0),  Track(Q, 45, 3, 4),   Track(Q, 225, 11, 6),
    Track(Q, 135, 10, 1),  Track(Q, 315, 10, 3), Track(Q, 135, 10, 5), Track(Q, 315, 10, 7),
    Track(Q, 135, 11, 6),  Track(Q, 45, 13, 6),  Track(Q, 45, 13, 2),
};
const TrainsCities kPair[] = {
    {15, 3, {T, S, 45, 7, 8}, CitySpot{F, S, 315, 6, 1}, "2", std::nullopt},
};
constexpr int32_t kFasterAfter = 5;

LevelSetup Setup() {
    LevelSetup s;
    s.level = 26;
    s.intro = "Unkle";
    s.placement = kPlacement;
    s.goal = {Goal::Kind::Trains, 80, 1910};
    s.expresses = false;
    s.allowances = std::array<int32_t, 6>{0, 0, 0, 0, 0, 0};
    s.cityBound = 3;
    return s;
}

}  // namespace

Level26::Level26() : GiveBackLevel(Setup(), 30, 60) {}

void Level26::GrowCities(startup& s) {
    // The sixth delivery is the first to pass. minTime also serves as the mark that this was done:
    // it begins at 30, becomes 20 and fails the test from then on, so the dialog isn't repeated.
    if (Delivered() > kFasterAfter && minTime > 20) {
        minTime = 20;
        maxTime = 30;
        LevelDialog(1, "Unkle", "1");
    }
    GrowByTrains(s, kPair, "Unkle", 1);
}

}  // namespace game
