#pragma once
// Object templates of the rail pieces, and the track's materials.
//
// A piece's root object sits at its reference cell with yaw = rotation, tagged "Rail", and
// carries the Rail component (railType 1 and bBridge false on rail templates, 2 and true on
// bridge templates). In the root's local frame a quarter piece is the arc of radius 20 around
// the origin from (0, 0, -20) (beg) to (-20, 0, 0) (end); a straight piece runs from the origin
// (beg) to (0, 0, -20) (end). The running rails are 3 apart with their tops at local Y 1.3
// (world Y about 1.39 for a piece laid at 0.0889); trains ride at 2.74 (see Rail::GetMovement).
//
// Children the game looks up:
//   "loftBeg", "loftEnd"  switch arrows (tag "Switch"): MeshRenderer (hidden at first), sphere
//                         tap area (disabled at first), SwitchBeg / SwitchEnd
//   "breakBeg", "breakEnd" buffer stops, shown while that side has no link
//   "RailCatcher"         removal tap target (tag "RailCatcher"), inactive at first
//   "body"                the piece's model; Rail::rndrForSelecting, recoloured by the removal tool
// Quarter pieces also get Rail::prefabSvetofor (the template "Svetofor").

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/core/scene.h"
#include "track/list_of_rails.h"

namespace engine {
class Mesh;
}

namespace game {

class Rail;

// Triangles of one piece with its switch parts, straight or quarter: a busy level lays 150.
// Curves are swept in 10 steps (half a pixel from the arc at 1920 x 1080) and faces nobody
// sees (undersides, the rails' feet) are left out. Bridges, few on any level, take twice that.
inline constexpr size_t kRailPieceBudget = 700;
inline constexpr size_t kBridgePieceBudget = 1400;

inline constexpr const char* kRailQuarterPrefab = "RailQuarter";
inline constexpr const char* kRailStraightPrefab = "RailStraight";
inline constexpr const char* kRailQuarterBridgePrefab = "RailQuarterBridge";
inline constexpr const char* kRailStraightBridgePrefab = "RailStraightBridge";

// Registers the four piece templates, the traffic-light template and the track's materials
// ("Materials/RailwayArrowMaterialLocked", "Materials/RailwayArrowMaterialUnlocked", the body
// looks "Materials/MainMaterialGround" and "Materials/MaterialMainLightMetal", their removal
// tints "Materials/MainMaterialGroundDestroyLocked" / "...Unlocked" and
// "Materials/MainMaterialBridgeLocked" / "...Unlocked", and the parts').
// Calling it again registers them afresh (after Resources::ClearCache, say).
void RegisterRailPrefabs();

// The template name for a kind of piece.
const char* RailPrefabName(bool isQuarter, bool isBridge);

// The model of a kind of piece (in the root's local frame above), shared by every piece of that
// kind; the drag ghosts and the dropped projects show it too.
std::shared_ptr<engine::Mesh> RailBodyMesh(bool isQuarter, bool isBridge);

// Creates a piece from its template at cell (ceilx, ceilz), height y, yaw rotation, under parent,
// and records its cell (Rail::SetPosition). It is not registered or linked: that is
// ListOfRails::AppendRail, with the neighbours asked before the piece was created.
Rail* InstantiateRail(engine::Scene& scene, int32_t ceilx, int32_t ceilz, int32_t rotation,
                      bool isQuarter, ListOfRails::TypeOfRails type, float y = 0.08890057f,
                      engine::Transform* parent = nullptr);

// Lays a piece the way the level controller does: asks the registry for its neighbours, creates
// it (InstantiateRail), registers and links it, and reports it built (Rail::Optimize). The cell
// must be free of a piece of that kind; null when the registry refuses it.
Rail* PlaceRail(engine::Scene& scene, int32_t ceilx, int32_t ceilz, int32_t rotation,
                bool isQuarter, ListOfRails::TypeOfRails type = ListOfRails::TypeOfRails::rail,
                engine::Transform* parent = nullptr);

}  // namespace game
