#pragma once
// Level 24: a forest level. Two cities; long trains (3 to 5 carriages) of tank wagons (carriage
// model 6, three carriages in four); 90 tank wagons to deliver before 1895. Three more cities
// come by the year. The forest is level 6's, partly moved two cells west.

#include <vector>

#include "engine/math/math.h"
#include "levels/level_rules.h"

namespace game {

class Level24 : public CampaignLevel, public CountedCarriages, public CarriageCount {
  public:
    Level24();
    static std::vector<engine::Matrix4> GetForestCoords();

  protected:
    void GrowCities(startup& s) override;
};

}  // namespace game
