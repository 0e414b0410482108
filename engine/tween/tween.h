#pragma once
// Tweens: a value (float, Vector2, Vector3, Color) moved from where it is to an end value over a
// duration, through a getter and a setter.
//
//   Tween::To([&] { return x; }, [&](const float& v) { x = v; }, 10.0f, 2.0f)
//       .SetEase(Ease::OutBack).SetDelay(0.5f).SetLoops(2, LoopType::Yoyo).OnComplete(done);
//
// A tween is made on the active scene, starts playing at once (call Pause() to hold it) and
// captures its start value when it starts, after its delay. It dies with its scene, when it
// completes (unless SetAutoKill(false)), when killed, or quietly when its target (SetTarget, set
// by the Transform shorthands) is destroyed: then no callback fires and the value is no longer
// touched. See TweenManager for when tweens advance.
//
// Tween and Sequence are handles: cheap to copy, empty by default, and safe to use after the
// tween died (every call then does nothing, queries say "not active"). Configure a tween before
// it starts; a tween put into a sequence is driven by the sequence and ignores its own controls.

#include <functional>
#include <memory>
#include <type_traits>

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_core.h"
#include "engine/tween/value_tweener.h"

namespace engine {

class GameObject;
class Sequence;

namespace detail {

// Makes the tween run on the active scene (or kills it when there is none).
void Launch(const std::shared_ptr<TweenCore>& core);
Object* TargetOf(Transform* t);

// Settings and controls shared by Tween and Sequence; each setter returns the handle itself.
template <class Self, class Core>
class TweenControls {
  public:
    // Easing of each loop (tweens: OutQuad by default; sequences: Linear, over the whole).
    Self& SetEase(Ease e) {
        return Set([&](Core& c) { c.ease = e; });
    }
    // Seconds to wait, once, before the first loop (on the tween's own clock).
    Self& SetDelay(float seconds) {
        return Set([&](Core& c) { c.delay = seconds; });
    }
    // loops: how many times to run (-1: forever); Yoyo runs every second loop backwards.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
        return Set([&](Core& c) {
            c.loops = loops == 0 ? 1 : loops;
            c.loopType = type;
        });
    }
    // The end value is an offset from the start value.
    Self& SetRelative(bool on = true) {
        return Set([&](Core& c) { c.relative = on; });
    }
    // true: real time (runs while Time::timeScale is 0); false: the scaled game clock.
    Self& SetUpdate(bool unscaledTime) {
        return Set([&](Core& c) { c.unscaled = unscaledTime; });
    }
    // false: kept when complete, for Restart / Goto, until killed or the scene ends.
    Self& SetAutoKill(bool on) {
        return Set([&](Core& c) { c.autoKill = on; });
    }
    // The tween dies quietly when this object (component or game object) is destroyed.
    Self& SetTarget(Object* o) {
        return Set([&](Core& c) {
            c.target.Reset(o);
            c.hasTarget = o != nullptr;
        });
    }
    Self& SetTarget(Transform* t) { return SetTarget(TargetOf(t)); }

    // When it goes into play after its delay (again after each Pause or Restart).
    Self& OnPlay(std::function<void()> fn) {
        return Set([&](Core& c) { c.onPlay = std::move(fn); });
    }
    // After every change of the value.
    Self& OnUpdate(std::function<void()> fn) {
        return Set([&](Core& c) { c.onUpdate = std::move(fn); });
    }
    // At the end of each loop.
    Self& OnStepComplete(std::function<void()> fn) {
        return Set([&](Core& c) { c.onStepComplete = std::move(fn); });
    }
    // Once, when the last loop ends (never for infinite loops).
    Self& OnComplete(std::function<void()> fn) {
        return Set([&](Core& c) { c.onComplete = std::move(fn); });
    }

