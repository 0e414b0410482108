/*
 * Builds the quads of an image from its active sprite. PopulateMesh works out the sprite's part of
 * the texture as UVs, then draws one rectangle (Simple), up to nine (Sliced) or a cut shape
 * (Filled). Sliced needs a texture and a border, else it draws a single rectangle. Without a
 * texture the quads come out in plain colour.
 */
#include "engine/ui/image.h"

#include <cmath>

namespace engine::ui {

namespace {

// Reference units per sprite pixel.
float UnitsPerPixel(const Sprite& s) {
    // A sprite at 50 pixels per unit gets 2, so 64 pixels span 128 units. Zero or less gives 1,
    // which avoids the division.
    return s.pixelsPerUnit > 0 ? 100.0f / s.pixelsPerUnit : 1.0f;
}

// The direction reached by turning v a quarter turn, clockwise or not (y up).
Vector2 QuarterTurn(Vector2 v, bool clockwise) {
    return clockwise ? Vector2(v.y, -v.x) : Vector2(-v.y, v.x);
}

Vector2 OriginDirection(Image::Origin o) {
    switch (o) {
        case Image::Origin::Bottom:
            return {0, -1};
        case Image::Origin::Right:
            return {1, 0};
        case Image::Origin::Top:
            return {0, 1};
        case Image::Origin::Left:
            return {-1, 0};
    }
    return {0, -1};
}

}  // namespace

void Image::SetNativeSize() {
    const Sprite* s = activeSprite();
    // Without a sprite nothing changes, anchors included.
    if (!s) return;
    RectTransform* rt = rectTransform();
    rt->anchorMax = rt->anchorMin;
    rt->sizeDelta = Vector2(s->w, s->h) * UnitsPerPixel(*s);
}

void Image::PopulateMesh(UiMeshBuilder& mesh, const Rect& rect) {
    const Sprite* s = activeSprite();
    const Texture2D* tex = s && s->texture ? s->texture.get() : nullptr;
    Vector2 uv0(0), uv1(1);
    // With no texture, or an empty one, the UVs stay 0 to 1 and nothing is divided by zero.
    if (tex && tex->width() > 0 && tex->height() > 0) {
        Vector2 ts(static_cast<float>(tex->width()), static_cast<float>(tex->height()));
        uv0 = Vector2(s->x, s->y) / ts;
        uv1 = Vector2(s->x + s->w, s->y + s->h) / ts;
    }
    switch (type) {
        case Type::Simple: {
            Rect r = rect;
            if (preserveAspect && s && s->w > 0 && s->h > 0 && r.width > 0 && r.height > 0) {
                // Shrink the long side to the sprite's shape; the pivot stays where it was.
                float spriteRatio = s->w / s->h;
                Vector2 pivot = rectTransform()->pivot;
                // A square sprite in a 200 by 100 rectangle takes the else branch: the width
                // becomes 100 and, with a pivot of 0.5, x moves by 50.
                if (spriteRatio > r.width / r.height) {
                    float h = r.width / spriteRatio;
                    r.y += (r.height - h) * pivot.y;
                    r.height = h;
                } else {
                    float w = r.height * spriteRatio;
                    r.x += (r.width - w) * pivot.x;
                    r.width = w;
                }
            }
            mesh.Rectangle(tex, r, uv0, uv1, color);
            return;
        }
        case Type::Sliced:
            if (tex && s->border != Vector4(0)) {
                Sliced(mesh, rect, *s, uv0, uv1);
                return;
            }
            mesh.Rectangle(tex, rect, uv0, uv1, color);
            return;
        case Type::Filled:
            Filled(mesh, rect, tex, uv0, uv1);
            return;
    }
}

void Image::Sliced(UiMeshBuilder& mesh, const Rect& rect, const Sprite& s, Vector2 uv0,
                   Vector2 uv1) {
    Vector4 b = s.border * UnitsPerPixel(s);  // left, bottom, right, top
    // Borders of 30 and 10 in a width of 20 are halved to 15 and 5, leaving no middle column. The
    // UVs below keep the full border, so the corner art is squeezed, not cut.
    if (b.x + b.z > rect.width && b.x + b.z > 0) {
        float f = rect.width / (b.x + b.z);
        b.x *= f;
        b.z *= f;
    }
    if (b.y + b.w > rect.height && b.y + b.w > 0) {
        float f = rect.height / (b.y + b.w);
        b.y *= f;
        b.w *= f;
    }
    const float tw = static_cast<float>(s.texture->width());
    const float th = static_cast<float>(s.texture->height());
    const float xs[4] = {rect.xMin(), rect.xMin() + b.x, rect.xMax() - b.z, rect.xMax()};
    const float ys[4] = {rect.yMin(), rect.yMin() + b.y, rect.yMax() - b.w, rect.yMax()};
    const float us[4] = {uv0.x, uv0.x + s.border.x / tw, uv1.x - s.border.z / tw, uv1.x};
    const float vs[4] = {uv0.y, uv0.y + s.border.y / th, uv1.y - s.border.w / th, uv1.y};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (!fillCenter && i == 1 && j == 1) continue;
            // Shrunk borders or a zero border leave cells without area.
            if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
            mesh.Rectangle(s.texture.get(), {xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]},
                           {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, color);
        }
}

