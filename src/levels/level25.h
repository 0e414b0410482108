#pragma once
// Level 25: the mountain pass (see MountainPassLevel); two cities, 60 trains to deliver before
// 1955. More than 3 deliveries bring a pair of cities and departures every 25 to 55 s; more than
// 15 bring a fifth city.

#include "levels/mountain_pass.h"

namespace game {

class Level25 : public MountainPassLevel {
  public:
    Level25();
};

}  // namespace game
