#pragma once
// Level 7: a wide river with two fixed curved bridges; 45 tank wagons (carriage model 6, three
// carriages in four) to deliver before 1895. A pair of cities comes after 1840.

#include "levels/level_rules.h"

namespace game {

class Level7 : public RuleLevel, public CountedCarriages {
  public:
    Level7();

  protected:
    void GrowCities(startup& s) override;
};

}  // namespace game
