#pragma once
// The hangar's templates: the workshop room "HangarWorkshop", the four locomotives
// "questModels/Quest2" ... "Quest5" (prefabs/quest_models.h) and the short pieces of track they
// stand on, "questModels/Quest2Rails" ... "Quest5Rails". The locomotive stands at the origin on
// rails running along X; the hangar camera looks at it from the front left.

#include <cstddef>

#include "engine/math/math.h"

namespace game {

inline constexpr const char* kWorkshopPrefab = "HangarWorkshop";
// The junk under "Angar" before the first locomotive is rolled in.
inline constexpr const char* kTrashPrefab = "questImages/prefabTrash";
// Triangles of the room with its furniture, skylight and sunbeams.
inline constexpr size_t kWorkshopTriangleBudget = 9000;
inline const engine::Vector3 kHangarCameraPosition{7.5f, 6.0f, -16.5f};
inline const engine::Quaternion kHangarCameraRotation = engine::Euler(15, -25, 0);

void RegisterHangarPrefabs();

}  // namespace game
