#pragma once
// Levels 25 and 30: a mountain pass. Two cities; two fixed curves lead into two tunnels; the curves
// have no beginning lights and cannot be removed. No regular expresses. Departures quicken when
// more than two cities stand at the start; cities come with the trains delivered, told by the level
// dialogs "1" and "2", and the first pair quickens the departures again.

#include <span>

#include "levels/level_rules.h"

namespace game {

class MountainPassLevel : public RuleLevel {
  public:
    // The timing a start with more than two cities takes, and the city rules.
    MountainPassLevel(const LevelSetup& setup, float min, float max,
                      std::pair<float, float> manyCitiesTiming,
                      std::span<const TrainsCities> rules);

    static const Piece kPlacement[4];  // the curves, then the two cities
    static const Piece kCurves[2];
    static const Tunnel kTunnels[2];
    // The pass's placement and fixed features, into a level's setup.
    static LevelSetup WithPass(LevelSetup s);

  protected:
    void OnEveryStart(startup& s) override;
    void GrowCities(startup& s) override;

  private:
    std::pair<float, float> manyCitiesTiming;
    std::span<const TrainsCities> rules;
};

}  // namespace game
