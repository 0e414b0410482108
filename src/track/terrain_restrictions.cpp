/*
 * Turns a terrain's fixed tables into sets and finds the right tables by name. The name leads to a
 * small factory function, so only the terrain asked for gets an object, which the caller owns.
 */
#include "track/terrain_restrictions.h"

#include <functional>
#include <map>

namespace game {

// The set sorts the placements and merges duplicates, so the tables may list them in any order.
std::set<int32_t> FixedTerrainRestrictions::GetMassSimple() {
    return {tables_.simple.begin(), tables_.simple.end()};
}
std::set<int32_t> FixedTerrainRestrictions::GetMassBridge() {
    return {tables_.bridge.begin(), tables_.bridge.end()};
}
std::set<int32_t> FixedTerrainRestrictions::GetMassTree() {
    return {tables_.tree.begin(), tables_.tree.end()};
}

namespace {

template <class T>
std::unique_ptr<ITerrainRestrictionsData> Make() {
    return std::make_unique<T>();
}

}  // namespace

std::unique_ptr<ITerrainRestrictionsData> MakeTerrainRestrictions(const std::string& terrain_name) {
    // Built on first use.
    static const std::map<std::string, std::unique_ptr<ITerrainRestrictionsData> (*)()> kByName = {
        {"level_river1", Make<TerrainLevelRiver1Restrictions>},
        {"level_mount1", Make<TerrainLevelMount1Restrictions>},
        {"level_river_wide1", Make<TerrainRiverWideRestrictions>},
        {"level_river_wide2", Make<TerrainRiverWideRestrictions2>},
        {"level_river2", Make<TerrainLevelRiver2Restrictions>},
        {"level_river3_2rivers", Make<TerrainLevelRiver3Restrictions>},
        {"level_center_lake1", Make<TerrainLake1>},
    };
    auto it = kByName.find(terrain_name);
    // The match is exact. "level6" and "level24" have tables but no entry above, so they give null
    // like an unknown name.
    return it == kByName.end() ? nullptr : it->second();
}

}  // namespace game
