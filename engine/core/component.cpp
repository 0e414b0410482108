/*
 * Forwards a component's calls to its object and scene. State changes go to the scene, which
 * drives the lifecycle, while delayed calls and routines go to the scene's scheduler with this
 * component as owner, so they can later be cancelled or queried by owner. All of it goes through
 * gameObject_, which is null until the component is attached, so none of it may be called from a
 * constructor.
 */
#include "engine/core/component.h"

#include "engine/core/scene.h"

namespace engine {

Transform* Component::transform() const {
    return gameObject_->transform();
}
Scene* Component::scene() const {
    return gameObject_->scene();
}

void Component::SetEnabled(bool on) {
    // Setting the same value again does not reach the scene.
    if (enabled_ == on) return;
    enabled_ = on;
    scene()->RefreshComponent(this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_->activeInHierarchy();
}

InvokeHandle Component::Invoke(std::function<void()> fn, float delay) {
    // An empty name and a period of -1 mark an unnamed call that does not repeat.
    return scene()->scheduler().Invoke(this, {}, std::move(fn), delay, -1);
}
InvokeHandle Component::Invoke(std::string name, std::function<void()> fn, float delay) {
    return scene()->scheduler().Invoke(this, std::move(name), std::move(fn), delay, -1);
}
InvokeHandle Component::InvokeRepeating(std::string name, std::function<void()> fn, float first,
                                        float period) {
    // The period is clamped so that a negative one, say -0.5, becomes 0 and is not mistaken for
    // the -1 of a single call.
    return scene()->scheduler().Invoke(this, std::move(name), std::move(fn), first,
                                       std::max(period, 0.0f));
}
void Component::CancelInvoke() {
    scene()->scheduler().CancelAll(this);
}
void Component::CancelInvoke(InvokeHandle h) {
    scene()->scheduler().Cancel(h);
}
void Component::CancelInvoke(std::string_view name) {
    scene()->scheduler().CancelNamed(this, name);
}
bool Component::IsInvoking() const {
    return scene()->scheduler().IsInvoking(this);
}
bool Component::IsInvoking(std::string_view name) const {
    return scene()->scheduler().IsInvoking(this, name);
}

RoutineHandle Component::StartCoroutine(Routine r) {
    // Like the engines we learn from: a routine can't start on an inactive object.
    if (!gameObject_->activeInHierarchy()) return 0;
    // Only the object's active state is checked, so a disabled component can still start routines;
    // 0 means refused.
    return scene()->scheduler().Start(this, std::move(r));
}
void Component::StopCoroutine(RoutineHandle h) {
    scene()->scheduler().Stop(h);
}
void Component::StopAllCoroutines() {
    scene()->scheduler().StopAll(this);
}

}  // namespace engine
