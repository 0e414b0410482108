#pragma once
// A sprite (or a plain colour) filling its rectangle.
//
//   Simple   the sprite stretched over the rectangle (or fitted inside it with preserveAspect);
//   Sliced   nine-sliced by the sprite's border: corners keep their size, edges and centre
//            stretch; borders shrink together when the rectangle is smaller than they are;
//   Filled   a part of the sprite shown by fillAmount (0..1): Horizontal and Vertical from an
//            edge, Radial360 sweeping round the centre from fillOrigin (rings, dials, timers).
// The sprite's pixels map to reference units at 100 pixels per unit over its pixelsPerUnit (a
// sprite at the default 100 is drawn one reference unit per pixel by SetNativeSize).

#include <memory>

#include "engine/render/texture2d.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

class Image : public Graphic {
  public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Where filling starts. Horizontal: Left or Right; Vertical: Bottom or Top; Radial360: the
    // direction from the centre where the sweep begins.
    enum class Origin { Bottom, Right, Top, Left };

    std::shared_ptr<Sprite> sprite;
    // Shown instead of sprite while set.
    std::shared_ptr<Sprite> overrideSprite;
    Type type = Type::Simple;
    bool preserveAspect = false;  // Simple only
    bool fillCenter = true;       // Sliced only
    FillMethod fillMethod = FillMethod::Radial360;
    Origin fillOrigin = Origin::Bottom;
    float fillAmount = 1;
    bool fillClockwise = true;

    const Sprite* activeSprite() const {
        return overrideSprite ? overrideSprite.get() : sprite.get();
    }
    // Sizes the rectangle to the active sprite's pixels (anchors collapse to anchorMin).
    void SetNativeSize();

    void PopulateMesh(UiMeshBuilder& mesh, const Rect& rect) override;

  private:
    void Sliced(UiMeshBuilder& mesh, const Rect& rect, const Sprite& s, Vector2 uv0, Vector2 uv1);
    void Filled(UiMeshBuilder& mesh, const Rect& rect, const Texture2D* tex, Vector2 uv0,
                Vector2 uv1);
};

}  // namespace engine::ui
