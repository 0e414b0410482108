#pragma once
// Level 9: a river crossed by two old fixed bridges; 30 trains to deliver before 1890. Three
// more cities come by the year.

#include "levels/campaign_level.h"

namespace game {

class Level9 : public CampaignLevel {
  public:
    Level9();

  protected:
    void OnEveryStart(startup& s) override;
    void GrowCities(startup& s) override;
};

}  // namespace game
