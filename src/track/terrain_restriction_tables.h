#pragma once
// The build restrictions of every terrain, made together with the terrains' data files from one
// description (tools/terrain/terrains.txt) by tools/terrain/make_terrains.py: edit those, not
// this. Keys as in CAdditionalCheckRailsBuild.

#include <cstdint>
#include <vector>

namespace game::terrain_tables {

struct TerrainTables {
    std::vector<int32_t> simple;  // placements where no piece may be built
    std::vector<int32_t> bridge;  // placements where only a bridge may be built
    std::vector<int32_t> tree;    // tree cells kept free of trees
};

extern const TerrainTables kLevelRiver1;         // "level_river1"
extern const TerrainTables kLevelRiver2;         // "level_river2"
extern const TerrainTables kLevelRiver32rivers;  // "level_river3_2rivers"
extern const TerrainTables kLevelRiverWide1;     // "level_river_wide1"
extern const TerrainTables kLevelRiverWide2;     // "level_river_wide2"
extern const TerrainTables kLevelMount1;         // "level_mount1"
extern const TerrainTables kLevelCenterLake1;    // "level_center_lake1"
extern const TerrainTables kLevel6;              // "level6"
extern const TerrainTables kLevel24;             // "level24"

}  // namespace game::terrain_tables
