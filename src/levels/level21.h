#pragma once
// Level 21: a line that grows by stages (the stage is the runtime's stageNextTrain). Every
// train must reach Yellow and carries the stage's goods (carriage models 8, 7, 6, then 2);
// pieces are counted and given back when removed. Stage 0 sends trains from Red; the first
// delivery adds Green (stage 1), a delivery of model 7 adds Blue (stage 2), a delivery of
// model 6 opens stage 3, where Blue and Red send trains whenever the field is empty, and three
// deliveries of model 2 win the level (stage 6). Fifty deliveries before 2020 also win it.

#include "level/i_carriage_getter.h"
#include "level/i_train_color_setupper.h"
#include "level/i_train_type_getter.h"
#include "levels/level_rules.h"

namespace game {

class Level21 : public GiveBackLevel,
                public TrainEvents,
                public ITrainColorSetupper,
                public ITrainTypeGetter,
                public ICarriageGetter {
  public:
    Level21();
    void Update() override;
    void OnTrainArchieved(ColorOfTrain clr, const std::vector<int32_t>* listOfTypeCarriages,
                          ColorOfTrain clr_station) override;
    void OnTrainCrashed() override;
    ColorOfTrain GetColorOfDestination(ColorOfTrain colorOfCity) override;
    int32_t getTrainType() override;
    int32_t getNumCarriage() override;

    static constexpr int32_t kWinningStage = 6;

  protected:
    void OnFresh(startup& s) override;
    void OnEveryStart(startup& s) override;

  private:
    // Adds the next city of the line (unless its piece already lies there) and sends its first
    // train.
    void OpenCity(startup& s, const CitySpot& city, ColorOfTrain colour);
};

}  // namespace game
