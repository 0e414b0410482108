#pragma once
// Level 16: expresses. Four cities by a river the player bridges at will; from 1815 every train
// is a multicolour express, and 35 delivered expresses win before 1880. A fifth city comes after
// 1830.

#include "level/i_train_color_setupper.h"
#include "levels/level_rules.h"

namespace game {

class Level16 : public CampaignLevel,
                public TrainEvents,
                public ITrainColorSetupper,
                public BuildAnywhere {
  public:
    Level16();
    void OnTrainArchieved(ColorOfTrain clr, const std::vector<int32_t>* listOfTypeCarriages,
                          ColorOfTrain clr_station) override;
    ColorOfTrain GetColorOfDestination(ColorOfTrain colorOfCity) override;

  protected:
    void GrowCities(startup& s) override;
};

}  // namespace game
