#pragma once
// The gallery: one scene with every kind of thing the engine draws, for looking at and for the
// visual tests (which find its objects at known places on a 1280 x 720 screen).

namespace engine {
class Scene;
}

namespace game {

void BuildGalleryScene(engine::Scene& scene);

}  // namespace game
