#pragma once
// The widget half of the gallery: one screen-space canvas showing every UI widget the engine
// has, in English and Russian, with rich text. It keeps to two side panels (x 10..340 and
// 940..1270 on the 1280 x 720 reference screen) so the 3D gallery stays visible between them.

namespace engine {
class Scene;
}

namespace game {

void BuildGalleryUi(engine::Scene& scene);

}  // namespace game
