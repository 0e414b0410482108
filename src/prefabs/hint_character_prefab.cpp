/*
 * Registers a template that places a character picture on the UI, with the picture painted in code
 * instead of loaded from an image. The first build of the template tests every pixel against a
 * stack of ellipses and bands and turns the result into a sprite. Later builds make a new UI image
 * around that same sprite.
 */
#include "prefabs/hint_character_prefab.h"

#include <cmath>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/texture2d.h"
#include "engine/resources/resources.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace game {

namespace {

using engine::Color;

constexpr int kW = 240;
constexpr int kH = 320;

// Points on the rim count as inside; rx and ry are divisors, so they must not be zero.
bool InEllipse(int x, int y, float cx, float cy, float rx, float ry) {
    const float dx = (static_cast<float>(x) - cx) / rx;
    const float dy = (static_cast<float>(y) - cy) / ry;
    return dx * dx + dy * dy <= 1;
}

// Henry from the chest up: a blue work coat with a red scarf, a round face, a cap with a peak,
// eyes and a smile; painted back to front so that later shapes lie over earlier ones.
std::shared_ptr<engine::Sprite> DrawHenry() {
    auto tex = std::make_shared<engine::Texture2D>(kW, kH, Color::Clear());
    const Color outline = Color::Hex(0x2B1D14);
    const Color coat = Color::Hex(0x33507A);
    const Color scarf = Color::Hex(0xC8402E);
    const Color skin = Color::Hex(0xF2C9A0);
    const Color cap = Color::Hex(0x3A3F47);
    const Color eye = Color::Hex(0x2B1D14);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            // The last matching shape wins, so the order of these tests is the layering; y grows
            // upwards, from the chest at 0 to the cap.
            Color c = Color::Clear();
            if (InEllipse(x, y, 120, 0, 118, 150)) c = outline;
            if (InEllipse(x, y, 120, 0, 112, 144)) c = coat;
            if (InEllipse(x, y, 120, 140, 46, 18)) c = scarf;
            if (InEllipse(x, y, 120, 205, 66, 76)) c = outline;
            if (InEllipse(x, y, 120, 205, 61, 71)) c = skin;
            // The cut at 238 keeps the cap's ellipse off the face.
            if (y > 238 && InEllipse(x, y, 120, 246, 70, 50)) c = cap;
            if (y > 228 && y < 244 && x > 40 && x < 200) c = cap;
            for (float ex : {98.0f, 142.0f})
                if (InEllipse(x, y, ex, 208, 7, 9)) c = eye;
            const float dx = static_cast<float>(x - 120);
            // A parabola 26 pixels to each side: y is 172 in the middle and about 179 at dx = 25,
            // so the corners turn up.
            if (std::abs(dx) < 26 && std::abs(static_cast<float>(y) - (172 + dx * dx / 90)) < 3)
                c = eye;
            tex->SetPixel(x, y, c);
        }
    }
    tex->Apply();
    return engine::Sprite::FromTexture(tex);
}

engine::GameObject* BuildHintCharacter(engine::Scene& s) {
    static const std::shared_ptr<engine::Sprite> henry = DrawHenry();
    engine::ui::Image* img =
        engine::ui::CreateImage(s, "Henry", nullptr, engine::Vector2(kW, kH), Color::White());
    img->sprite = henry;
    img->raycastTarget = false;
    engine::ui::RectTransform* rt = img->rectTransform();
    // Anchors and pivot share the bottom centre, so the picture stands on its parent's lower edge
    // at any parent size.
    rt->anchorMin = rt->anchorMax = engine::Vector2(0.5f, 0);
    rt->pivot = engine::Vector2(0.5f, 0);
    return img->gameObject();
}

}  // namespace

void RegisterHintCharacterPrefab() {
    engine::Resources::RegisterPrefab(kHintCharacterPrefab, BuildHintCharacter);
}

}  // namespace game
