#pragma once
// Level 13: a river with one fixed bridge; long trains (3 or 4 carriages) of log cars
// (carriage model 7, three carriages in four); 50 log cars to deliver before 1880. Three more
// cities come by the year, the last only after 1960 (reachable with the extra-years bonus).

#include "levels/level_rules.h"

namespace game {

class Level13 : public CampaignLevel, public CountedCarriages, public CarriageCount {
  public:
    Level13();

  protected:
    void GrowCities(startup& s) override;
};

}  // namespace game
