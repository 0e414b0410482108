/*
 * Paints the shared panel pictures in code and assembles dimming layers, boxes, texts and buttons
 * around them. The fixed pictures are function-local statics: the first call paints, later calls
 * hand out the same sprite, so controls built many times share one copy. The builders let the
 * engine create a control, then set its sprite, stretching and offsets, and return the component
 * for further placing. Phrase labels are created empty and get their words from a LocalizedText
 * component.
 */
#include "prefabs/panel_kit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/font.h"
#include "engine/render/texture2d.h"
#include "engine/ui/button.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "platform/localization/localized_text.h"
#include "prefabs/sprite_paint.h"

namespace game {

namespace panel_kit {

namespace {

using engine::Color;
using engine::Texture2D;
using engine::Vector2;
using engine::ui::RectTransform;
using namespace sprite_paint;

constexpr int kRoundedSize = 64;
// The border, in pixels, that nine-slicing leaves unstretched. It must be at least kCornerRadius,
// or the curve would reach into the stretched middle: 20 against 16 leaves 4 to spare, and 24 of
// the 64 pixels stretch.
constexpr float kSlice = 20;

}  // namespace

std::shared_ptr<engine::Sprite> RoundedSprite() {
    static const auto sprite = Paint(
        kRoundedSize, kRoundedSize,
        [](float x, float y) {
            const float n = kRoundedSize;
            return RoundedDistance(x, y, n, n, kCornerRadius) <= kCornerRadius ? Color::White()
                                                                               : Color::Clear();
        },
        kSlice);
    return sprite;
}

std::shared_ptr<engine::Sprite> ButtonSprite() {
    // The darker lower lip makes the button read as something to press.
    static const auto sprite = Paint(
        kRoundedSize, kRoundedSize,
        [](float x, float y) {
            const float n = kRoundedSize;
            if (RoundedDistance(x, y, n, n, kCornerRadius) > kCornerRadius) return Color::Clear();
            // y counts up from the bottom, so the lip is the lowest six pixels. Six is less than
            // kSlice, so the lip lies in the unstretched border and keeps its height on a tall
            // button.
            return y < 6 ? Color(0.7f, 0.7f, 0.7f, 1) : Color::White();
        },
        kSlice);
    return sprite;
}

std::shared_ptr<engine::Sprite> DiscSprite() {
    static const auto sprite = Paint(64, 64, [](float x, float y) {
        // Radius 31 in a half-width of 32 leaves a clear pixel around the disc, room for the
        // smoothed edge.
        return std::hypot(x - 32, y - 32) <= 31 ? Color::White() : Color::Clear();
    });
    return sprite;
}

std::shared_ptr<engine::Sprite> PlaySprite() {
    static const auto sprite = Paint(64, 64, [](float x, float y) {
        // Static because the shade function runs for many points. The corners average to x = 28.7,
        // left of the picture's middle at 32.
        static const std::vector<Vector2> tri = {{14, 6}, {58, 32}, {14, 58}};
        return InsidePolygon({x, y}, tri) ? Color::White() : Color::Clear();
    });
    return sprite;
}

std::shared_ptr<engine::Sprite> StarSprite() {
    static const auto sprite = Paint(96, 96, [](float x, float y) {
        static const std::vector<Vector2> star = [] {
            std::vector<Vector2> v;
            for (int i = 0; i < 10; ++i) {
                // Ten corners, 36 degrees apart, alternate between tips at radius 46 and notches
                // at 19, starting straight up: i = 0 gives (48, 92), i = 1 about (36.8, 61.4).
                const float r = i % 2 == 0 ? 46.0f : 19.0f;
                const float a = (90.0f + 36.0f * static_cast<float>(i)) * engine::kDeg2Rad;
                v.emplace_back(48 + r * std::cos(a), 46 + r * std::sin(a));
            }
            return v;
        }();
        const Vector2 p(x, y);
        // The inside test must come first: points just outside are close to the outline too, and
        // would otherwise be painted as rim. So the rim grows 4.5 pixels inwards.
        if (!InsidePolygon(p, star)) return Color::Clear();
        return DistanceToOutline(p, star) < 4.5f ? Color::Hex(0xB7791F) : Color::Hex(0xF2C14E);
    });
    return sprite;
}

std::shared_ptr<engine::Sprite> PaintedSprite(int w, int h,
                                              const std::function<Color(float, float)>& shade) {
    // Nothing is cached here: each call paints anew, so a caller that needs the picture repeatedly
    // should keep the pointer.
    return Paint(w, h, shade);
}

void Anchor(engine::ui::RectTransform* rt, Vector2 at, Vector2 pos, Vector2 size) {
    // With both anchors on one point, sizeDelta is the full size. Example: at (0.5, 1) with pos
    // (0, -20) puts the top edge 20 units below the parent's top, centred.
    rt->anchorMin = rt->anchorMax = rt->pivot = at;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
}

engine::ui::Image* Backdrop(engine::Scene& s, std::string name, engine::Transform* parent) {
    engine::ui::Image* dim = engine::ui::CreateImage(s, std::move(name), parent, Vector2(0), kDim);
    dim->rectTransform()->Stretch();
    dim->raycastTarget = true;
    return dim;
}

RectTransform* Box(engine::Scene& s, engine::Transform* parent, Vector2 size) {
    RectTransform* box = engine::ui::CreateRect(s, "Box", parent, size);
    Anchor(box, Vector2(0.5f), Vector2(0), size);
    // The shadow is created before the paper so that the paper draws over it, and both precede
    // whatever the caller adds to the box.
    engine::ui::Image* shadow =
        engine::ui::CreateImage(s, "Shadow", box->transform(), Vector2(0), Color(0, 0, 0, 0.3f));
    engine::ui::Image* paper =
        engine::ui::CreateImage(s, "Paper", box->transform(), Vector2(0), kPaper);
    for (engine::ui::Image* img : {shadow, paper}) {
        img->sprite = RoundedSprite();
        img->type = engine::ui::Image::Type::Sliced;
        img->rectTransform()->Stretch();
    }
    shadow->raycastTarget = false;
    // Equal offsets at both corners move the stretched shadow 8 units down without changing its
    // size.
    shadow->rectTransform()->SetOffsetMin(Vector2(0, -8));
    shadow->rectTransform()->SetOffsetMax(Vector2(0, -8));
    return box;
}

engine::ui::Text* PhraseText(engine::Scene& s, std::string name, engine::Transform* parent,
                             const std::string& phrase, Vector2 size, float top, int fontSize,
                             bool bold) {
    engine::ui::Text* t =
        engine::ui::CreateText(s, std::move(name), parent, size, "", fontSize, kInk);
    engine::ui::RectTransform* rt = t->rectTransform();
    rt->anchorMin = rt->anchorMax = rt->pivot = Vector2(0.5f, 1);
    // y points up, so the distance below the top edge is negated.
    rt->anchoredPosition = Vector2(0, -top);
    t->alignment = engine::TextAnchor::MiddleCenter;
    if (bold) t->font = engine::Font::Default(true);
    // Some phrases run longer in Russian: shrink rather than spill out of the box.
    t->resizeTextForBestFit = true;
    t->resizeTextMaxSize = fontSize;
    // Keeps the minimum from exceeding the maximum: a font size of 12 gives 12 to 12, while 30
    // gives 16 to 30.
    t->resizeTextMinSize = std::min(fontSize, 16);
    t->gameObject()->AddComponent<LocalizedText>()->SetPhrase(phrase);
    return t;
}

engine::ui::Button* PhraseButton(engine::Scene& s, std::string name, engine::Transform* parent,
                                 const std::string& phrase, Vector2 size, ButtonStyle style) {
    const bool primary = style == ButtonStyle::Primary;
    engine::ui::Button* b = engine::ui::CreateButton(s, std::move(name), parent, size, "",
                                                     primary ? kPrimary : kSecondary);
    auto* img = b->GetComponent<engine::ui::Image>();
    img->sprite = ButtonSprite();
    img->type = engine::ui::Image::Type::Sliced;
    b->colors.pressedColor = Color(0.72f, 0.72f, 0.72f, 1);

    // The label is found by its child name "Text" and used without a check, so CreateButton has to
    // keep that name.
    auto* label = b->transform()->Find("Text")->gameObject()->GetComponent<engine::ui::Text>();
    // About a third of the button's height, within 24 to 34: a height of 60 gives 24, 80 gives 27,
    // 120 gives 34.
    const int fontSize = static_cast<int>(std::clamp(size.y * 0.34f, 24.0f, 34.0f));
    label->fontSize = fontSize;
    label->color = primary ? Color::White() : kInk;
    if (primary) label->font = engine::Font::Default(true);
    label->resizeTextForBestFit = true;
    label->resizeTextMaxSize = fontSize;
    label->resizeTextMinSize = 16;
    // Clear of the rounded corners, and of the lip at the bottom.
    label->rectTransform()->SetOffsetMin(Vector2(18, 10));
    label->rectTransform()->SetOffsetMax(Vector2(-18, -6));
    label->gameObject()->AddComponent<LocalizedText>()->SetPhrase(phrase);
    return b;
}

// The play picture is half the disc's diameter and is nudged right by 4% of it, to balance the
// triangle's weight: for size 50 it is 25 wide and moved by 2.
engine::ui::Image* AdvertMark(engine::Scene& s, std::string name, engine::Transform* parent,
                              float size) {
    engine::ui::Image* disc =
        engine::ui::CreateImage(s, std::move(name), parent, Vector2(size), kAdvert);
    disc->sprite = DiscSprite();
    disc->raycastTarget = false;
    engine::ui::Image* play =
        engine::ui::CreateImage(s, "Play", disc->transform(), Vector2(size * 0.5f));
    play->sprite = PlaySprite();
    play->raycastTarget = false;
    // The triangle's weight sits left of its box's centre.
    play->rectTransform()->anchoredPosition = Vector2(size * 0.04f, 0);
    return disc;
}

}  // namespace panel_kit

}  // namespace game
