#pragma once
// Level 22: a puzzle on a given network. Three cities and a tangle of fixed track, no pieces in
// the buttons: what the player removes goes back to its button and can be laid again. After
// 1840 a pair of cities comes with a second batch of pieces. 50 trains to deliver before 1915.

#include "levels/level_rules.h"

namespace game {

class Level22 : public GiveBackLevel {
  public:
    Level22();

  protected:
    void GrowCities(startup& s) override;
};

}  // namespace game
