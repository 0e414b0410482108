/*
 * Builds each UI tween from one field accessor. The public functions pass a lambda that returns a
 * reference to the field, and FieldTween turns it into the getter and setter that Tween::To takes,
 * with the component's Transform as the target. The X and Y variants read and write one coordinate
 * and leave the other alone, so one of each can run on the same rectangle at once.
 */
#include "engine/tween/ui_tweens.h"

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"

namespace engine {

namespace {

// A tween of one field of a component, which it stops touching once the component is gone.
template <class T, class C, class Field>
Tween FieldTween(C* c, Field field, const T& end, float duration) {
    // Tested before c->transform() below dereferences the pointer.
    if (!c) return Tween();
    Ref<C> ref(c);
    // Both lambdas hold the Ref, not the raw pointer: once the component is gone, reads give T{}
    // and writes are dropped.
    return Tween::To<T>([ref, field] { return ref ? field(*ref.get()) : T{}; },
                        [ref, field](const T& v) {
                            if (C* r = ref.get()) field(*r) = v;
                        },
                        end, duration)
        .SetTarget(c->transform());
}

}  // namespace

Tween DOAnchorPos(ui::RectTransform* rt, const Vector2& end, float duration) {
    return FieldTween<Vector2>(
        rt, [](ui::RectTransform& r) -> Vector2& { return r.anchoredPosition; }, end, duration);
}

Tween DOAnchorPosX(ui::RectTransform* rt, float end, float duration) {
    return FieldTween<float>(
        rt, [](ui::RectTransform& r) -> float& { return r.anchoredPosition.x; }, end, duration);
}

Tween DOAnchorPosY(ui::RectTransform* rt, float end, float duration) {
    return FieldTween<float>(
        rt, [](ui::RectTransform& r) -> float& { return r.anchoredPosition.y; }, end, duration);
}

Tween DOSizeDelta(ui::RectTransform* rt, const Vector2& end, float duration) {
    return FieldTween<Vector2>(
        rt, [](ui::RectTransform& r) -> Vector2& { return r.sizeDelta; }, end, duration);
}

Tween DOColor(ui::Graphic* g, const Color& end, float duration) {
    return FieldTween<Color>(
        g, [](ui::Graphic& r) -> Color& { return r.color; }, end, duration);
}

Tween DOFillAmount(ui::Image* img, float end, float duration) {
    return FieldTween<float>(
        img, [](ui::Image& r) -> float& { return r.fillAmount; }, end, duration);
}

}  // namespace engine
