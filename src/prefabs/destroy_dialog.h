#pragma once
// The removal tool's confirmation sign, built as world objects under a parent (the scene's
// "RailDestroyer"):
//   "DialogDestroy"             the sign's root, hidden at first; it stands on the piece's middle
//                               and is turned like the level camera so that it faces the player
//   "DialogDestroy/Plate"       a cream plate behind the two buttons, with a tip pointing down
//   "DialogDestroy/OK"          a green disc with a white tick: confirm (tag "ButtonDestroy",
//                               sphere tap area); its disc and "OK/Tick" take a colour whose
//                               alpha dims them while the piece cannot be removed
//   "DialogDestroy/Cancel"      a sand disc with a dark cross: keep the piece (tag
//                               "ButtonDestroy", sphere tap area)
// The buttons stand kLift above the root and are 5.6 units across, about 55 pixels at 1280 x 720.

#include <cstddef>

#include "engine/core/scene.h"

namespace engine {
class GameObject;
class MeshRenderer;
}  // namespace engine

namespace game {

struct DestroyDialog {
    engine::GameObject* root = nullptr;
    engine::MeshRenderer* ok1 = nullptr;  // the OK disc
    engine::MeshRenderer* ok2 = nullptr;  // the tick on it
};

inline constexpr float kDestroyDialogLift = 9;
// Triangles of the whole sign (one per level, shown for one piece at a time).
inline constexpr size_t kDestroyDialogBudget = 500;

DestroyDialog BuildDestroyDialog(engine::Scene& s, engine::GameObject* parent);

}  // namespace game
