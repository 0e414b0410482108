#pragma once
// The level's veto on a piece that the ground allows. Install with
// ListOfRails::SetAdditionalCheckRailsBuildLevel; must be a component (an engine::Object).

#include <cstdint>

#include "track/list_of_rails.h"

namespace game {

class IAdditionalCheckRailsBuildLevel {
  public:
    virtual ~IAdditionalCheckRailsBuildLevel() = default;
    // type is what the ground allows there (rail or bridge); false refuses the piece.
    virtual bool CanRailBuild(int32_t ceilx, int32_t ceilz, int32_t rotation, bool isQuarter,
                              ListOfRails::TypeOfRails type) = 0;
};

}  // namespace game