    Self& Play() {
        return Do([](Core& c) { c.Play(); });
    }
    Self& Pause() {
        return Do([](Core& c) { c.Pause(); });
    }
    // Back to the start and play (after the delay again when includeDelay).
    Self& Restart(bool includeDelay = true) {
        return Do([&](Core& c) { c.Restart(includeDelay); });
    }
    // Back to the start, paused.
    Self& Rewind() {
        return Do([](Core& c) { c.Rewind(); });
    }
    // To `seconds` after the delay (loops included), skipping the delay; playing when andPlay,
    // otherwise paused. Reaching the end completes the tween (OnComplete; killed if auto-kill).
    Self& Goto(float seconds, bool andPlay = false) {
        return Do([&](Core& c) { c.Goto(seconds, andPlay); });
    }
    // To the end now (OnComplete fires); nothing for infinite loops.
    void Complete() {
        Do([](Core& c) { c.Complete(); });
    }
    // Stops it for good; with complete, first goes to the end (OnComplete fires).
    void Kill(bool complete = false) {
        Do([&](Core& c) { c.Kill(complete); });
    }

    bool IsActive() const { return core_ && !core_->killed(); }
    explicit operator bool() const { return IsActive(); }
    bool IsPlaying() const { return IsActive() && core_->playing(); }
    bool IsComplete() const { return IsActive() && core_->complete(); }
    // Seconds since the end of the delay, all loops counted.
    float Elapsed() const { return IsActive() ? static_cast<float>(core_->elapsed()) : 0.0f; }
    // One loop, or all loops (infinity for infinite loops); delay excluded.
    float Duration(bool includeLoops = true) const {
        if (!core_) return 0;
        return includeLoops ? static_cast<float>(core_->FullDuration()) : core_->duration;
    }
    int CompletedLoops() const { return core_ ? core_->completedLoops() : 0; }
    bool operator==(const TweenControls& o) const { return core_ == o.core_; }

  protected:
    TweenControls() = default;
    explicit TweenControls(std::shared_ptr<Core> c) : core_(std::move(c)) {}
    template <class F>
    Self& Set(F&& f) {
        if (IsActive()) f(*core_);
        return static_cast<Self&>(*this);
    }
    template <class F>
    Self& Do(F&& f) {
        if (IsActive()) f(*core_);
        return static_cast<Self&>(*this);
    }
    std::shared_ptr<Core> core_;
};

}  // namespace detail

class Tween : public detail::TweenControls<Tween, detail::TweenCore> {
  public:
    Tween() = default;
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : TweenControls(std::move(core)) {}

    // Moves a value from getter() to end over duration seconds. T: float, Vector2, Vector3,
    // Color. The getter and setter must stay valid while the tween lives (give it a target).
    template <class T>
    static Tween To(std::type_identity_t<std::function<T()>> getter,
                    std::type_identity_t<std::function<void(const T&)>> setter, const T& end,
                    float duration) {
        auto core =
            std::make_shared<detail::ValueTweener<T>>(std::move(getter), std::move(setter), end);
        core->duration = duration;
        detail::Launch(core);
        return Tween(core);
    }
    // Fades only the alpha of a colour.
    static Tween ToAlpha(std::function<Color()> getter, std::function<void(const Color&)> setter,
                         float endAlpha, float duration);

    // A new end value (absolute): the tween runs again from its start (from the value it has now
    // when snapStartValue), playing or paused as it was; newDuration < 0 keeps the duration.
    // False when the handle is dead or its value is not of type T.
    template <class T>
    bool ChangeEndValue(const T& end, float newDuration, bool snapStartValue) {
        auto* v = IsActive() ? dynamic_cast<detail::ValueTweener<T>*>(core_.get()) : nullptr;
        if (!v || !v->Usable()) return false;
        v->ChangeEnd(end, newDuration, snapStartValue);
        return true;
    }
    template <class T>
    bool ChangeEndValue(const T& end, bool snapStartValue = false) {
        return ChangeEndValue(end, -1.0f, snapStartValue);
    }

  private:
    friend class Sequence;
};

}  // namespace engine
