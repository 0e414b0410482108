#pragma once
// Pointer events that the event system sends to UI objects, and the interfaces that receive
// them. A component takes an event by also deriving from the handler interface; the event goes
// to the nearest object, from the one hit upwards, with an enabled component that handles it,
// and to every such component on that object.
//
// For one pointer: Enter/Exit as it moves over objects; Down on the press (and
// InitializePotentialDrag to whoever would drag); BeginDrag, Drag, EndDrag once it has moved
// past the drag threshold; Up to the object that took the press; Click after Up when the press
// and the release found the same click handler and no drag by another object took the press.

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine::ui {

struct PointerEventData {
    int pointerId = -1;            // -1: the mouse; otherwise the touch's finger id
    Vector2 position{0};           // screen pixels, origin bottom left
    Vector2 delta{0};              // since the last frame
    Vector2 pressPosition{0};      // where the press began
    float scrollDelta = 0;         // wheel steps, Scroll only
    Ref<GameObject> pointerEnter;  // the object under the pointer (the hit one)
    Ref<GameObject> pointerPress;  // the handler object that took the press
    Ref<GameObject> pointerDrag;   // the handler object that drags
    bool dragging = false;
    bool eligibleForClick = false;
};

class IPointerEnterHandler {
  public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
  public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
  public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
  public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IInitializePotentialDragHandler {
  public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
  public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
  public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
  public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
// The mouse wheel over an object.
class IScrollHandler {
  public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& e) = 0;
};

namespace events {

// Whether the object has an enabled component implementing H.
template <class H>
bool Handles(const GameObject* g) {
    for (const auto& c : g->components())
        if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) return true;
    return false;
}

// The nearest object from g upwards that handles H; null when none does.
template <class H>
GameObject* FindHandler(GameObject* g) {
    for (Transform* t = g ? g->transform() : nullptr; t; t = t->parent())
        if (Handles<H>(t->gameObject())) return t->gameObject();
    return nullptr;
}

// Calls fn(H&) on every enabled component of g implementing H; whether there was one.
template <class H, class Fn>
bool Execute(GameObject* g, Fn&& fn) {
    if (!g || !g->activeInHierarchy()) return false;
    bool any = false;
    // By index: a handler may add components to its object.
    const auto& comps = g->components();
    for (size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (auto* h = dynamic_cast<H*>(c); h && c->isActiveAndEnabled()) {
            fn(*h);
            any = true;
        }
    }
    return any;
}

}  // namespace events

}  // namespace engine::ui
