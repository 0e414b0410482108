#pragma once
// What the ground allows. Install with ListOfRails::SetAdditionalCheckRailsBuild; must be a
// component (an engine::Object).

#include <cstdint>

#include "track/list_of_rails.h"

namespace game {

class IAdditionalCheckRailsBuildTerrain {
  public:
    virtual ~IAdditionalCheckRailsBuildTerrain() = default;
    // disabled, rail, or bridge (over water).
    virtual ListOfRails::TypeOfRails CanRailBuild(int32_t ceilx, int32_t ceilz, int32_t rotation,
                                                  bool isQuarter) = 0;
    // Whether a tree may not stand at that cell.
    virtual bool TreeNeedReplace(int32_t ceilx, int32_t ceilz) = 0;
};

}  // namespace game
