#pragma once
// Level 17: heavy trains (3 to 5 carriages, mostly grain and cattle wagons, models 9 and 10)
// over a wide river; 55 such wagons to deliver before 1875. Only the curves 135 and 315 may be
// laid on bridge places. Two more cities come by the year.

#include "levels/level_rules.h"

namespace game {

class Level17 : public CampaignLevel,
                public CountedCarriages,
                public CarriageCount,
                public IAdditionalCheckRailsBuildLevel {
  public:
    Level17();
    bool CanRailBuild(int32_t ceilx, int32_t ceilz, int32_t rotation, bool isQuarter,
                      ListOfRails::TypeOfRails type) override;

  protected:
    void GrowCities(startup& s) override;
};

}  // namespace game
