#pragma once
// Level 30, the hardest: the mountain pass (see MountainPassLevel); two cities, 55 trains to
// deliver before 1970. More than 3 deliveries bring a pair of cities and departures every 30 to
// 60 s; more than 15 bring a fifth city.

#include "levels/mountain_pass.h"

namespace game {

class Level30Hard : public MountainPassLevel {
  public:
    Level30Hard();
};

}  // namespace game
