#pragma once
// Level 3: two cities, Red at the upper left and Yellow at the lower right, joined by fixed track
// except for the pieces the player must lay; 7 trains to deliver before 2020. New cities arrive
// as the years pass: the third after 1840, the fourth after 1880, the fifth after 1920 and the
// sixth after 1960. The removal tool is not offered.

#include "levels/level_script.h"

namespace game {

class Level3 : public LevelScript {
  public:
    Level3() : LevelScript(30, 80) {}
    void AppendCity() override;

  protected:
    void OnLevelStart(startup& s) override;
};

}  // namespace game
