/*
 * Turns the frame's mouse or touch input into pointer events for UI objects, with the world as the
 * fallback target. Process finds the Pointer record of each source, updates its position and
 * delta, and hands it to Press, Move, Release, Hover or Scroll, which hit-test through RaycastUi
 * and deliver through the events helpers. What Press stores in the record (press target, drag
 * target, world object) decides what Move and Release send later, so a press has to come first.
 * Hit tests read the layout that RefreshCanvases last built.
 */
#include "engine/ui/event_system.h"

#include <memory>

#include "engine/app/app.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace engine::ui {

namespace {

// Whether a press on this object falls through: its nearest control above it is a Selectable
// that does not respond now. A plain handler met first keeps the press.
bool LetsPressThrough(GameObject* g) {
    for (Transform* t = g->transform(); t; t = t->parent()) {
        GameObject* o = t->gameObject();
        // The Selectable is asked before the handlers, since one object may hold both. A label
        // inside a non-interactable button has neither, so the walk reaches the button and answers
        // true; a disabled Selectable is passed over.
        if (auto* s = o->GetComponent<Selectable>(); s && s->isActiveAndEnabled())
            return !s->IsInteractable();
        if (events::Handles<IPointerDownHandler>(o) || events::Handles<IPointerClickHandler>(o) ||
            events::Handles<IDragHandler>(o))
            return false;
    }
    return false;
}

bool InClip(const Canvas::Element& e, Vector2 p) {
    return !e.clipped || (p.x >= e.clip.x && p.x <= e.clip.x + e.clip.w && p.y >= e.clip.y &&
                          p.y <= e.clip.y + e.clip.h);
}

}  // namespace

EventSystem::EventSystem(Scene&) : worldRaycaster(&EventSystem::RaycastWorld) {}

void EventSystem::InstallInputHook() {
    static std::weak_ptr<int> installed;
    App::AddInputHookOnce(installed, [](Scene& s) { s.Service<EventSystem>().Process(); });
}

EventSystem* EventSystem::current() {
    Scene* s = Scene::Active();
    return s ? &s->Service<EventSystem>() : nullptr;
}

GameObject* EventSystem::RaycastWorld(Vector2 screen) {
    Camera* cam = Camera::main();
    if (!cam) return nullptr;
    Ray ray = cam->ScreenPointToRay(screen);
    std::vector<RaycastHit> hits = Physics::RaycastAll(ray, cam->farClipPlane);
    // The first hit with a collider is taken, so the result is the nearest object only as long as
    // the hits come sorted by distance.
    for (const RaycastHit& h : hits)
        if (h.collider) return h.collider->gameObject();
    return nullptr;
}

void EventSystem::RefreshCanvases() {
    // Later hit tests in a frame reuse its layout pass. Process resets the mark first, so a query
    // made earlier in the frame does not leave it with an older layout.
    if (refreshedFrame_ == Time::frameCount) return;
    refreshedFrame_ = Time::frameCount;
    for (Canvas* c : Canvas::All())
        c->Refresh();
}

GameObject* EventSystem::RaycastUi(Vector2 screen) {
    RefreshCanvases();
    const std::vector<Canvas*>& canvases = Canvas::All();
    // Both loops run backwards because what is drawn last lies on top.
    for (size_t ci = canvases.size(); ci-- > 0;) {
        const auto& elements = canvases[ci]->elements();
        for (size_t i = elements.size(); i-- > 0;) {
            const Canvas::Element& e = elements[i];
            Graphic* g = e.graphic.get();
            // The element list dates from the last refresh, so its graphic may have been destroyed
            // or disabled since.
            if (!g || !g->raycastTarget || !e.blocksRaycasts || !g->isActiveAndEnabled()) continue;
            if (!InClip(e, screen) || !g->Raycast(screen, e.rect)) continue;
            if (LetsPressThrough(g->gameObject())) continue;
            return g->gameObject();
        }
    }
    return nullptr;
}

