#pragma once
// Level 12: four cities and four fixed curved bridges over a wide river; 40 trains to deliver
// before 1920. The cities stay as they are.

#include "levels/campaign_level.h"

namespace game {

class Level12 : public CampaignLevel {
  public:
    Level12();
};

}  // namespace game
