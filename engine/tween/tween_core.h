#pragma once
// The shared timeline of tweens and sequences (internal; game code uses Tween and Sequence).
//
// A tween waits out its delay, then runs `loops` loops of `duration` seconds each. Its playhead
// (elapsed) counts seconds since the end of the delay over all loops. Loops restart from the
// start or, in yoyo mode, run every second loop backwards. A tween bound to a target dies quietly
// (no callbacks, no more value changes) once the target is destroyed.

#include <functional>
#include <limits>
#include <memory>

#include "engine/core/object.h"
#include "engine/tween/easing.h"

namespace engine {

enum class LoopType { Restart, Yoyo };

namespace detail {

class TweenCore {
  public:
    enum class Move {
        Play,  // normal progress: every callback on the way fires
        Jump,  // Goto, Restart, rewinds: only OnUpdate and reaching the end fire
    };

    TweenCore() = default;
    virtual ~TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    // Settings; meant to be set before the tween starts.
    float duration = 0;  // one loop, seconds
    float delay = 0;     // seconds before the first loop
    int loops = 1;       // -1: forever
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    bool relative = false;  // the end value is an offset from the start value
    bool unscaled = false;  // runs on the real clock, ignoring Time::timeScale
    bool autoKill = true;   // killed when complete; otherwise kept for Restart / Goto
    Ref<Object> target;
    bool hasTarget = false;
    std::function<void()> onPlay, onUpdate, onStepComplete, onComplete;

    // Controls (no effect once killed; nested tweens are driven by their sequence only).
    void Play();
    void Pause();
    void Restart(bool includeDelay);
    void Rewind();
    void Goto(double t, bool andPlay);
    void Complete();
    void Kill(bool complete);
    // Killed without callbacks or value changes (target gone, scene unloaded).
    virtual void KillQuietly() { killed_ = true; }

    // One frame of the manager: dt seconds on this tween's clock.
    void Step(float dt);

    bool killed() const { return killed_; }
    bool playing() const { return playing_ && !killed_; }
    bool complete() const { return complete_; }
    bool nested() const { return nested_; }
    bool started() const { return started_; }
    double elapsed() const { return elapsed_; }
    int completedLoops() const;
    bool infinite() const { return loops < 0 && duration > 0; }
    // Length of all loops (infinity for infinite loops).
    double FullDuration() const {
        if (duration <= 0) return 0;
        return loops < 0 ? std::numeric_limits<double>::infinity()
                         : static_cast<double>(duration) * loops;
    }
    // Time a sequence gives this tween: delay plus all loops.
    double SpanInSequence() const { return delay + FullDuration(); }

    // A sequence takes this tween over: it leaves the manager, never auto-kills, and runs a
    // finite number of loops.
    void AdoptBy();
    // Driven by a sequence: `local` seconds since this tween's place in the sequence.
    void SeqGoto(double local, Move mode);

    virtual bool TargetLost() const { return hasTarget && !target; }
    // Not killed, and the target (if any) still there; kills quietly otherwise.
    bool Usable() {
        if (killed_) return false;
        if (TargetLost()) {
            KillQuietly();
            return false;
        }
        return true;
    }

  protected:
    // Captures start values; runs once, when the tween first starts (after its delay).
    virtual void Startup() {}
    // Shows the state at `pos` seconds into one loop, already turned around for yoyo loops.
    virtual void ApplyPosition(double pos, Move mode) = 0;

    // Moves the playhead to `to` seconds after the delay.
    void MoveTo(double to, Move mode);
    // Back to the start of the first loop, showing it; sequences also rewind their parts.
    virtual void ResetToStart();
    void EnsureStarted() {
        if (!started_) {
            started_ = true;
            Startup();
        }
    }
    // Runs fn if set; false when the callback killed this tween.
    bool Fire(const std::function<void()>& fn) {
        if (fn) fn();
        return !killed_;
    }
    bool killed_ = false;

  private:
    void ApplyLoop(int loop, double posInLoop, Move mode);

    bool playing_ = true;
    bool started_ = false;
    bool complete_ = false;
    bool delayDone_ = false;
    bool playFired_ = false;
    bool nested_ = false;
    double delayElapsed_ = 0;
    double elapsed_ = 0;
    int loop_ = 0;
};

}  // namespace detail
}  // namespace engine
