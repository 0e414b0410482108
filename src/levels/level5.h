#pragma once
// Level 5: four cities on both banks of a river with two fixed bridges; 35 grain and cattle
// wagons (carriage models 9 and 10, which every train carries) to deliver before 1870. The
// cities stay as they are.

#include "levels/level_rules.h"

namespace game {

class Level5 : public CampaignLevel, public CountedCarriages {
  public:
    Level5();
};

}  // namespace game
