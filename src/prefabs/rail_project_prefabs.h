#pragma once
// Object templates of track building: the dropped projects (a translucent, blue-tinted piece with
// a round red cancel button) and the two drag ghosts.
//
// A project's root sits at its reference cell with yaw = rotation and carries RailProject (iType
// 1 and iPrice 2 / 1 on the quarter / straight templates, iType 2 and iPrice 15 / 10 on the
// bridge ones). Children: "body" (the model) and "cancelButton" (cancelRailButton and a sphere
// collider, so a tap on it cancels the project).

#include "engine/core/scene.h"

namespace game {

class Drag2;

inline constexpr const char* kRailProjectQuarterPrefab = "RailProjectQuarter";
inline constexpr const char* kRailProjectStraightPrefab = "RailProjectStraight";
inline constexpr const char* kRailProjectQuarterBridgePrefab = "RailProjectQuarterBridge";
inline constexpr const char* kRailProjectStraightBridgePrefab = "RailProjectStraightBridge";

// Registers the four project templates.
void RegisterRailProjectPrefabs();
const char* RailProjectPrefabName(bool isQuarter, bool isBridge);

// A drag ghost ("quarter rail" or "straight rail") with its looks "rail" and "bridge" and its
// price label "price", idle off the field, its project templates set from the registry
// (RegisterRailProjectPrefabs first). The scene builder sets its manager and hint panels.
Drag2* BuildDragGhost(engine::Scene& scene, bool isQuarter);

}  // namespace game
