#pragma once
// Level 11: a river the player bridges at will; long trains (3 or 4 carriages); 40 trains to
// deliver before 1920. Two more cities come by the year.

#include "levels/level_rules.h"

namespace game {

class Level11 : public CampaignLevel, public CarriageCount, public BuildAnywhere {
  public:
    Level11();

  protected:
    void GrowCities(startup& s) override;
};

}  // namespace game
