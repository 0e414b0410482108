#pragma once
// Level 14: trains come in waves. Four cities by a wide river; short trains (none or one
// carriage); 50 trains to deliver before 1940. Each wave is three trains from random cities,
// 10 s apart; the first wave leaves 20 s into the level, the next ones after 80 to 100 s. No
// train is added when the field runs empty, and curves cannot be laid on bridge places.
//
// The wave lives in the runtime's saved fields: stageNextTrain is 0 between waves (then
// whenNextTrain is the next wave's time) and 1 during a wave (then whenNextTrain counts the
// departures still to come); fastNextTrain, the time of the next one, is not saved.

#include "levels/level_rules.h"

namespace game {

class Level14 : public CampaignLevel, public CarriageCount, public IAdditionalCheckRailsBuildLevel {
  public:
    float fastNextTrain = 0;

    Level14();
    void Update() override;
    bool CanRailBuild(int32_t ceilx, int32_t ceilz, int32_t rotation, bool isQuarter,
                      ListOfRails::TypeOfRails type) override;

  protected:
    void OnFresh(startup& s) override;
    void OnEveryStart(startup& s) override;
};

}  // namespace game
