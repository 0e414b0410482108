#pragma once
// The terrain's verdict on a piece placement (installed in the rail registry for the level).
//
// A placement is isQuarter * 1,000,000 + rotation * 1000 + ceilx * 10 + ceilz (1225092: the
// quarter with rotation 225 at cell (9, 2)); a tree cell is ceilx * 10 + ceilz. A placement in the
// bridge set is bridge-only (even when the forbidden set also holds it), one in the forbidden set
// is refused, any other is a normal piece.

#include <cstdint>
#include <set>

#include "engine/core/object.h"
#include "track/i_additional_check_rails_build_terrain.h"
#include "track/i_terrain_restrictions_data.h"

namespace game {

class CAdditionalCheckRailsBuild : public engine::Object, public IAdditionalCheckRailsBuildTerrain {
  public:
    std::set<int32_t> settings_simple;
    std::set<int32_t> settings_bridge;
    std::set<int32_t> settings_refuse_tree;

    // Takes the three sets of rest_data once.
    explicit CAdditionalCheckRailsBuild(ITerrainRestrictionsData& rest_data);

    ListOfRails::TypeOfRails CanRailBuild(int32_t ceilx, int32_t ceilz, int32_t rotation,
                                          bool isQuarter) override;
    bool TreeNeedReplace(int32_t ceilx, int32_t ceilz) override;

    static int32_t PlacementKey(int32_t ceilx, int32_t ceilz, int32_t rotation, bool isQuarter) {
        return ceilz + ceilx * 10 + rotation * 1000 + (isQuarter ? 1'000'000 : 0);
    }
};

}  // namespace game
