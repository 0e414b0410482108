#pragma once
// The nine terrains' build restrictions (ITerrainRestrictionsData): the seven named terrains
// and the woods of levels 6 and 24, which lie on the default ground. Each call builds a new set
// from the terrain's fixed tables (track/terrain_restriction_tables.h).

#include <memory>
#include <string>

#include "track/i_terrain_restrictions_data.h"
#include "track/terrain_restriction_tables.h"

namespace game {

class FixedTerrainRestrictions : public ITerrainRestrictionsData {
  public:
    explicit FixedTerrainRestrictions(const terrain_tables::TerrainTables& tables)
        : tables_(tables) {}
    std::set<int32_t> GetMassSimple() override;
    std::set<int32_t> GetMassBridge() override;
    std::set<int32_t> GetMassTree() override;

  private:
    const terrain_tables::TerrainTables& tables_;
};

template <const terrain_tables::TerrainTables& kTables>
class TableRestrictions : public FixedTerrainRestrictions {
  public:
    TableRestrictions() : FixedTerrainRestrictions(kTables) {}
};

using TerrainLevelRiver1Restrictions = TableRestrictions<terrain_tables::kLevelRiver1>;
using TerrainLevelRiver2Restrictions = TableRestrictions<terrain_tables::kLevelRiver2>;
using TerrainLevelRiver3Restrictions = TableRestrictions<terrain_tables::kLevelRiver32rivers>;
using TerrainRiverWideRestrictions = TableRestrictions<terrain_tables::kLevelRiverWide1>;
using TerrainRiverWideRestrictions2 = TableRestrictions<terrain_tables::kLevelRiverWide2>;
using TerrainLevelMount1Restrictions = TableRestrictions<terrain_tables::kLevelMount1>;
using TerrainLake1 = TableRestrictions<terrain_tables::kLevelCenterLake1>;
// Levels 6 and 24: their woods on the default ground.
using TerrainForestRestrictions = TableRestrictions<terrain_tables::kLevel6>;
using TerrainForestRestrictions24 = TableRestrictions<terrain_tables::kLevel24>;

// A new instance of the restrictions of a named terrain ("level_river1" ...), or none.
std::unique_ptr<ITerrainRestrictionsData> MakeTerrainRestrictions(const std::string& terrain_name);

}  // namespace game
