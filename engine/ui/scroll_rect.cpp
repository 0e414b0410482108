/*
 * Moves a content rectangle within a viewport in response to dragging, the wheel and passing time.
 * GetBounds measures both in the viewport's units, and CalculateOffset turns the result into the
 * correction that closes a gap at an edge. The input handlers and LateUpdate apply that correction
 * as movementType demands, then write through SetContentPosition, which also raises
 * onValueChanged. During a drag LateUpdate samples the velocity; afterwards it uses it to coast or
 * spring back.
 */
#include "engine/ui/scroll_rect.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace engine::ui {

namespace {

// How far content dragged `over` past an edge actually goes: less and less as it goes further.
float RubberDelta(float over, float viewSize) {
    if (viewSize <= 0) return 0;
    // Approaches viewSize but never reaches it: 100 past the edge of a 200 view gives (1 - 1 /
    // 1.275) * 200, about 43.
    return (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize * (over < 0 ? -1 : 1);
}

// A critically damped spring towards target, reaching it in about smoothTime seconds.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    if (dt <= 0) return current;
    float omega = 2 / smoothTime;
    float x = omega * dt;
    // A polynomial approximation of exp(-x), which stays between 0 and 1 for any positive step, so
    // a long frame cannot make the spring blow up.
    float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // Never overshoot.
    if ((target - current > 0) == (out > target)) {
        out = target;
        speed = 0;
    }
    return out;
}

}  // namespace

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.get()) return v;
    // Of adds a RectTransform when the object has none, so even a const query can change the
    // object.
    return RectTransform::Of(gameObject());
}

