/*
 * Connects tweens to the active scene, whose TweenManager service owns and steps them; with no
 * active scene a tween is killed at once.
 */
#include "engine/tween/tween.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/tween/tween_manager.h"

namespace engine {

namespace detail {

void Launch(const std::shared_ptr<TweenCore>& core) {
    Scene* scene = Scene::Active();
    if (!scene) {
        core->KillQuietly();
        return;
    }
    scene->Service<TweenManager>().Add(core);
}

Object* TargetOf(Transform* t) {
    return t ? t->gameObject() : nullptr;
}

}  // namespace detail

Tween Tween::ToAlpha(std::function<Color()> getter, std::function<void(const Color&)> setter,
                     float endAlpha, float duration) {
    auto get = [getter] { return getter().a; };
    auto set = [getter, setter](const float& a) {
        // The colour is read again on each write, so changes made to red, green or blue during the
        // fade are kept.
        Color c = getter();
        c.a = a;
        setter(c);
    };
    return To<float>(get, set, endAlpha, duration);
}

}  // namespace engine
