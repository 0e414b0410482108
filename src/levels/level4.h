#pragma once
// Level 4: a mountain level. Three cities and two tunnels; 25 coaches and goods wagons (carriage
// models 1 to 5, which most trains carry) to deliver before 1890. Departures come faster once
// more than two trains were delivered. Two more cities come by the year.

#include "levels/level_rules.h"

namespace game {

class Level4 : public CampaignLevel, public CountedCarriages {
  public:
    Level4();

  protected:
    float NextDepartureDelay() override;
    void GrowCities(startup& s) override;
};

}  // namespace game
