#pragma once
// Something a canvas draws: the base of Image, RawImage and Text.
//
// A graphic fills its RectTransform's rectangle. Its colour is multiplied by a tint that
// transitions own (a button's pressed colour) and by the alpha of the canvas groups above it.
// With raycastTarget it takes taps inside its rectangle (and inside the masks above it); without,
// hit testing does not see it. One graphic per object, as the canvas walk registers one.

#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/render/ui_draw_list.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

class Canvas;

// One quad of a graphic, in screen pixels, corners counter-clockwise from the bottom left.
struct UiQuad {
    const Texture2D* texture = nullptr;
    const UiRect* clip = nullptr;
    Vector2 position[4];
    Vector2 uv[4];
    Color color;
};

// Where a graphic's quads go while a canvas is drawn: local points (reference units, relative to
// the pivot) are carried to screen pixels by the element's world matrix.
class UiMeshBuilder {
  public:
    // Only the plane of the world matrix matters: the screen drops z.
    UiMeshBuilder(std::vector<UiQuad>& out, const Matrix4& world, const UiRect* clip,
                  Color multiply, float canvasScale)
        : out_(out),
          axisX_(world[0]),
          axisY_(world[1]),
          origin_(world[3]),
          clip_(clip),
          multiply_(multiply),
          canvasScale_(canvasScale) {}

    // Corners in the order bottom left, bottom right, top right, top left (any convex quad in
    // that winding works, a repeated corner makes a triangle). Quads that are fully transparent
    // or outside the clip are dropped.
    void Quad(const Texture2D* texture, const Vector2 local[4], const Vector2 uv[4], Color color);
    // An axis-aligned local rectangle with an axis-aligned UV rectangle.
    void Rectangle(const Texture2D* texture, const Rect& local, Vector2 uvMin, Vector2 uvMax,
                   Color color);
    // Screen pixels per reference unit of the canvas being drawn.
    float canvasScale() const { return canvasScale_; }

  private:
    std::vector<UiQuad>& out_;
    Vector2 axisX_, axisY_, origin_;
    const UiRect* clip_;
    Color multiply_;
    float canvasScale_;
};

class Graphic : public Component {
  public:
    Color color = Color::White();
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // The nearest canvas above (or on) this object; null when there is none.
    Canvas* canvas() const;

    // A colour multiplied over `color` when drawing, owned by selectable transitions.
    Color tint() const { return tint_; }
    void SetTint(Color c) { tint_ = c; }

    // Whether a screen point (pixels) hits this graphic, given its rectangle from the layout
    // walk. The default tests the rectangle.
    virtual bool Raycast(Vector2 screen, const Rect& rect) const;
    // Appends the graphic's quads for its rectangle.
    virtual void PopulateMesh(UiMeshBuilder& mesh, const Rect& rect) = 0;

    void Awake() override;
    void OnDestroy() override;

  private:
    Color tint_ = Color::White();
};

// Component-wise product.
inline Color Multiply(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace engine::ui
