#pragma once
// Per-scene owner of running tweens and sequences.
//
// The frame loop calls Update once per frame, after the delayed calls and routines and before
// LateUpdate. Update advances every live tween by this frame's step of its clock (scaled
// Time::deltaTime, or Time::unscaledDeltaTime for SetUpdate(true)), in creation order. A tween
// made before Update in a frame (in Update, Start, a delayed call, a routine) gets its first step
// in that same frame; one made during Update (in a tween callback) waits for the next frame.
// Killed tweens are dropped at the end of Update. When the scene ends, every tween dies quietly.

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/scene.h"
#include "engine/tween/tween_core.h"

namespace engine {

class TweenManager : public SceneService {
  public:
    explicit TweenManager(Scene& scene) : scene_(scene) {}
    ~TweenManager() override;

    void Update();

    // Takes a new top-level tween (Tween::To and friends do this).
    void Add(std::shared_ptr<detail::TweenCore> t);

    // Kills the tweens (not parts of sequences) whose target is target; with complete, each
    // goes to its end first and fires OnComplete. Returns how many were killed.
    int KillTweensOf(const Object* target, bool complete = false);
    int KillTweensOf(const Transform* t, bool complete = false);
    void KillAll(bool complete = false);

    // Tweens alive and not inside a sequence.
    size_t liveCount() const;
    // True when a live tween plays on a clock that moves (the real clock, or the game clock
    // while the time scale is above 0): the next frame will look different.
    bool advancing() const;
    Scene& scene() const { return scene_; }

  private:
    template <class F>
    int KillWhere(F&& pred, bool complete);

    Scene& scene_;
    std::vector<std::shared_ptr<detail::TweenCore>> tweens_;
    std::vector<std::shared_ptr<detail::TweenCore>> added_;  // wait for the next Update
};

// Shorthands on the active scene.
int KillTweensOf(const Object* target, bool complete = false);
int KillTweensOf(const Transform* t, bool complete = false);

}  // namespace engine
