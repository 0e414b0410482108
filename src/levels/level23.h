#pragma once
// Level 23: four deliveries per stage round a lake (the stage is the runtime's stageNextTrain).
// Every train leaves Red. Stage 0: four trains to Yellow; stage 1: four expresses delivered at
// Yellow; stage 2 (Green joins): four trains to Green; stage 3: four expresses delivered at
// Green, and the last of them wins. The goal text follows the stage.

#include "level/i_train_color_setupper.h"
#include "level/i_train_type_getter.h"
#include "levels/level_rules.h"

namespace game {

class Level23 : public CampaignLevel,
                public TrainEvents,
                public RailEvents,
                public ITrainColorSetupper,
                public ITrainTypeGetter {
  public:
    Level23();
    void Update() override;
    void OnTrainArchieved(ColorOfTrain clr, const std::vector<int32_t>* listOfTypeCarriages,
                          ColorOfTrain clr_station) override;
    void OnRailFinishBuild(int32_t ceilx, int32_t ceilz, int32_t rotation, bool isQuarter) override;
    ColorOfTrain GetColorOfDestination(ColorOfTrain colorOfCity) override;
    int32_t getTrainType() override;

    // The goal text's variant for a stage: the stage for 1 to 3, else 0.
    static int32_t GoalNumFor(int32_t stage);

  protected:
    void OnFresh(startup& s) override;
    void OnEveryStart(startup& s) override;
};

}  // namespace game
