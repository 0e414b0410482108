#pragma once
// Object templates of the trains: six locomotives (the year table's types 0 to 5, from an early
// steam engine to a modern diesel-electric), the repair locomotive, fourteen carriages, the crash
// site, the explosion, the express's siren and the speed-up sign.
//
// Vehicles are built facing +X with their reference point (the point the track places) at the
// origin, riding at the track's height: wheels on the rail tops at local Y -1.35. Each root
// carries the tag "Carriage", a trigger box and its script with the template values; the
// painted part is a MeshRenderer of its own (LocomotiveScript::colorPartOfLoco,
// CarriageScript::colorPartOfCarriage). Locomotive children the game looks up:
//   "Particle System"   the smoke (SmokeFromLoco on a ParticleSystem); on every locomotive
//   "SymbolPlate"       the roof plate in the train's colour, kept facing the level camera, with
//                       the white symbols "Symbol1".."Symbol6", "SymbolMulticolor",
//                       "SymbolRepair" (one shown)
//   "SirenaPlace"       where the express's siren goes
// The crash site ("CrashSite", tag "Crash", CrashInfo) and the explosion ("CrashExplosion",
// Explosion) are placed with the rotation (-90, 0, 0); their models are built so that they stand
// upright with it.

#include <string>

namespace game {

inline constexpr int kLocomotiveTypeCount = 6;
inline constexpr int kCarriageTypeCount = 14;
inline constexpr int kRepairPrefabNum = 50;

inline constexpr const char* kLocomotiveRepairPrefab = "LocomotiveRepair";
inline constexpr const char* kCrashSitePrefab = "CrashSite";
inline constexpr const char* kCrashExplosionPrefab = "CrashExplosion";
inline constexpr const char* kSirenaPrefab = "SirenaPrefab";
inline constexpr const char* kSpeedUpButtonPrefab = "SpeedUpButtonPrefab";

// Registers every train template (and the materials they share); calling it again registers
// them afresh.
void RegisterTrainPrefabs();

// "Locomotive0".."Locomotive5" and "Carriage0".."Carriage13".
std::string LocomotivePrefabName(int type);
std::string CarriagePrefabName(int index);

}  // namespace game
