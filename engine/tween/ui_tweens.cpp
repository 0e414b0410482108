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

#include "engine/ui/graphic.h"

namespace engine {

Tween DOColor(ui::Graphic* g, const Color& end, float duration) {
    if (!g) return Tween();
    Ref<ui::Graphic> ref(g);
    return Tween::To<Color>([ref] { return ref ? ref->color : Color::Clear(); },
                            [ref](const Color& c) {
                                if (ui::Graphic* r = ref.get()) r->color = c;
                            },
                            end, duration)
        .SetTarget(g->transform());
}

}  // namespace engine
