#pragma once
// Any texture, writable ones included, filling its rectangle; uvRect picks the part shown (in
// texture coordinates, v = 0 at the bottom row). Changes to the texture's pixels show once the
// texture's Apply() publishes them.

#include <memory>

#include "engine/render/texture2d.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

class RawImage : public Graphic {
  public:
    std::shared_ptr<Texture2D> texture;  // null: a plain colour
    Rect uvRect{0, 0, 1, 1};

    // Sizes the rectangle to the shown part of the texture, one reference unit per pixel.
    void SetNativeSize();

    void PopulateMesh(UiMeshBuilder& mesh, const Rect& rect) override;
};

}  // namespace engine::ui
