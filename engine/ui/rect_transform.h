#pragma once
// Where a UI element sits: a rectangle placed in its parent's rectangle by anchors, a pivot, an
// anchored position and a size delta, all in the canvas's reference units.
//
// The rectangle is worked out from these fields and the parent's RectTransform whenever it is
// asked for, so the fields can be written freely. The GameObject's Transform follows: its local
// position is the pivot's place in the parent's rectangle (relative to the parent's pivot), so the
// world points of an element under a canvas are screen pixels, origin bottom left. The Transform
// is brought up to date before the event system handles input, before drawing, and by every
// query below. The Transform's localScale and rotation stay the element's own; drawing and hit
// testing respect them.

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine::ui {

class Graphic;
class RectMask2D;
class CanvasGroup;
class RatioFitter;
class Canvas;

// An axis-aligned rectangle: (x, y) is the lower-left corner.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vector2 p) const {
        return p.x >= x && p.x <= xMax() && p.y >= y && p.y <= yMax();
    }
    bool operator==(const Rect&) const = default;
};

class RectTransform : public Component {
  public:
    enum class Axis { Horizontal, Vertical };

    // Fractions of the parent's rectangle (0..1) that the element's corners follow.
    Vector2 anchorMin{0.5f};
    Vector2 anchorMax{0.5f};
    // The element's own origin as a fraction of its rectangle; it rotates and scales about it.
    Vector2 pivot{0.5f};
    // The pivot's offset from the anchors' reference point, in reference units.
    Vector2 anchoredPosition{0};
    // Size beyond the distance between the anchors, in reference units.
    Vector2 sizeDelta{100};

    // The lower-left and upper-right corners relative to their anchors. Setting them keeps the
    // other corner in place (anchoredPosition and sizeDelta change).
    Vector2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    Vector2 offsetMax() const { return anchoredPosition + sizeDelta * (Vector2(1) - pivot); }
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    // Makes the size along axis `size` with the current anchors, keeping the pivot in place.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors at the parent's corners, no offsets: the element fills its parent.
    void Stretch();

    // The rectangle in local units, relative to the pivot.
    Rect rect() const;
    // Corners in local units (z = 0), in the order bottom left, top left, top right, bottom right.
    void GetLocalCorners(Vector3 out[4]) const;
    // The same corners in world space (screen pixels under a canvas).
    void GetWorldCorners(Vector3 out[4]) const;
    // Axis-aligned bounds of the world corners.
    Rect worldRect() const;

    // The RectTransform of the parent object, if it has one.
    RectTransform* parentRect() const;
    // Brings this element's Transform (and its ancestors') in line with the fields now.
    void ForceUpdate() const { (void)UpdateChain(); }
    // Whether a screen point (pixels) lies on this element's rectangle. The point is taken along
    // the view axis onto the element's plane, so rotated and scaled elements hit where they are
    // drawn.
    bool ContainsScreenPoint(Vector2 screen) const;
    // The screen point on this element's plane, in its local units, using the Transform as it
    // is; false when the plane is edge-on to the screen.
    bool ScreenPointToLocal(Vector2 screen, Vector2& local) const;

    // The object's RectTransform, added when it has none.
    static RectTransform* Of(GameObject* g);

    // Layout arithmetic: the rectangle (relative to the pivot) for a parent rectangle, or for
    // none; and the pivot's place in the parent's rectangle.
    Rect RectIn(const Rect* parent) const;
    Vector2 LocalPositionIn(const Rect& parent) const;
    // One layout step, as the canvas walk takes it: lets an aspect-ratio fitter adjust the
    // fields, places the Transform in the parent's rectangle (x, y only; z is kept) and returns
    // the element's rectangle.
    Rect Resolve(const Rect* parent);

  private:
    Rect UpdateChain() const;

    friend class Graphic;
    friend class RectMask2D;
    friend class CanvasGroup;
    friend class RatioFitter;
    friend class Canvas;
    friend class Selectable;

    // UI components on the same object, registered in their Awake so the canvas walk does not
    // search for them.
    Ref<Graphic> graphic_;
    Ref<RectMask2D> clipper_;
    Ref<CanvasGroup> group_;
    Ref<RatioFitter> fitter_;
    // Whether the canvas groups above allowed interaction at the last canvas walk.
    bool groupsInteractable_ = true;
};

}  // namespace engine::ui
