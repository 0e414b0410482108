/*
 * Drives one playhead, elapsed_, through the delay and all loops, and decides which callbacks
 * fire. Step (from the manager), Goto and SeqGoto (from a sequence) all call EnsureStarted and
 * then MoveTo, which shows the value through ApplyPosition. User callbacks may kill the tween at
 * any point, so the code checks killed_ after them before it goes on.
 */
#include "engine/tween/tween_core.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine::detail {

int TweenCore::completedLoops() const {
    // loop_ stays on the last index at the end: after 3 loops it is 2, but 3 are reported. The
    // minimum of 1 covers a zero-length tween with loops of -1.
    if (complete_) return std::max(loops, 1);
    return loop_;
}

void TweenCore::ApplyLoop(int loop, double posInLoop, Move mode) {
    // Odd loops are mirrored: with a duration of 2, 0.5 seconds into loop 1 shows position 1.5.
    bool backwards = loopType == LoopType::Yoyo && (loop % 2) == 1;
    ApplyPosition(backwards ? duration - posInLoop : posInLoop, mode);
}

void TweenCore::ResetToStart() {
    elapsed_ = 0;
    loop_ = 0;
    complete_ = false;
    if (started_ && duration > 0) ApplyLoop(0, 0, Move::Jump);
}

void TweenCore::MoveTo(double to, Move mode) {
    const bool finite = !infinite();
    const double full = FullDuration();
    const double d = duration;
    to = std::clamp(to, 0.0, full);
    // A zero-length tween has a full duration of 0 and never counts as infinite, so its first move
    // completes it, whatever loops says.
    if (d <= 0) {
        elapsed_ = 0;
        loop_ = 0;
        ApplyPosition(0, mode);
    } else if (mode == Move::Jump || to < elapsed_) {
        // At the exact end, to / d is one past the last loop: 3 loops of 2 seconds give 6 / 2 = 3,
        // capped to loop 2 at position 2. INT_MAX keeps the cast in range for endless tweens.
        int lastLoop = finite ? loops - 1 : INT_MAX;
        loop_ = static_cast<int>(std::min<double>(std::floor(to / d), lastLoop));
        elapsed_ = to;
        ApplyLoop(loop_, to - loop_ * d, Move::Jump);
    } else {
        // With 1-second loops, going from 0.5 to 2.2 shows loop 0 at 1, loop 1 at 0 and then at 1,
        // loop 2 at 0 and last at 0.2, with OnStepComplete fired twice. The last loop leaves
        // through the branch above the step, so its OnStepComplete comes from the end handling
        // below.
        for (;;) {
            double loopEnd = (loop_ + 1) * d;
            bool last = finite && loop_ >= loops - 1;
            if (to < loopEnd || last) {
                elapsed_ = to;
                ApplyLoop(loop_, to - loop_ * d, mode);
                break;
            }
            // Each loop is shown at its very end before the next one begins, so that a long
            // frame never skips a loop's callbacks.
            ApplyLoop(loop_, d, mode);
            if (killed_) return;
            ++loop_;
            elapsed_ = loopEnd;
            if (!Fire(onStepComplete)) return;
            ApplyLoop(loop_, 0, Move::Jump);
            if (killed_) return;
        }
    }
    if (killed_) return;
    // Nested tweens speak only when their sequence plays through them.
    const bool quiet = nested_ && mode == Move::Jump;
    if (!quiet && !Fire(onUpdate)) return;
    bool atEnd = finite && elapsed_ >= full;
    if (!atEnd) {
        // Moving back from the end makes a kept tween playable again.
        complete_ = false;
        return;
    }
    if (complete_) return;
    // Set before the callbacks, so that they see a complete, stopped tween.
    complete_ = true;
    playing_ = false;
    if (quiet) return;
    if (mode == Move::Play && !Fire(onStepComplete)) return;
    if (!Fire(onComplete)) return;
    if (autoKill && !nested_) KillQuietly();
}

void TweenCore::Step(float dt) {
    if (nested_ || !Usable() || !playing_ || complete_) return;
    double step = dt;
    if (!delayDone_) {
        delayElapsed_ += step;
        if (delayElapsed_ < delay) return;
        // Time beyond the delay goes into the first loop: with a delay of 0.5 and steps of 0.3,
        // the second step starts the tween 0.1 seconds in.
        step = delayElapsed_ - delay;
        delayElapsed_ = delay;
        delayDone_ = true;
    }
    EnsureStarted();
    if (!playFired_) {
        playFired_ = true;
        if (!Fire(onPlay) || !playing_) return;
    }
    MoveTo(elapsed_ + step, Move::Play);
}

void TweenCore::Play() {
    if (nested_ || !Usable() || playing_ || complete_) return;
    playing_ = true;
    // Resuming after the delay says so at once; otherwise the first step after the delay does.
    if (delayDone_ && started_ && !playFired_) {
        playFired_ = true;
        Fire(onPlay);
    }
}

void TweenCore::Pause() {
    if (nested_ || !Usable()) return;
    playing_ = false;
    playFired_ = false;
}

void TweenCore::Restart(bool includeDelay) {
    if (nested_ || !Usable()) return;
    ResetToStart();
    if (killed_) return;
    playFired_ = false;
    if (includeDelay) {
        delayDone_ = false;
        delayElapsed_ = 0;
    }
    playing_ = true;
}

void TweenCore::Rewind() {
    if (nested_ || !Usable()) return;
    ResetToStart();
    if (killed_) return;
    playFired_ = false;
    delayDone_ = false;
    delayElapsed_ = 0;
    playing_ = false;
}

void TweenCore::Goto(double t, bool andPlay) {
    if (nested_ || !Usable()) return;
    delayDone_ = true;
    delayElapsed_ = delay;
    EnsureStarted();
    // Must come before MoveTo, which clears playing_ again if the jump reaches the end.
    playing_ = andPlay;
    if (!andPlay) playFired_ = false;
    MoveTo(t, Move::Jump);
}

void TweenCore::Complete() {
    if (nested_ || !Usable() || infinite()) return;
    Goto(FullDuration(), false);
}

void TweenCore::Kill(bool complete) {
    if (killed_) return;
    if (complete && !nested_ && !complete_ && !infinite() && Usable()) Goto(FullDuration(), false);
    KillQuietly();
}

void TweenCore::AdoptBy() {
    nested_ = true;
    autoKill = false;
    // An endless tween would give SpanInSequence an infinite length, so it runs once instead.
    if (loops < 0) loops = 1;
}

void TweenCore::SeqGoto(double local, Move mode) {
    if (killed_) return;
    if (local < delay) {
        // Before its place in the sequence: a tween that already ran goes back to its start.
        if (started_ && (elapsed_ > 0 || complete_)) ResetToStart();
        return;
    }
    EnsureStarted();
    double to = local - delay;
    // A finished part is left alone while the sequence moves on past it, so its OnUpdate does not
    // keep firing.
    if (complete_ && to >= elapsed_) return;
    if (mode == Move::Play && !playFired_) {
        playFired_ = true;
        if (!Fire(onPlay)) return;
    }
    MoveTo(to, mode);
}

}  // namespace engine::detail
