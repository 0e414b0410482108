#pragma once
// Level 20: curves only (no straight pieces at all); four cities, 50 trains to deliver before
// 1910. Red and Yellow send their trains to each other; the other cities to a city other than
// Red and Yellow. A pair of cities comes after 1840.

#include "level/i_train_color_setupper.h"
#include "levels/level_rules.h"

namespace game {

class Level20 : public RuleLevel, public ITrainColorSetupper {
  public:
    Level20();
    ColorOfTrain GetColorOfDestination(ColorOfTrain colorOfCity) override;

  protected:
    void GrowCities(startup& s) override;
};

}  // namespace game