void Image::Filled(UiMeshBuilder& mesh, const Rect& rect, const Texture2D* tex, Vector2 uv0,
                   Vector2 uv1) {
    const float f = Clamp01(fillAmount);
    if (f <= 0) return;
    // Shapes are made in the unit square and mapped onto the rectangle and the sprite's UVs.
    auto emit = [&](const Vector2(&n)[4]) {
        Vector2 pos[4], uv[4];
        for (int i = 0; i < 4; ++i) {
            pos[i] = rect.min() + n[i] * rect.size();
            uv[i] = uv0 + n[i] * (uv1 - uv0);
        }
        mesh.Quad(tex, pos, uv, color);
    };
    switch (fillMethod) {
        case FillMethod::Horizontal: {
            // From the right, a fill of 0.25 covers 0.75 to 1; from any other origin, 0 to 0.25.
            // The UVs are cut alike, so the sprite is revealed, not stretched.
            float a = fillOrigin == Origin::Right ? 1 - f : 0, b = a + f;
            emit({{a, 0}, {b, 0}, {b, 1}, {a, 1}});
            return;
        }
        case FillMethod::Vertical: {
            float a = fillOrigin == Origin::Top ? 1 - f : 0, b = a + f;
            emit({{0, a}, {1, a}, {1, b}, {0, b}});
            return;
        }
        case FillMethod::Radial360:
            break;
    }
    // The sweep crosses four quadrants of the square, each a quarter turn; in the unit square
    // the diagonal of a quadrant sits at 45 degrees whatever the rectangle's shape.
    const Vector2 c(0.5f);
    const float sweep = f * 360.0f;
    Vector2 s = OriginDirection(fillOrigin);
    // s is the direction where a quadrant starts, e where it ends. At fillAmount 0.3 the sweep is
    // 108 degrees: the first quadrant is emitted whole, the second covers 18 degrees and the third
    // ends the loop.
    for (int k = 0; k < 4; ++k, s = QuarterTurn(s, fillClockwise)) {
        const float start = 90.0f * static_cast<float>(k);
        if (sweep <= start) break;
        const Vector2 e = QuarterTurn(s, fillClockwise);
        const Vector2 S = c + 0.5f * s, K = c + 0.5f * (s + e), E = c + 0.5f * e;
        if (sweep >= start + 90.0f) {
            emit({c, S, K, E});
            continue;
        }
        const float a = (sweep - start) * kDeg2Rad;
        // Up to 45 degrees the edge point P lies between S and the corner K, tan(a) of the way
        // along, and repeating P makes a triangle. Beyond that P lies between K and E, so K joins
        // as a fourth corner; dividing by tan(a) there keeps P on the square's edge.
        if (a <= 45.0f * kDeg2Rad) {
            const Vector2 P = c + 0.5f * (s + std::tan(a) * e);
            emit({c, S, P, P});
        } else {
            const Vector2 P = c + 0.5f * (s / std::tan(a) + e);
            emit({c, S, K, P});
        }
    }
}

}  // namespace engine::ui
