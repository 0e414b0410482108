#pragma once
// Level 27: a scripted puzzle without timed departures. Two cities and two fixed curves; every
// train has two carriages and a model-0 locomotive and goes to Yellow (to Green in the last
// stage). Each delivery moves the story on (the stage is the runtime's stageNextTrain), hands
// out pieces and sends the next trains; the fourth delivery wins, and any crash loses the level.

#include "level/i_carriage_getter.h"
#include "level/i_train_color_setupper.h"
#include "level/i_train_setupper.h"
#include "level/i_train_type_getter.h"
#include "levels/level_rules.h"

namespace game {

class Level27 : public GiveBackLevel,
                public TrainEvents,
                public ITrainColorSetupper,
                public ITrainTypeGetter,
                public ICarriageGetter,
                public ITrainSetupper {
  public:
    int32_t tmp1 = 0;  // model-0 carriages handed out in stage 1

    Level27();
    void Update() override {}
    void OnTrainArchieved(ColorOfTrain clr, const std::vector<int32_t>* listOfTypeCarriages,
                          ColorOfTrain clr_station) override;
    void OnTrainCrashed() override;
    ColorOfTrain GetColorOfDestination(ColorOfTrain colorOfCity) override;
    int32_t getTrainType() override { return 0; }
    int32_t getNumCarriage() override;
    int32_t GetCountOfCarriages() override { return 2; }

    // The goal text's variant for a stage: 1 in stages 1 and 2, 2 in stage 3, else 0.
    static int32_t GoalNumFor(int32_t stage);

  protected:
    void OnFresh(startup& s) override;
    void OnEveryStart(startup& s) override;
};

}  // namespace game
