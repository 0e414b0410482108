#pragma once
// Level 6: a forest level. Two cities; 35 trains to deliver before 1900. Two pairs of cities
// come by the year, the first after 1820 and the second after 1860. The forest's trees stand
// where ForestCoords puts them; the terrain asks for them before the script is attached.

#include <vector>

#include "engine/math/math.h"
#include "levels/level_rules.h"

namespace game {

class Level6 : public RuleLevel {
  public:
    Level6();
    static std::vector<engine::Matrix4> GetForestCoords();

  protected:
    void GrowCities(startup& s) override;
};

}  // namespace game
