/*
 * Answers placement and tree queries by looking up integer keys in three sets copied from the
 * terrain data at construction, so the data object is not consulted again.
 */
#include "track/c_additional_check_rails_build.h"

namespace game {

CAdditionalCheckRailsBuild::CAdditionalCheckRailsBuild(ITerrainRestrictionsData& rest_data)
    : settings_simple(rest_data.GetMassSimple()),
      settings_bridge(rest_data.GetMassBridge()),
      settings_refuse_tree(rest_data.GetMassTree()) {}

ListOfRails::TypeOfRails CAdditionalCheckRailsBuild::CanRailBuild(int32_t ceilx, int32_t ceilz,
                                                                  int32_t rotation,
                                                                  bool isQuarter) {
    // Keys stay distinct only while ceilz is 0 to 9: (1, 10) and (2, 0) would both add 20.
    const int32_t key = PlacementKey(ceilx, ceilz, rotation, isQuarter);
    if (settings_bridge.count(key)) return ListOfRails::TypeOfRails::bridge;
    if (settings_simple.count(key)) return ListOfRails::TypeOfRails::disabled;
    return ListOfRails::TypeOfRails::rail;
}

bool CAdditionalCheckRailsBuild::TreeNeedReplace(int32_t ceilx, int32_t ceilz) {
    return settings_refuse_tree.count(ceilz + ceilx * 10) > 0;
}

}  // namespace game
