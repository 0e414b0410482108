/*
 * Builds the whole level from one table and a goal, with no rule for growth; the tree transforms
 * come from a shared forest table.
 */
#include "levels/level8.h"

#include "levels/forest_tables.h"

namespace game {

namespace {

using namespace catalogue;

// The eight straights form four pairs on diagonal neighbours, such as (10, 7) and (11, 6).
constexpr Piece kPlacement[] = {
    City(F, S, 315, 12, 1), City(T, S, 315, 1, 8), City(T, S, 45, 13, 8), City(F, S, 45, 2, 1),
    Track(S, 315, 10, 7),   Track(S, 315, 11, 6),  Track(S, 315, 2, 3),   Track(S, 315, 3, 2),
    Track(S, 45, 12, 3),    Track(S, 45, 11, 2),   Track(S, 45, 4, 7),    Track(S, 45, 3, 6),
};

LevelSetup Setup() {
    LevelSetup s;
    s.level = 8;
    s.intro = "Henry";
    s.placement = kPlacement;
    s.goal = {Goal::Kind::Counter, 50, 1880};
    return s;
}

}  // namespace

Level8::Level8() : CampaignLevel(Setup(), 30, 60), CountedCarriages({1, 1, 1, 5}) {}

std::vector<engine::Matrix4> Level8::GetForestCoords() {
    return forest::LakeTrees();
}

}  // namespace game
