#pragma once
// Level 26: a puzzle on a tangled old network. Two cities, no pieces in the buttons: what the
// player removes goes back to its button. No regular expresses; 80 trains to deliver before
// 1910. More than 5 deliveries quicken the departures (20 to 30 s); more than 15 bring a pair
// of cities.

#include "levels/level_rules.h"

namespace game {

class Level26 : public GiveBackLevel {
  public:
    Level26();

  protected:
    void GrowCities(startup& s) override;
};

}  // namespace game