void ScrollRect::GetBounds(Bounds2& view, Bounds2& cb) const {
    RectTransform* v = viewRect();
    Rect vr = v->rect();
    view = {vr.min(), vr.max()};
    RectTransform* c = content.get();
    if (!c) {
        cb = view;
        return;
    }
    Vector3 corners[4];
    c->GetWorldCorners(corners);
    // Going through world space makes the content's own scale and rotation count towards its
    // bounds.
    Matrix4 toView = v->transform()->worldToLocalMatrix();
    Vector2 lo(1e30f), hi(-1e30f);
    for (const Vector3& w : corners) {
        Vector2 p(toView * Vector4(w, 1));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    Vector2 size = hi - lo, viewSize = view.size();
    for (int a = 0; a < 2; ++a)
        if (size[a] < viewSize[a]) {
            // View 300, content 100, pivot 1: the excess of 200 all goes below, so the padded
            // bounds keep the content's top edge.
            float excess = viewSize[a] - size[a];
            lo[a] -= excess * c->pivot[a];
            hi[a] += excess * (1 - c->pivot[a]);
        }
    cb = {lo, hi};
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset(0);
    if (movementType == MovementType::Unrestricted) return offset;
    Bounds2 view, cb;
    GetBounds(view, cb);
    cb.min += delta;
    cb.max += delta;
    if (horizontal) {
        // The padded content is at least as large as the view, so a gap can open at one side only.
        // View 0 to 100, content 20 to 220: the offset is -20.
        if (cb.min.x > view.min.x)
            offset.x = view.min.x - cb.min.x;
        else if (cb.max.x < view.max.x)
            offset.x = view.max.x - cb.max.x;
    }
    if (vertical) {
        // A list shorter than the view rests at its top.
        if (cb.max.y < view.max.y)
            offset.y = view.max.y - cb.max.y;
        else if (cb.min.y > view.min.y)
            offset.y = view.min.y - cb.min.y;
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vector2 p) {
    RectTransform* c = content.get();
    // Returning on an unchanged position keeps listeners from being called when nothing moved.
    if (!c || c->anchoredPosition == p) return;
    c->anchoredPosition = p;
    onValueChanged.Invoke(normalizedPosition());
}

Vector2 ScrollRect::normalizedPosition() const {
    Bounds2 view, cb;
    GetBounds(view, cb);
    Vector2 n(0);
    for (int a = 0; a < 2; ++a) {
        float hidden = cb.size()[a] - view.size()[a];
        // With nothing hidden there is no range to divide by, so the result is just one end or the
        // other.
        if (hidden <= 0.001f)
            n[a] = view.min[a] > cb.min[a] ? 1.0f : 0.0f;
        else
            n[a] = (view.min[a] - cb.min[a]) / hidden;
    }
    return n;
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    SetNormalizedPosition(p.x, 0);
    SetNormalizedPosition(p.y, 1);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* c = content.get();
    if (!c) return;
    Bounds2 view, cb;
    GetBounds(view, cb);
    float hidden = cb.size()[axis] - view.size()[axis];
    // Inverse of normalizedPosition. View 0 to 100, content -150 to 150, value 0.25: 200 is
    // hidden, so delta is 0 - 50 + 150 = 100 and the content ends at -50 to 250. Values outside 0
    // to 1 are not clamped here.
    float delta = view.min[axis] - value * hidden - cb.min[axis];
    if (std::fabs(delta) < 0.001f) return;
    Vector2 pos = c->anchoredPosition;
    pos[axis] += delta;
    SetContentPosition(pos);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    velocity = Vector2(0);
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!isActiveAndEnabled() || !content) return;
    Vector2 local;
    // From the press, so the content stays under the finger from the first pixel.
    if (!viewRect()->ScreenPointToLocal(e.pressPosition, local)) return;
    // Measured in the viewport's units, since the content's own would shift as it moves.
    pointerStart_ = local;
    contentStart_ = content->anchoredPosition;
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    RectTransform* c = content.get();
    if (!dragging_ || !c) return;
    Vector2 local;
    if (!viewRect()->ScreenPointToLocal(e.position, local)) return;
    Vector2 cur = c->anchoredPosition;
    // Worked out from the start of the drag, not added up per event, so the content meets the
    // pointer again after being held at an edge.
    Vector2 pos = contentStart_ + (local - pointerStart_);
    if (!horizontal) pos.x = cur.x;
    if (!vertical) pos.y = cur.y;
    Vector2 offset = CalculateOffset(pos - cur);
    // Puts the content exactly at the edge; Elastic then gives back the damped part of the
    // overshoot, 43 of 100 in a 200 view.
    pos += offset;
    if (movementType == MovementType::Elastic) {
        Vector2 viewSize = viewRect()->rect().size();
        for (int a = 0; a < 2; ++a)
            if (offset[a] != 0) pos[a] -= RubberDelta(offset[a], viewSize[a]);
    }
    SetContentPosition(pos);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    RectTransform* c = content.get();
    if (!isActiveAndEnabled() || !c) return;
    // Wheel up shows what is above: the content moves down.
    Vector2 step(0);
    // With both axes enabled the wheel moves the vertical one only.
    if (vertical)
        step.y = -e.scrollDelta;
    else if (horizontal)
        step.x = e.scrollDelta;
    Vector2 pos = c->anchoredPosition + step * scrollSensitivity;
    // Elastic content may pass the edge here; LateUpdate springs it back.
    if (movementType == MovementType::Clamped) pos += CalculateOffset(pos - c->anchoredPosition);
    SetContentPosition(pos);
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    const float dt = Time::unscaledDeltaTime;
    Vector2 offset = CalculateOffset(Vector2(0));
    if (!dragging_ && (offset != Vector2(0) || velocity != Vector2(0))) {
        Vector2 pos = c->anchoredPosition;
        for (int a = 0; a < 2; ++a) {
            if (!(a == 0 ? horizontal : vertical)) {
                velocity[a] = 0;
                continue;
            }
            if (movementType == MovementType::Elastic && offset[a] != 0) {
                float speed = velocity[a];
                pos[a] = SmoothDamp(pos[a], pos[a] + offset[a], speed, elasticity, dt);
                // Speeds under 1 unit per second are cut to zero so that the motion comes to an
                // end.
                velocity[a] = std::fabs(speed) < 1 ? 0 : speed;
            } else if (inertia) {
                // The power makes the slowdown independent of frame rate: at 0.135, two
                // half-second steps keep 0.367 each, together 0.135.
                velocity[a] *= std::pow(decelerationRate, dt);
                if (std::fabs(velocity[a]) < 1) velocity[a] = 0;
                pos[a] += velocity[a] * dt;
            } else {
                velocity[a] = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            Vector2 back = CalculateOffset(pos - c->anchoredPosition);
            // Stops the speed on the axis that hit an edge, while the other axis coasts on.
            for (int a = 0; a < 2; ++a)
                if (back[a] != 0) velocity[a] = 0;
            pos += back;
        }
        SetContentPosition(pos);
    }
    if (dragging_ && inertia && dt > 0) {
        Vector2 v = (c->anchoredPosition - prevPosition_) / dt;
        // Blends over several frames, so one jerky frame does not decide the flick and holding
        // still lets the speed fade. A dt of 0.02 gives the new sample a weight of 0.2; from 0.1
        // up it replaces the old value.
        velocity = glm::mix(velocity, v, std::min(1.0f, dt * 10));
    }
    // Recorded in every pass, dragging or not, so the first sample of a new drag is not taken
    // against an old position.
    prevPosition_ = c->anchoredPosition;
}

void ScrollRect::OnDisable() {
    // A drag cut off here stays ended after re-enabling until OnBeginDrag runs again.
    dragging_ = false;
    velocity = Vector2(0);
}

}  // namespace engine::ui
