#pragma once
// Level 18: a river junction of four fixed curved bridges; 50 trains to deliver before 1950,
// without regular expresses. A fifth city comes after 1840.

#include "levels/campaign_level.h"

namespace game {

class Level18 : public CampaignLevel {
  public:
    Level18();

  protected:
    void GrowCities(startup& s) override;
};

}  // namespace game
