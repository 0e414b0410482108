#pragma once
// The meshes of the train templates, low-poly and flat-shaded, built once and shared.
//
// Vehicles face +X with their reference point at the origin; the track places that point at
// ride height, so the wheels stand on the rail tops at local Y kRailTopY. Each vehicle has two
// meshes: `body` in its own vertex colours, and `paint`, white, drawn with the train's colour
// material. Lengths: locomotives about 8 (front end at about +4), carriages about 7.

#include <array>
#include <cstddef>
#include <memory>

#include "engine/math/math.h"
#include "engine/render/mesh.h"

namespace game::train_models {

// Rail top relative to a vehicle's reference point (rails at world 1.39, vehicles at 2.74).
inline constexpr float kRailTopY = -1.35f;

// Triangle budgets, for the whole drawn vehicle (body, paint and roof plate): the busy level
// shows some twenty trains of five carriages at once, so a carriage is the costliest thing on
// the field. Wheels are plain discs under bogies and eight-sided where they show; detail a
// few pixels across is left out.
inline constexpr size_t kLocomotiveBudget = 1500;
inline constexpr size_t kCarriageBudget = 1200;
inline constexpr size_t kCrashSiteBudget = 450;

struct VehicleMesh {
    std::shared_ptr<engine::Mesh> body;
    std::shared_ptr<engine::Mesh> paint;
    // Where the locomotive's parts go, in its own frame.
    engine::Vector3 smokeAt{0};  // the top of the chimney or exhaust
    engine::Vector3 plateAt{0};  // centre of the roof symbol plate
    engine::Vector3 sirenAt{0};  // the express's siren
};

// Types 0..5 of the year table.
const VehicleMesh& Locomotive(int type);
const VehicleMesh& RepairLocomotive();
// Indices 0..13.
const VehicleMesh& Carriage(int index);

// The roof plate (white, in the plate's XY plane, facing -Z) and its symbols (white, just in
// front of it): 1..6 the city colours, 0 the express's rainbow ring (in its own colours), -1 the
// repair wrench.
std::shared_ptr<engine::Mesh> SymbolPlate();
std::shared_ptr<engine::Mesh> Symbol(int which);

// The siren's mast and housing, and one lamp (unit white dome).
std::shared_ptr<engine::Mesh> SirenBody();
std::shared_ptr<engine::Mesh> SirenLamp();
// The speed-up sign: a round badge with a double chevron, in its XY plane facing -Z.
std::shared_ptr<engine::Mesh> SpeedUpSign();
// The wreck heap of a crash site, upright (Y up), about 6 across.
std::shared_ptr<engine::Mesh> CrashHeap();

}  // namespace game::train_models
