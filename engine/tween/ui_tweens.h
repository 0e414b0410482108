#pragma once
// Tweens of a RectTransform's anchored position, bound to its GameObject (they die quietly with
// it) and made on the active scene; a null rectangle gives a dead handle. Reference units.

#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"

namespace engine {

Tween DOAnchorPos(ui::RectTransform* rt, const Vector2& end, float duration);
Tween DOAnchorPosX(ui::RectTransform* rt, float end, float duration);

}  // namespace engine

namespace engine::ui {
class Graphic;
}
namespace engine {
// The graphic's colour (tint and alpha); a null graphic gives a dead handle.
Tween DOColor(ui::Graphic* g, const Color& end, float duration);
}  // namespace engine
