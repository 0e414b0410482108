/*
 * Keeps a scene's tweens in two lists: tweens_ is stepped by Update, and added_ collects new ones
 * until the next Update merges them. This keeps tweens_ from being resized while callbacks run in
 * the loop. Killing only marks a tween; its entry stays until Update erases it, so kill, count and
 * query code walks both lists and skips killed and nested entries.
 */
#include "engine/tween/tween_manager.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace engine {

// Handles share ownership and can outlive the manager, so each tween is marked killed and later
// calls through them do nothing.
TweenManager::~TweenManager() {
    for (auto& t : tweens_)
        t->KillQuietly();
    for (auto& t : added_)
        t->KillQuietly();
}

void TweenManager::Add(std::shared_ptr<detail::TweenCore> t) {
    if (t && !t->killed()) added_.push_back(std::move(t));
}

void TweenManager::Update() {
    if (!added_.empty()) {
        tweens_.insert(tweens_.end(), std::make_move_iterator(added_.begin()),
                       std::make_move_iterator(added_.end()));
        added_.clear();
    }
    const float dt = Time::deltaTime;
    const float udt = Time::unscaledDeltaTime;
    bool drop = false;
    // Callbacks may make tweens (they go to added_) but never touch tweens_ itself.
    for (size_t i = 0, n = tweens_.size(); i < n; ++i) {
        detail::TweenCore* t = tweens_[i].get();
        t->Step(t->unscaled ? udt : dt);
        // A tween adopted by a sequence is dropped here too, since the sequence now drives it;
        // Step already ignores it in the meantime.
        drop = drop || t->killed() || t->nested();
    }
    if (drop) std::erase_if(tweens_, [](const auto& t) { return t->killed() || t->nested(); });
}

template <class F>
int TweenManager::KillWhere(F&& pred, bool complete) {
    // Kill callbacks may add tweens to added_; copy the candidates first.
    std::vector<std::shared_ptr<detail::TweenCore>> victims;
    // added_ is searched as well, so a tween can be killed before its first step. The copied
    // pointers also keep each victim alive while its callbacks run.
    for (const auto* list : {&tweens_, &added_})
        for (const auto& t : *list)
            if (!t->killed() && !t->nested() && pred(*t)) victims.push_back(t);
    for (auto& t : victims)
        t->Kill(complete);
    return static_cast<int>(victims.size());
}

int TweenManager::KillTweensOf(const Object* target, bool complete) {
    if (!target) return 0;
    return KillWhere(
        [target](const detail::TweenCore& t) { return t.hasTarget && t.target.get() == target; },
        complete);
}

int TweenManager::KillTweensOf(const Transform* t, bool complete) {
    // SetTarget stores a Transform's GameObject, so the search must compare against that and not
    // the Transform.
    return t ? KillTweensOf(t->gameObject(), complete) : 0;
}

void TweenManager::KillAll(bool complete) {
    KillWhere([](const detail::TweenCore&) { return true; }, complete);
}

bool TweenManager::advancing() const {
    // A tween still waiting out its delay counts too, because playing_ is true from creation.
    for (const auto* list : {&tweens_, &added_})
        for (const auto& t : *list)
            if (t->playing() && !t->nested() && (t->unscaled || Time::timeScale > 0)) return true;
    return false;
}

size_t TweenManager::liveCount() const {
    size_t n = 0;
    for (const auto* list : {&tweens_, &added_})
        for (const auto& t : *list)
            if (!t->killed() && !t->nested()) ++n;
    return n;
}

int KillTweensOf(const Object* target, bool complete) {
    // No active scene or no manager in it means there is nothing to kill, and the result is 0.
    TweenManager* m = Scene::Active() ? Scene::Active()->FindService<TweenManager>() : nullptr;
    return m ? m->KillTweensOf(target, complete) : 0;
}

int KillTweensOf(const Transform* t, bool complete) {
    return t ? KillTweensOf(t->gameObject(), complete) : 0;
}

}  // namespace engine
