#pragma once
// Level 19: two rivers the player bridges at will; 50 trains to deliver before 1905, without
// regular expresses. A fifth city comes after 1850.

#include "levels/level_rules.h"

namespace game {

class Level19 : public CampaignLevel, public BuildAnywhere {
  public:
    Level19();

  protected:
    void GrowCities(startup& s) override;
};

}  // namespace game
