#pragma once
// Level 10: a mountain level with two tunnels; 40 grain and cattle wagons (carriage models 9
// and 10, two carriages in three) to deliver before 1915. Three more cities come by the year.

#include "levels/level_rules.h"

namespace game {

class Level10 : public CampaignLevel, public CountedCarriages {
  public:
    Level10();

  protected:
    void GrowCities(startup& s) override;
};

}  // namespace game
