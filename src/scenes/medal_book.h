#pragma once
// The medal book over the hangar ("Canvas/BookPlacement", opened by the book button) and its
// template "Hangar/MedalBook"; and the ceremony's medal "Medals/MedalPrefab". The medals are the
// pictures "Medals/Quest2" .. "Medals/Quest5".

#include "engine/core/scene.h"

namespace engine {
class Transform;
}

namespace game {

class BookManager;

void RegisterMedalPrefabs();
// Built closed.
BookManager* BuildMedalBook(engine::Scene& s, engine::Transform* canvas);

}  // namespace game
