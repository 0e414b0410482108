#pragma once
// Level 28: a wide river with four fixed bridges; trains of 2 or 3 carriages (3 or 4 for a
// skilled player); 60 trains to deliver before 1950. After 20 deliveries the departures come
// every 20 to 49 whole seconds; after 10, a pair of cities.

#include "levels/level_rules.h"

namespace game {

class Level28 : public RuleLevel, public ITrainSetupper {
  public:
    Level28();
    int32_t GetCountOfCarriages() override;

  protected:
    float NextDepartureDelay() override;
    void GrowCities(startup& s) override;
};

}  // namespace game
