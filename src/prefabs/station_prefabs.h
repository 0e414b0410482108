#pragma once
// Object templates of the cities: the station buildings "House0" to "House2", and the six city
// colour materials.
//
// A building's root (tag "StationBuild") sits on the ground at the station's place, unrotated, and
// carries the Station component with every reference set. Its badges face the level camera (which
// looks along +X, pitched down about 20 degrees) and lie in their objects' XY planes:
//   "Body/Color"          the part painted in the city's colour (Station::coloringRenderer)
//   "Roof/Symbol1".."6"   the colour symbols, white, one shown (Station::ShowColorSymbol)
//   "Bisy"                the waiting badge (hidden at first); its children are shifted as one
//   "Bisy/Count"          TextMesh "x1", "x2", ... (Station::textCount)
//   "Time"                the countdown badge (hidden at first)
//   "Time/Dial"           DialMask face (Station::timeMask)
//   "Time/DarkParovoz", "Time/LightParovoz"  the pulsing locomotive icons, unit-sized meshes
//   "MinusMoney"          TextMesh of the fine, hidden at first (Station::textMinusMoney)
//
// City colour materials: "Materials/RedWall", "Materials/YellowWall", "Materials/GreenWall",
// "Materials/BlueWall", "Materials/BrownWall", "Materials/GrayWall", each also reachable as
// "Materials/<n>Wall" for colour number n (the same shared material).

#include <cstddef>
#include <string>

#include "track/color_of_train.h"

namespace game {

inline constexpr int kStationHouseCount = 3;
// Triangles of a whole station building, badges included: six of them stand on a field.
inline constexpr size_t kStationHouseBudget = 250;

// Registers the three building templates and the colour materials; calling it again
// registers them afresh.
void RegisterStationPrefabs();

// "House0".."House2".
std::string StationHousePrefabName(int index);
// "Materials/RedWall" ... "Materials/GrayWall" for the six city colours; empty otherwise.
std::string CityWallMaterialPath(ColorOfTrain c);

}  // namespace game
