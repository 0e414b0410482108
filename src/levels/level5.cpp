/*
 * Gives a campaign level its map and goal through the constructor and overrides nothing.
 */
#include "levels/level5.h"

namespace game {

namespace {

using namespace catalogue;

constexpr Piece kPlacement[] = {
    City(T, S, 315, 11, 8), City(F, S, 315, 10, 1), City(T, Q, 45, 6, 7),
    City(F, Q, 45, 8, 1),   Bridge(S, 45, 11, 4),   Bridge(S, 315, 6, 5),
};
// Repeats the two bridges that end kPlacement, so a bridge that moves must move in both tables.
constexpr Piece kBlocked[] = {Bridge(S, 45, 11, 4), Bridge(S, 315, 6, 5)};

LevelSetup Setup() {
    LevelSetup s;
    s.level = 5;
    s.intro = "Henry";
    s.placement = kPlacement;
    s.goal = {Goal::Kind::Counter, 35, 1870};
    s.blocked = kBlocked;
    return s;
}

}  // namespace

Level5::Level5() : CampaignLevel(Setup(), 30, 60), CountedCarriages({1, 1, 9, 10}) {}

}  // namespace game
