#include "prefabs/rail_button_icons.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "engine/math/math.h"
#include "engine/render/texture2d.h"

namespace game {

namespace {

using engine::Color;
using engine::Vector2;

constexpr int kIconSize = 96;
constexpr float kSquash = 0.6f;  // the field's depth, flattened less than on screen to stay clear
constexpr float kRadius = 20;
constexpr int kPathSteps = 40;

struct Segment {
    Vector2 a, b;
};

float DistanceToSegment(Vector2 p, const Segment& s) {
    const Vector2 ab = s.b - s.a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0 ? std::clamp(glm::dot(p - s.a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (s.a + ab * t));
}

// A point of the piece in its own frame, position p from its beg point, offset sideways by
// `across` (towards the outside of the curve), turned by the piece's yaw and seen from the camera.
Vector2 PiecePoint(bool quarter, float yaw, float p, float across) {
    float x, z;
    if (quarter) {
        const float bearing = (180.0f + p * 180.0f / (kRadius * 3.1415927f)) * engine::kDeg2Rad;
        const float r = kRadius + across;
        x = r * std::sin(bearing);
        z = r * std::cos(bearing);
    } else {
        x = across;
        z = -p;
    }
    const float c = std::cos(yaw * engine::kDeg2Rad), s = std::sin(yaw * engine::kDeg2Rad);
    const float wx = x * c + z * s;
    const float wz = -x * s + z * c;
    return {-wz, wx * kSquash};
}

struct Layer {
    std::vector<Segment> segments;
    float halfWidth;  // pixels
    Color color;
};

std::shared_ptr<engine::Sprite> Draw(bool quarter, int32_t rotation) {
    const float yaw = static_cast<float>(rotation);
    const float length = quarter ? kRadius * 3.1415927f * 0.5f : kRadius;
    auto line = [&](float across, float from, float to, int steps) {
        std::vector<Segment> out;
        Vector2 prev = PiecePoint(quarter, yaw, from, across);
        for (int i = 1; i <= steps; ++i) {
            const float p = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
            const Vector2 next = PiecePoint(quarter, yaw, p, across);
            out.push_back({prev, next});
            prev = next;
        }
        return out;
    };

    // Fit the ballast's extent into the icon with a margin.
    std::vector<Segment> centre = line(0, 0, length, kPathSteps);
    Vector2 lo(1e9f), hi(-1e9f);
    for (float across : {-3.6f, 3.6f}) {
        for (const Segment& s : line(across, 0, length, kPathSteps)) {
            lo = glm::min(lo, s.a);
            hi = glm::max(hi, s.a);
            lo = glm::min(lo, s.b);
            hi = glm::max(hi, s.b);
        }
    }
    const Vector2 extent = hi - lo;
    const float scale = 0.84f * static_cast<float>(kIconSize) / std::max(extent.x, extent.y);
    const Vector2 mid = (lo + hi) * 0.5f;
    auto toPixels = [&](std::vector<Segment> segs) {
        for (Segment& s : segs) {
            s.a = (s.a - mid) * scale + Vector2(kIconSize * 0.5f);
            s.b = (s.b - mid) * scale + Vector2(kIconSize * 0.5f);
        }
        return segs;
    };

    std::vector<Layer> layers;
    layers.push_back({toPixels(centre), 3.4f * scale, Color::Hex(0xB7A88C)});
    std::vector<Segment> sleepers;
    for (float p = 1.0f; p < length; p += 2.0f)
        sleepers.push_back({PiecePoint(quarter, yaw, p, -2.5f), PiecePoint(quarter, yaw, p, 2.5f)});
    layers.push_back({toPixels(sleepers), std::max(0.5f * scale, 1.2f), Color::Hex(0x6B4A2E)});
    for (float side : {-1.5f, 1.5f})
        layers.push_back({toPixels(line(side, 0, length, kPathSteps)), std::max(0.3f * scale, 1.4f),
                          Color::Hex(0x3E454E)});

    // Each layer's distance to its nearest segment, measured only near each segment: a pixel
    // farther than the half width and half a pixel from every segment is not covered anyway.
    const size_t n = static_cast<size_t>(kIconSize) * kIconSize;
    std::vector<std::vector<float>> dist(layers.size(), std::vector<float>(n, 1e9f));
    for (size_t li = 0; li < layers.size(); ++li) {
        const float reach = layers[li].halfWidth + 1.0f;
        for (const Segment& s : layers[li].segments) {
            const Vector2 lo = glm::min(s.a, s.b) - Vector2(reach),
                          hi = glm::max(s.a, s.b) + Vector2(reach);
            const int x0 = std::max(0, static_cast<int>(std::floor(lo.x)));
            const int x1 = std::min(kIconSize - 1, static_cast<int>(std::ceil(hi.x)));
            const int y0 = std::max(0, static_cast<int>(std::floor(lo.y)));
            const int y1 = std::min(kIconSize - 1, static_cast<int>(std::ceil(hi.y)));
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) {
                    const Vector2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                    float& d = dist[li][static_cast<size_t>(y) * kIconSize + x];
                    d = std::min(d, DistanceToSegment(p, s));
                }
        }
    }
    auto tex = std::make_shared<engine::Texture2D>(kIconSize, kIconSize, Color::Clear());
    for (int y = 0; y < kIconSize; ++y) {
        for (int x = 0; x < kIconSize; ++x) {
            Color out = Color::Clear();
            for (size_t li = 0; li < layers.size(); ++li) {
                const Layer& l = layers[li];
                const float d = dist[li][static_cast<size_t>(y) * kIconSize + x];
                const float cover = std::clamp(l.halfWidth - d + 0.5f, 0.0f, 1.0f);
                if (cover <= 0) continue;
                // Paint over what is below, keeping the coverage as alpha at the outer edge.
                out = Color(engine::LerpF(out.r, l.color.r, cover),
                            engine::LerpF(out.g, l.color.g, cover),
                            engine::LerpF(out.b, l.color.b, cover), std::max(out.a, cover));
            }
            tex->SetPixel(x, y, out);
        }
    }
    tex->Apply();
    // Drawn again should anyone read the pixels once the device holds them.
    tex->SetPixelSource([quarter, rotation] { return Draw(quarter, rotation)->texture->rgba(); });
    return engine::Sprite::FromTexture(tex);
}

}  // namespace

std::shared_ptr<engine::Sprite> RailButtonIcon(bool isQuarter, int32_t rotation) {
    static std::map<std::pair<bool, int32_t>, std::shared_ptr<engine::Sprite>> cache;
    auto& slot = cache[{isQuarter, rotation}];
    if (!slot) slot = Draw(isQuarter, rotation);
    return slot;
}

}  // namespace game