bool EventSystem::TapIfReachable(GameObject* target) {
    if (!target || !target->activeInHierarchy()) return false;
    auto* rt = RectTransform::Of(target);
    if (!rt) return false;
    const Vector2 at = rt->worldRect().center();
    GameObject* hit = RaycastUi(at);
    bool inside = false;
    // A hit on a child counts, as when a button's label covers its middle.
    for (Transform* t = hit ? hit->transform() : nullptr; t && !inside; t = t->parent())
        inside = t->gameObject() == target;
    if (!inside) return false;
    // Below the mouse's -1 and clear of finger ids, which are never negative.
    constexpr int kTapPointer = -2;
    // With touch false, this pointer gets no Enter or Exit and its record stays in the list for
    // the next tap.
    Pointer& p = PointerFor(kTapPointer, false);
    p.data.position = at;
    p.data.delta = Vector2(0);
    Press(p);
    Release(p, false);
    return true;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) {
    Vector2 pos;
    // Any negative id reads the mouse; a finger that is no longer on the screen is over nothing.
    if (pointerId < 0) {
        pos = Input::mousePosition();
    } else {
        bool found = false;
        for (int i = 0; i < Input::touchCount() && !found; ++i)
            if (Input::GetTouch(i).fingerId == pointerId) {
                pos = Input::GetTouch(i).position;
                found = true;
            }
        if (!found) return false;
    }
    return RaycastUi(pos) != nullptr;
}

EventSystem::Pointer& EventSystem::PointerFor(int id, bool touch) {
    for (Pointer& p : pointers_)
        if (p.id == id && p.touch == touch) return p;
    // A new record starts at position zero, so its first delta is measured from the screen origin;
    // Began resets the delta for that reason.
    Pointer& p = pointers_.emplace_back();
    p.id = id;
    p.touch = touch;
    p.data.pointerId = id;
    return p;
}

void EventSystem::Process() {
    if (processedFrame_ == Time::frameCount) return;
    processedFrame_ = Time::frameCount;
    // The layout of this frame, before anything is hit.
    refreshedFrame_ = -1;
    RefreshCanvases();

    if (Input::touchCount() > 0) {
        for (int i = 0; i < Input::touchCount(); ++i) {
            const Touch& t = Input::GetTouch(i);
            Pointer& p = PointerFor(t.fingerId, true);
            p.data.delta = t.position - p.data.position;
            p.data.position = t.position;
            switch (t.phase) {
                case TouchPhase::Began:
                    p.data.delta = Vector2(0);
                    Press(p);
                    break;
                case TouchPhase::Moved:
                    Move(p);
                    break;
                case TouchPhase::Stationary:
                    break;
                case TouchPhase::Ended:
                case TouchPhase::Canceled:
                    // The last movement counts before the release: a finger that jumps past the
                    // threshold in its final frame still begins a drag, which can cost the press
                    // its click.
                    Move(p);
                    Release(p, t.phase == TouchPhase::Canceled);
                    break;
            }
        }
        // Released fingers are dropped after the loop, so a finger id that is used again starts
        // with a fresh record.
        std::erase_if(pointers_, [](const Pointer& p) { return p.touch && !p.held; });
        return;
    }

    Pointer& m = PointerFor(-1, false);
    Vector2 pos = Input::mousePosition();
    m.data.delta = pos - m.data.position;
    m.data.position = pos;
    bool moved = m.data.delta != Vector2(0);
    if (Input::GetMouseButtonDown(0)) {
        Press(m);
    } else if (moved) {
        Move(m);
    }
    // Tested apart from the press, so a button that goes down and up within one frame can still
    // make a click. An up without a press seen here is ignored.
    if (Input::GetMouseButtonUp(0) && m.held) Release(m, false);
    if (moved || Input::GetMouseButtonDown(0) || Input::GetMouseButtonUp(0))
        Hover(m, RaycastUi(pos));
    if (float wheel = Input::mouseScrollDelta(); wheel != 0) Scroll(m, wheel);
}

void EventSystem::Hover(Pointer& p, GameObject* hit) {
    GameObject* now = events::FindHandler<IPointerEnterHandler>(hit);
    GameObject* before = p.hovered.get();
    // Handlers are compared, not hit objects: moving from a button's label to its icon sends
    // nothing.
    if (now == before) return;
    p.data.pointerEnter = hit;
    if (before)
        events::Execute<IPointerExitHandler>(before, [&](auto& h) { h.OnPointerExit(p.data); });
    p.hovered = now;
    if (now) events::Execute<IPointerEnterHandler>(now, [&](auto& h) { h.OnPointerEnter(p.data); });
}

