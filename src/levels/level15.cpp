/*
 * Sets up four cities and two locked curved bridges, and strips the bridges' end lights on each
 * start, since a restored level goes through OnEveryStart too.
 */
#include "levels/level15.h"

#include "track/list_of_rails.h"
#include "track/rail.h"

namespace game {

namespace {

using namespace catalogue;

constexpr Piece kBridges[] = {Bridge(Q, 135, 6, 3), Bridge(Q, 315, 8, 5)};
constexpr Piece kPlacement[] = {
    City(F, Q, 45, 2, 1),  City(F, S, 45, 12, 1), City(T, Q, 225, 10, 7),
    City(T, S, 315, 1, 8), kBridges[0],           kBridges[1],
};

LevelSetup Setup() {
    LevelSetup s;
    s.level = 15;
    s.intro = "Father";
    s.placement = kPlacement;
    s.goal = {Goal::Kind::Trains, 40, 1900};
    s.blocked = kBridges;
    return s;
}

}  // namespace

Level15::Level15() : CampaignLevel(Setup(), 30, 60) {}

// Runs after the common refresh has remade the locked pieces, so the bridges can be looked up; a
// place where GetRail finds no rail is skipped.
void Level15::OnEveryStart(startup& /*s*/) {
    for (const Piece& p : kBridges)
        if (Rail* r = ListOfRails::GetInstance()->GetRail(p.at.x, p.at.z, p.at.rotation, true))
            r->RemoveSvetoforEnd();
}

}  // namespace game
