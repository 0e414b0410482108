#include "prefabs/rescue_icons.h"

#include <array>
#include <cmath>
#include <vector>

#include "prefabs/sprite_paint.h"

namespace game {

namespace {

using namespace sprite_paint;

const Color kOrange = Color::Hex(0xF28C28);
const Color kSteel = Color::Hex(0x4C535C);
const Color kSleeper = Color::Hex(0x8A6A4A);
const Color kRed = Color::Hex(0xD7263D);

// Distance from p to the segment a-b.
float ToSegment(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t));
}

// p turned by deg degrees about c.
Vector2 Turn(Vector2 p, Vector2 c, float deg) {
    const float r = deg * engine::kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
    const Vector2 d = p - c;
    return c + Vector2(d.x * cs - d.y * sn, d.x * sn + d.y * cs);
}

// A polygon of `points` corners alternating between radii r0 and r1, the first straight up.
std::vector<Vector2> Star(Vector2 c, int points, float r0, float r1) {
    std::vector<Vector2> v;
    for (int i = 0; i < points * 2; ++i) {
        const float r = i % 2 == 0 ? r0 : r1;
        const float a = (90.0f + 180.0f * static_cast<float>(i) / points) * engine::kDeg2Rad;
        v.emplace_back(c.x + r * std::cos(a), c.y + r * std::sin(a));
    }
    return v;
}

// A wrench lying from lower left to upper right: a round head with an open jaw, and a handle.
bool InWrench(Vector2 p) {
    const Vector2 head(41, 41);
    // In the wrench's own frame the handle runs along -x from the head.
    const Vector2 q = Turn(p, head, -45);
    const bool handle = ToSegment(q, head, head - Vector2(34, 0)) <= 5.5f;
    const bool ring = glm::length(q - head) <= 12.5f;
    const bool jaw = q.x > head.x - 1 && std::abs(q.y - head.y) < 5;
    return (handle || ring) && !jaw;
}

}  // namespace

std::shared_ptr<engine::Sprite> WrenchSprite() {
    static const auto sprite = Paint(64, 64, [](float x, float y) {
        const Vector2 p(x, y);
        if (glm::length(p - Vector2(32)) > 31) return Color::Clear();
        return InWrench(p) ? Color::White() : kOrange;
    });
    return sprite;
}

std::shared_ptr<engine::Sprite> RemoveTrackSprite() {
    static const auto sprite = Paint(64, 64, [](float x, float y) {
        const Vector2 p(x, y);
        // A red badge with a white cross at the lower right, like the targets on the field.
        const Vector2 badge(44, 18);
        const float toBadge = glm::length(p - badge);
        if (toBadge <= 15) {
            const Vector2 q = Turn(p, badge, 45);
            const bool cross = (std::abs(q.x - badge.x) < 2.6f || std::abs(q.y - badge.y) < 2.6f) &&
                               toBadge < 10.5f;
            return cross ? Color::White() : kRed;
        }
        if (toBadge <= 17.5f) return Color::Clear();
        // A short piece of track from the lower left to the upper right.
        const Vector2 q = Turn(p, Vector2(32), -45);
        const float across = q.y - 32, along = q.x - 32;
        if (std::abs(along) > 27) return Color::Clear();
        if (std::abs(std::abs(across) - 7) < 2.2f) return kSteel;
        const float inSleeper = std::fmod(along + 60, 9.0f);
        if (std::abs(across) < 12 && inSleeper < 4) return kSleeper;
        return Color::Clear();
    });
    return sprite;
}

std::shared_ptr<engine::Sprite> CitySymbolSprite(ColorOfTrain colour) {
    static const std::array<std::shared_ptr<engine::Sprite>, 6> sprites = [] {
        std::array<std::shared_ptr<engine::Sprite>, 6> out;
        const Vector2 c(32);
        const std::vector<std::vector<Vector2>> polygons = {
            {},                                        // circle
            {{32, 55}, {54, 16}, {10, 16}},            // triangle
            {{14, 14}, {50, 14}, {50, 50}, {14, 50}},  // square
            {{32, 57}, {52, 32}, {32, 7}, {12, 32}},   // diamond
            {},                                        // cross
            Star(c, 5, 26, 11),                        // star
        };
        for (size_t i = 0; i < out.size(); ++i) {
            out[i] = Paint(64, 64, [i, c, poly = polygons[i]](float x, float y) {
                const Vector2 p(x, y);
                bool in = false;
                if (i == 0)
                    in = glm::length(p - c) <= 18;
                else if (i == 4)
                    in = (std::abs(p.x - c.x) <= 6.5f && std::abs(p.y - c.y) <= 23) ||
                         (std::abs(p.y - c.y) <= 6.5f && std::abs(p.x - c.x) <= 23);
                else
                    in = InsidePolygon(p, poly);
                return in ? Color::White() : Color::Clear();
            });
        }
        return out;
    }();
    const int n = static_cast<int>(colour);
    if (n < 1 || n > 6) return nullptr;
    return sprites[static_cast<size_t>(n - 1)];
}

}  // namespace game
