#pragma once
// One terrain's build restrictions as fixed sets (see CAdditionalCheckRailsBuild for the keys).

#include <cstdint>
#include <set>

namespace game {

class ITerrainRestrictionsData {
  public:
    virtual ~ITerrainRestrictionsData() = default;
    // Each call builds a new set. Placements where no piece may be built:
    virtual std::set<int32_t> GetMassSimple() = 0;
    // placements where only a bridge may be built:
    virtual std::set<int32_t> GetMassBridge() = 0;
    // and tree cells where no tree may stand.
    virtual std::set<int32_t> GetMassTree() = 0;
};

}  // namespace game
