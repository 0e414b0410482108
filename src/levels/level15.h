#pragma once
// Level 15: four cities and two fixed curved bridges without end lights; 40 trains to deliver
// before 1900. The cities stay as they are.

#include "levels/campaign_level.h"

namespace game {

class Level15 : public CampaignLevel {
  public:
    Level15();

  protected:
    void OnEveryStart(startup& s) override;
};

}  // namespace game
