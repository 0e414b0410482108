#pragma once
// Tweens of a RectTransform's anchored position, bound to its GameObject (they die quietly with
// it) and made on the active scene; a null rectangle gives a dead handle. Reference units.

#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"

namespace engine {

Tween DOAnchorPos(ui::RectTransform* rt, const Vector2& end, float duration);
Tween DOAnchorPosX(ui::RectTransform* rt, float end, float duration);
Tween DOAnchorPosY(ui::RectTransform* rt, float end, float duration);
// The size delta (the rectangle's size when its anchors meet).
Tween DOSizeDelta(ui::RectTransform* rt, const Vector2& end, float duration);

}  // namespace engine

namespace engine::ui {
class Graphic;
class Image;
}  // namespace engine::ui
namespace engine {
// The graphic's colour (tint and alpha); a null graphic gives a dead handle.
Tween DOColor(ui::Graphic* g, const Color& end, float duration);
// A filled image's fill amount (0..1); a null image gives a dead handle.
Tween DOFillAmount(ui::Image* img, float end, float duration);
}  // namespace engine
