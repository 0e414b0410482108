#pragma once
// Pictures painted in code for the UI: a shape function gives the colour at each point of the
// texture (pixels, origin bottom left; alpha 0 outside the shape), sampled 4 x 4 per pixel so
// that edges come out smooth; and the small geometry helpers the shapes use.

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/math/math.h"
#include "engine/render/texture2d.h"

namespace game::sprite_paint {

using engine::Color;
using engine::Texture2D;
using engine::Vector2;

// A shape's colour at a point of the texture (pixels, origin bottom left); alpha 0 outside.
template <class Shade>
inline std::shared_ptr<engine::Sprite> Paint(int w, int h, Shade shade, float border = 0) {
    // 4 x 4 samples a pixel smooth the edges; colours are averaged by their coverage.
    constexpr int kSamples = 4;
    auto tex = std::make_shared<Texture2D>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    const Color c = shade(static_cast<float>(x) + (sx + 0.5f) / kSamples,
                                          static_cast<float>(y) + (sy + 0.5f) / kSamples);
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            const Color out =
                a > 0 ? Color(r / a, g / a, b / a, a / (kSamples * kSamples)) : Color::Clear();
            tex->SetPixel(x, y, out);
        }
    tex->Apply();
    // Painted again should anyone read the pixels once the device holds them.
    tex->SetPixelSource([w, h, shade] { return Paint(w, h, shade)->texture->rgba(); });
    auto sprite = engine::Sprite::FromTexture(tex);
    sprite->border = engine::Vector4(border);
    return sprite;
}

// Distance from p to the nearest point of an axis-aligned rectangle shrunk by r (0 inside).
inline float RoundedDistance(float x, float y, float w, float h, float r) {
    const float cx = std::clamp(x, r, w - r), cy = std::clamp(y, r, h - r);
    return std::hypot(x - cx, y - cy);
}

inline bool InsidePolygon(Vector2 p, const std::vector<Vector2>& poly) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Vector2 a = poly[i], b = poly[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            in = !in;
    }
    return in;
}

inline float DistanceToOutline(Vector2 p, const std::vector<Vector2>& poly) {
    float best = 1e9f;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Vector2 ab = poly[j] - poly[i];
        const float t = std::clamp(glm::dot(p - poly[i], ab) / glm::dot(ab, ab), 0.0f, 1.0f);
        best = std::min(best, glm::length(p - (poly[i] + ab * t)));
    }
    return best;
}

}  // namespace game::sprite_paint
