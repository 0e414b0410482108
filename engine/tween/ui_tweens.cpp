#include "engine/tween/ui_tweens.h"

#include "engine/core/game_object.h"

namespace engine {

Tween DOAnchorPos(ui::RectTransform* rt, const Vector2& end, float duration) {
    if (!rt) return Tween();
    Ref<ui::RectTransform> ref(rt);
    return Tween::To<Vector2>([ref] { return ref ? ref->anchoredPosition : Vector2(0); },
                              [ref](const Vector2& v) {
                                  if (ui::RectTransform* r = ref.get()) r->anchoredPosition = v;
                              },
                              end, duration)
        .SetTarget(rt->transform());
}

Tween DOAnchorPosX(ui::RectTransform* rt, float end, float duration) {
    if (!rt) return Tween();
    Ref<ui::RectTransform> ref(rt);
    return Tween::To<float>([ref] { return ref ? ref->anchoredPosition.x : 0.0f; },
                            [ref](const float& x) {
                                if (ui::RectTransform* r = ref.get()) r->anchoredPosition.x = x;
                            },
                            end, duration)
        .SetTarget(rt->transform());
}

}  // namespace engine
