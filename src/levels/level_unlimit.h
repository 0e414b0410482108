#pragma once
// The endless level (31 and beyond, and any level number without a script of its own): two
// cities at random free places, one more every 25 years up to six, trains every 30-60 s (20-40
// once there are more than 2 cities); the goal is to reach 2020, lost at money 0 or in 2025.

#include "levels/level_script.h"

namespace game {

class LevelUnlimit : public LevelScript {
  public:
    LevelUnlimit() : LevelScript(30, 60) {}
    void AppendCity() override;

  protected:
    void OnLevelStart(startup& s) override;

  private:
    void FasterWhenManyCities();
};

}  // namespace game
