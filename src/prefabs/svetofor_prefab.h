#pragma once
// The traffic-light template "Svetofor": a lamp post about 5 high on its root object (tag
// "Svetofor", Svetofor component, box tap area around post and head). The head is the child
// "traffLite" with the lit lamps "traffLite/red" (inactive at first) and "traffLite/green"; the
// dark lamp glasses behind them are always shown.

#include <cstddef>

namespace game {

inline constexpr const char* kSvetoforPrefab = "Svetofor";
// Triangles of one traffic light, post and lamps.
inline constexpr size_t kSvetoforBudget = 400;

// Registers the template and its materials.
void RegisterSvetoforPrefab();

}  // namespace game
