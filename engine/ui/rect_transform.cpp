/*
 * Turns anchors, pivot, anchoredPosition and sizeDelta into a rectangle and a Transform position.
 * Queries such as rect() go through UpdateChain, which resolves the ancestors from the top down
 * and hands each rectangle to the next child. Resolve is the single step of that walk: the fitter
 * first, then the Transform, then the resulting rectangle. Nothing is cached here, so every query
 * repeats the walk.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ratio_fitter.h"

namespace engine::ui {

void RectTransform::SetOffsetMin(Vector2 v) {
    Vector2 offset = v - offsetMin();
    // Size 100, pivot 0.5, position 0, lower offset raised from -50 to -30: the size becomes 80
    // and the position 10, so the upper offset stays at 10 + 40 = 50.
    sizeDelta -= offset;
    anchoredPosition += offset * (Vector2(1) - pivot);
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 offset = v - offsetMax();
    sizeDelta += offset;
    anchoredPosition += offset * pivot;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = axis == Axis::Horizontal ? 0 : 1;
    RectTransform* p = parentRect();
    float parentSize = p ? p->rect().size()[i] : 0;
    // Parent 400, anchors 0.25 to 0.75, wanted size 300: the anchors supply 200, so sizeDelta
    // becomes 100.
    sizeDelta[i] = size - parentSize * (anchorMax[i] - anchorMin[i]);
}

void RectTransform::Stretch() {
    anchorMin = Vector2(0);
    anchorMax = Vector2(1);
    anchoredPosition = Vector2(0);
    sizeDelta = Vector2(0);
}

Rect RectTransform::RectIn(const Rect* parent) const {
    Vector2 size = sizeDelta;
    if (parent) size += (anchorMax - anchorMin) * parent->size();
    // The local origin is the pivot, so a width of 100 with pivot 0.25 starts at x = -25.
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Vector2 RectTransform::LocalPositionIn(const Rect& parent) const {
    Vector2 lo = parent.min() + anchorMin * parent.size();
    Vector2 hi = parent.min() + anchorMax * parent.size();
    // The reference point lies between the anchors at the pivot's fraction, so under stretched
    // anchors it moves with the pivot.
    return lo + (hi - lo) * pivot + anchoredPosition;
}

Rect RectTransform::Resolve(const Rect* parent) {
    // Must come first: the position and the rectangle below are computed from fields that Fit may
    // change. Fit itself uses RectIn, since rect() would lead back here.
    if (fitter_ && fitter_->isActiveAndEnabled()) fitter_->Fit(*this, parent);
    if (parent) {
        Vector2 want = LocalPositionIn(*parent);
        const Vector3& have = transform()->localPosition();
        if (have.x != want.x || have.y != want.y)
            transform()->SetLocalPosition({want.x, want.y, have.z});
    }
    return RectIn(parent);
}

RectTransform* RectTransform::parentRect() const {
    Transform* p = transform()->parent();
    return p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::UpdateChain() const {
    // Queries are const, yet resolving writes the Transform and, through a fitter, the layout
    // fields.
    auto* self = const_cast<RectTransform*>(this);
    if (RectTransform* p = parentRect()) {
        Rect pr = p->UpdateChain();
        return self->Resolve(&pr);
    }
    if (Canvas* c = gameObject()->GetComponent<Canvas>()) c->UpdateScreenRect();
    return self->Resolve(nullptr);
}

Rect RectTransform::rect() const {
    return UpdateChain();
}

void RectTransform::GetLocalCorners(Vector3 out[4]) const {
    Rect r = rect();
    out[0] = {r.xMin(), r.yMin(), 0};
    out[1] = {r.xMin(), r.yMax(), 0};
    out[2] = {r.xMax(), r.yMax(), 0};
    out[3] = {r.xMax(), r.yMin(), 0};
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
    GetLocalCorners(out);
    const Matrix4& m = transform()->localToWorldMatrix();
    for (int i = 0; i < 4; ++i)
        out[i] = Vector3(m * Vector4(out[i], 1));
}

Rect RectTransform::worldRect() const {
    Vector3 c[4];
    GetWorldCorners(c);
    Vector2 lo(c[0]), hi(c[0]);
    for (int i = 1; i < 4; ++i) {
        lo = glm::min(lo, Vector2(c[i]));
        hi = glm::max(hi, Vector2(c[i]));
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool RectTransform::ScreenPointToLocal(Vector2 screen, Vector2& local) const {
    const Matrix4& m = transform()->localToWorldMatrix();
    // The element's plane is spanned by its local x and y axes; the screen point travels along
    // the view axis (world z) onto it.
    Vector3 n = glm::cross(Vector3(m[0]), Vector3(m[1]));
    // The threshold scales with the normal's length, so small elements are not mistaken for
    // edge-on ones. The tiny term makes a zero normal, from an axis scaled to 0, fail as well.
    if (std::fabs(n.z) < 1e-6f * (glm::length(n) + 1e-30f)) return false;
    Vector3 o(m[3]);
    // Solves dot(n, p - o) = 0 for the z of p.
    float z = (glm::dot(n, o) - n.x * screen.x - n.y * screen.y) / n.z;
    Vector4 p = glm::inverse(m) * Vector4(screen.x, screen.y, z, 1);
    local = {p.x, p.y};
    return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
    // Has to precede ScreenPointToLocal, which reads the Transform without updating it.
    Rect r = rect();
    Vector2 local;
    return ScreenPointToLocal(screen, local) && r.Contains(local);
}

RectTransform* RectTransform::Of(GameObject* g) {
    if (auto* rt = g->GetComponent<RectTransform>()) return rt;
    return g->AddComponent<RectTransform>();
}

}  // namespace engine::ui
