#pragma once
// Level 8: four cities round a lake, with fixed straight track at the corners; 50 coaches and
// goods wagons (carriage models 1 to 5, which every train carries) to deliver before 1880. The
// cities stay as they are. The trees stand at the level's fixed places (also in level 23).

#include <vector>

#include "engine/math/math.h"
#include "levels/level_rules.h"

namespace game {

class Level8 : public CampaignLevel, public CountedCarriages {
  public:
    Level8();
    static std::vector<engine::Matrix4> GetForestCoords();
};

}  // namespace game
