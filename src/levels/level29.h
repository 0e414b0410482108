#pragma once
// Level 29: long trains (3 or 4 carriages) over a river the player bridges at will; 60 trains
// to deliver before 1935. More than 5 deliveries quicken the departures (20 to 40 s), more than
// 10 bring a pair of cities and more than 15 a sixth city.

#include "levels/level_rules.h"

namespace game {

class Level29 : public RuleLevel, public CarriageCount, public BuildAnywhere {
  public:
    Level29();

  protected:
    void GrowCities(startup& s) override;
};

}  // namespace game
