/*
 * Supplies the fixed scenery of a mountain pass and its timing. WithPass puts the tables into a
 * level's setup, OnEveryStart adjusts the curves and the departure range, and GrowCities applies
 * the rules given to the constructor.
 */
#include "levels/mountain_pass.h"

#include "level/list_of_cities.h"
#include "track/list_of_rails.h"
#include "track/rail.h"

namespace game {

using namespace catalogue;

const Piece MountainPassLevel::kPlacement[4] = {Track(Q, 45, 11, 4), Track(Q, 225, 9, 2),
                                                City(T, Q, 45, 6, 7), City(F, Q, 225, 0, 1)};
// Repeats the first two entries of kPlacement; OnEveryStart finds the rails by these positions, so
// change both together.
const Piece MountainPassLevel::kCurves[2] = {Track(Q, 45, 11, 4), Track(Q, 225, 9, 2)};
const Tunnel MountainPassLevel::kTunnels[2] = {{135.89f, 41.44f, -30}, {134.91f, 43.17f, -30}};

// The rules span does not own its array, which must outlive the level.
MountainPassLevel::MountainPassLevel(const LevelSetup& setup, float min, float max,
                                     std::pair<float, float> manyCitiesTiming,
                                     std::span<const TrainsCities> rules)
    : RuleLevel(setup, min, max), manyCitiesTiming(manyCitiesTiming), rules(rules) {}

LevelSetup MountainPassLevel::WithPass(LevelSetup s) {
    s.placement = kPlacement;
    s.expresses = false;
    s.cityBound = 4;
    s.blocked = kCurves;
    s.tunnels = kTunnels;
    return s;
}

void MountainPassLevel::OnEveryStart(startup& /*s*/) {
    for (const Piece& p : kCurves)
        if (Rail* r = ListOfRails::GetInstance()->GetRail(p.at.x, p.at.z, p.at.rotation, true))
            r->RemoveSvetoforBeg();
    // Two cities keep the constructor's range; three or more take manyCitiesTiming.
    if (ListOfCities::maxExistingCity > 2) {
        minTime = manyCitiesTiming.first;
        maxTime = manyCitiesTiming.second;
    }
}

void MountainPassLevel::GrowCities(startup& s) {
    GrowByTrains(s, rules, "Father", 1.5f);
}

}  // namespace game
