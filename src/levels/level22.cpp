/*
 * Sets up a level that starts with a given network and zero allowances, and grows by a pair of
 * cities. Setup() gathers the tables for the GiveBackLevel constructor; GrowCities tries the pair
 * rule and follows a success with the second batch of pieces.
 */
#include "levels/level22.h"

namespace game {

namespace {

using namespace catalogue;

constexpr Piece kPlacement[] = {
    City(T, Q, 45, 6, 7), City(T, S, 315, 1, 8), City(T, Q, 45, 10, 7), Track(Q, 225, 6, 3),
    Track(Q, 45, 13, 2),  Track(Q, 225, 9, 2),   Track(Q, 225, 10, 3),  Track(Q, 135, 11, 2),
    Track(Q, 315, 11, 4), Track(Q, 315, 11, 2),  Track(Q, 225, 7, 2),   Track(Q, 315, 10, 3),
    Track(Q, 225, 8, 3),  Track(S, 315, 9, 2),   Track(S, 315, 11, 2),  Track(S, 45, 10, 3),
    Track(S, 315, 9, 4),  Track(S, 315, 11, 4),  Track(S, 315, 8, 3),   Track(S, 315, 7, 2),
};
constexpr YearPair kPairs[] = {{1840, 4, {F, S, 45, 4, 1}, {F, Q, 45, 8, 1}, "1"}};

// The second batch: kind, rotation, pieces.
struct Batch {
    bool quarter;
    int32_t rotation, count;
};
constexpr Batch kSecondBatch[] = {
    {Q, 45, 1}, {Q, 135, 1}, {Q, 315, 1}, {Q, 225, 2}, {S, 45, 5},
};

LevelSetup Setup() {
    LevelSetup s;
    s.level = 22;
    s.intro = "Father";
    s.placement = kPlacement;
    s.goal = {Goal::Kind::Trains, 50, 1915};
    s.allowances = std::array<int32_t, 6>{0, 0, 0, 0, 0, 0};
    s.cityBound = 4;
    return s;
}

}  // namespace

Level22::Level22() : GiveBackLevel(Setup(), 30, 60) {}

void Level22::GrowCities(startup& s) {
    // The pieces depend on the pair rule reporting true, so a check that returns false hands out
    // nothing; a batch entry such as {Q, 225, 2} gives two pieces of rotation 225.
    if (!GrowPairsByYear(s, kPairs, "Father", 1)) return;
    for (const Batch& b : kSecondBatch)
        GivePieces(b.quarter, b.rotation, b.count);
}

}  // namespace game
