#pragma once
// A scroll view: dragging inside the viewport moves the content, which is a child of the
// viewport larger than it. Movement is limited to the enabled axes and, unless Unrestricted, to
// keep the content covering the viewport: Clamped stops at the edges, Elastic lets the content
// go past them with growing resistance and springs back on release. With inertia the content
// coasts after a flick and slows down by decelerationRate per second. The mouse wheel scrolls
// too. Motion runs on unscaled time, so a paused game still scrolls.
//
// Normalized positions go from 0 (content's bottom / left edge at the viewport's) to 1 (top /
// right edge at the viewport's).

#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_event.h"

namespace engine::ui {

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
  public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // this object's own rectangle when empty
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds to spring back
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    float scrollSensitivity = 30;     // reference units per wheel step
    Vector2 velocity{0};              // reference units per second
    UiEvent<Vector2> onValueChanged;  // the normalized position, when the content moves

    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 p);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }
    void StopMovement() { velocity = Vector2(0); }
    bool dragging() const { return dragging_; }

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;
    void LateUpdate() override;
    void OnDisable() override;

  private:
    struct Bounds2 {
        Vector2 min{0}, max{0};
        Vector2 size() const { return max - min; }
    };
    RectTransform* viewRect() const;
    // View and content bounds in the viewport's local units; the content's are padded to the
    // view's size (about its pivot) when smaller.
    void GetBounds(Bounds2& view, Bounds2& contentBounds) const;
    // How far the content, moved by delta, must move back to stay within the limits.
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentPosition(Vector2 p);
    void SetNormalizedPosition(float value, int axis);

    bool dragging_ = false;
    Vector2 pointerStart_{0};
    Vector2 contentStart_{0};
    Vector2 prevPosition_{0};
};

}  // namespace engine::ui
