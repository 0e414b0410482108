/*
 * Places a graphic's quads on the screen and links the graphic to its RectTransform. UiMeshBuilder
 * carries local corners to screen pixels, drops quads that would not show and appends the rest to
 * the caller's list; Rectangle ends in Quad. Awake and OnDestroy keep the link that the
 * RectTransform holds to its graphic.
 */
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"

namespace engine::ui {

void UiMeshBuilder::Quad(const Texture2D* texture, const Vector2 local[4], const Vector2 uv[4],
                         Color color) {
    Color c = Multiply(color, multiply_);
    if (c.a <= 0) return;
    Vector2 p[4];
    Vector2 lo(1e30f), hi(-1e30f);
    for (int i = 0; i < 4; ++i) {
        p[i] = origin_ + axisX_ * local[i].x + axisY_ * local[i].y;
        lo = glm::min(lo, p[i]);
        hi = glm::max(hi, p[i]);
    }
    // Tests the bounding box only: a rotated quad may pass and still lie outside, and one that
    // overlaps is kept whole, with its clip pointer.
    if (clip_ && (hi.x <= clip_->x || lo.x >= clip_->x + clip_->w || hi.y <= clip_->y ||
                  lo.y >= clip_->y + clip_->h))
        return;
    // Counter-clockwise on screen whatever the shape's or the transform's own winding (mirrored
    // scales, clockwise fills), so back-face culling never drops UI.
    float area2 = 0;
    for (int i = 0; i < 4; ++i) {
        const Vector2& a = p[i];
        const Vector2& b = p[(i + 1) % 4];
        area2 += a.x * b.y - b.x * a.y;
    }
    UiQuad& q = out_.emplace_back();
    q.texture = texture;
    q.clip = clip_;
    q.color = c;
    // A negative doubled area means clockwise: (0,0), (0,1), (1,1), (1,0) gives -2, so corners 1
    // and 3 swap. The UVs take the same order and stay with their corners.
    const int order[4] = {0, area2 < 0 ? 3 : 1, 2, area2 < 0 ? 1 : 3};
    for (int i = 0; i < 4; ++i) {
        q.position[i] = p[order[i]];
        q.uv[i] = uv[order[i]];
    }
}

void UiMeshBuilder::Rectangle(const Texture2D* texture, const Rect& r, Vector2 uvMin, Vector2 uvMax,
                              Color color) {
    const Vector2 pos[4] = {r.min(), {r.xMax(), r.yMin()}, r.max(), {r.xMin(), r.yMax()}};
    const Vector2 uv[4] = {uvMin, {uvMax.x, uvMin.y}, uvMax, {uvMin.x, uvMax.y}};
    Quad(texture, pos, uv, color);
}

RectTransform* Graphic::rectTransform() const {
    return RectTransform::Of(gameObject());
}

Canvas* Graphic::canvas() const {
    return gameObject()->GetComponentInParent<Canvas>();
}

bool Graphic::Raycast(Vector2 screen, const Rect& rect) const {
    Vector2 local;
    return rectTransform()->ScreenPointToLocal(screen, local) && rect.Contains(local);
}

void Graphic::Awake() {
    rectTransform()->graphic_ = this;
}

void Graphic::OnDestroy() {
    // Cleared only while it still names this graphic, so a later one that took the place keeps it.
    if (auto* rt = gameObject()->GetComponent<RectTransform>(); rt && rt->graphic_ == this)
        rt->graphic_.Reset();
}

}  // namespace engine::ui
