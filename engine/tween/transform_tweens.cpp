/*
 * Turns each Transform shorthand into a tween whose getter and setter lambdas hold the raw
 * Transform pointer and read or write one property. Moves and scales go through Bound and so
 * through Tween::To, while rotations and shakes build their tweener by hand, because they need
 * settings that To does not take, and launch it themselves. Both ways end in SetTarget(t), which
 * ties the tween to the GameObject so that the lambdas are no longer run once it is destroyed.
 */
#include "engine/tween/transform_tweens.h"

#include "engine/core/game_object.h"
#include "engine/tween/shake_tweener.h"

namespace engine {

namespace {

// The core is killed and never launched, so the handle is not empty but inactive: chained setters
// return it unchanged, and the null getter and setter are never called.
Tween Dead() {
    auto core = std::make_shared<detail::ValueTweener<float>>(nullptr, nullptr, 0.0f);
    core->KillQuietly();
    return Tween(core);
}

template <class T>
Tween Bound(Transform* t, std::function<T()> get, std::function<void(const T&)> set, const T& end,
            float duration) {
    // Checked before the tween is made, because the lambdas dereference t without a check of their
    // own.
    if (!t) return Dead();
    return Tween::To<T>(std::move(get), std::move(set), end, duration).SetTarget(t);
}

// One axis of the world (local = false) or local position.
Tween MoveAxis(Transform* t, int axis, bool local, float end, float duration) {
    return Bound<float>(
        t, [t, axis, local] { return (local ? t->localPosition() : t->position())[axis]; },
        [t, axis, local](const float& v) {
            // The whole position is read afresh on every write and only one component replaced, so
            // tweens on different axes can run together. If an X tween writes 3 while a Y tween
            // has brought y to 5, the result keeps y at 5.
            Vector3 p = local ? t->localPosition() : t->position();
            p[axis] = v;
            local ? t->SetLocalPosition(p) : t->SetPosition(p);
        },
        end, duration);
}

Tween Rotate(Transform* t, bool local, const Vector3& end, float duration, RotateMode mode) {
    if (!t) return Dead();
    auto core = std::make_shared<detail::ValueTweener<Vector3>>(
        [t, local] { return local ? t->localEulerAngles() : t->eulerAngles(); },
        [t, local](const Vector3& e) { local ? t->SetLocalEulerAngles(e) : t->SetEulerAngles(e); },
        end);
    core->duration = duration;
    // From 350 to 10 degrees, Fast turns 20 degrees forward through 360, while FastBeyond360 turns
    // 340 degrees back.
    core->shortestAngles = mode == RotateMode::Fast;
    detail::Launch(core);
    return Tween(core).SetTarget(t);
}

}  // namespace

Tween DOMove(Transform* t, const Vector3& end, float duration) {
    return Bound<Vector3>(
        t, [t] { return t->position(); }, [t](const Vector3& p) { t->SetPosition(p); }, end,
        duration);
}
Tween DOMoveX(Transform* t, float end, float duration) {
    return MoveAxis(t, 0, false, end, duration);
}
Tween DOMoveY(Transform* t, float end, float duration) {
    return MoveAxis(t, 1, false, end, duration);
}
Tween DOMoveZ(Transform* t, float end, float duration) {
    return MoveAxis(t, 2, false, end, duration);
}

Tween DOLocalMove(Transform* t, const Vector3& end, float duration) {
    return Bound<Vector3>(
        t, [t] { return t->localPosition(); }, [t](const Vector3& p) { t->SetLocalPosition(p); },
        end, duration);
}
Tween DOLocalMoveX(Transform* t, float end, float duration) {
    return MoveAxis(t, 0, true, end, duration);
}
Tween DOLocalMoveY(Transform* t, float end, float duration) {
    return MoveAxis(t, 1, true, end, duration);
}
Tween DOLocalMoveZ(Transform* t, float end, float duration) {
    return MoveAxis(t, 2, true, end, duration);
}

Tween DOScale(Transform* t, const Vector3& end, float duration) {
    return Bound<Vector3>(
        t, [t] { return t->localScale(); }, [t](const Vector3& s) { t->SetLocalScale(s); }, end,
        duration);
}
Tween DOScale(Transform* t, float end, float duration) {
    return DOScale(t, Vector3(end), duration);
}

Tween DORotate(Transform* t, const Vector3& endEuler, float duration, RotateMode mode) {
    return Rotate(t, false, endEuler, duration, mode);
}
Tween DOLocalRotate(Transform* t, const Vector3& endEuler, float duration, RotateMode mode) {
    return Rotate(t, true, endEuler, duration, mode);
}

Tween DOShakePosition(Transform* t, float duration, float strength, int vibrato, float randomness,
                      bool fadeOut) {
    return DOShakePosition(t, duration, Vector3(strength), vibrato, randomness, fadeOut);
}

Tween DOShakePosition(Transform* t, float duration, const Vector3& strength, int vibrato,
                      float randomness, bool fadeOut) {
    if (!t) return Dead();
    auto core = std::make_shared<detail::ShakeTweener>(
        [t] { return t->localPosition(); }, [t](const Vector3& p) { t->SetLocalPosition(p); },
        strength, vibrato, randomness, fadeOut);
    // Launch only queues the core for the manager's next Update, so settings chained on the
    // returned handle are in place before the path is drawn at the first start.
    core->duration = duration;
    detail::Launch(core);
    return Tween(core).SetTarget(t);
}

}  // namespace engine