void EventSystem::Press(Pointer& p) {
    PointerEventData& d = p.data;
    // The mouse record is reused from press to press, so the leftovers of the last one are cleared
    // before any handler of this press runs.
    d.pressPosition = d.position;
    d.eligibleForClick = true;
    d.dragging = false;
    d.pointerPress = nullptr;
    d.pointerDrag = nullptr;
    p.worldPress = nullptr;
    p.held = true;

    GameObject* hit = RaycastUi(d.position);
    d.pointerEnter = hit;
    if (p.touch) Hover(p, hit);
    if (!hit) {
        GameObject* w = worldRaycaster ? worldRaycaster(d.position) : nullptr;
        p.worldPress = w;
        if (w)
            for (Component* c : w->GetComponents<Component>())
                if (c->isActiveAndEnabled()) c->OnMouseDown();
        return;
    }
    GameObject* down = events::FindHandler<IPointerDownHandler>(hit);
    if (down) events::Execute<IPointerDownHandler>(down, [&](auto& h) { h.OnPointerDown(d); });
    // Falls back to the click handler, so that an object with no down handler can still be
    // clicked.
    d.pointerPress = down ? down : events::FindHandler<IPointerClickHandler>(hit);
    GameObject* drag = events::FindHandler<IDragHandler>(hit);
    d.pointerDrag = drag;
    if (drag)
        events::Execute<IInitializePotentialDragHandler>(
            drag, [&](auto& h) { h.OnInitializePotentialDrag(d); });
}

void EventSystem::Move(Pointer& p) {
    if (p.touch) Hover(p, RaycastUi(p.data.position));
    if (!p.held) return;
    PointerEventData& d = p.data;
    GameObject* drag = d.pointerDrag.get();
    if (!drag) return;
    // Straight distance from the press point, not path length: with the threshold at 10, a press
    // at (100, 100) starts dragging at (106, 108), as 6 and 8 give 10.
    if (!d.dragging && glm::length(d.position - d.pressPosition) >= pixelDragThreshold) {
        events::Execute<IBeginDragHandler>(drag, [&](auto& h) { h.OnBeginDrag(d); });
        d.dragging = true;
        // A drag taken by another object (a list under a button) ends the press: no click.
        if (GameObject* press = d.pointerPress.get(); press && press != drag) {
            events::Execute<IPointerUpHandler>(press, [&](auto& h) { h.OnPointerUp(d); });
            d.pointerPress = nullptr;
            d.eligibleForClick = false;
        }
    }
    if (d.dragging) events::Execute<IDragHandler>(drag, [&](auto& h) { h.OnDrag(d); });
}

void EventSystem::Release(Pointer& p, bool cancelled) {
    PointerEventData& d = p.data;
    p.held = false;
    GameObject* hit = RaycastUi(d.position);
    if (GameObject* press = d.pointerPress.get()) {
        events::Execute<IPointerUpHandler>(press, [&](auto& h) { h.OnPointerUp(d); });
        // The click handler is looked up again at the release point, so sliding off a button loses
        // the click while Up still arrives.
        if (!cancelled && d.eligibleForClick &&
            press == events::FindHandler<IPointerClickHandler>(hit))
            events::Execute<IPointerClickHandler>(press, [&](auto& h) { h.OnPointerClick(d); });
    }
    // A cancelled touch ends its drag too; only the click and the world release are withheld.
    if (GameObject* drag = d.pointerDrag.get(); drag && d.dragging)
        events::Execute<IEndDragHandler>(drag, [&](auto& h) { h.OnEndDrag(d); });
    if (GameObject* w = p.worldPress.get(); w && !cancelled) {
        GameObject* now = worldRaycaster ? worldRaycaster(d.position) : nullptr;
        if (now == w && w->activeInHierarchy())
            for (Component* c : w->GetComponents<Component>())
                if (c->isActiveAndEnabled()) c->OnMouseUpAsButton();
    }
    // Cleared after the events, as the handlers are given this data to read.
    d.pointerPress = nullptr;
    d.pointerDrag = nullptr;
    d.dragging = false;
    d.eligibleForClick = false;
    p.worldPress = nullptr;
    if (p.touch) Hover(p, nullptr);
}

void EventSystem::Scroll(Pointer& p, float delta) {
    GameObject* target = events::FindHandler<IScrollHandler>(RaycastUi(p.data.position));
    if (!target) return;
    p.data.scrollDelta = delta;
    events::Execute<IScrollHandler>(target, [&](auto& h) { h.OnScroll(p.data); });
}

}  // namespace engine::ui
