/*
 * Holds timed tweens and callbacks and shows them at any requested time. The adding methods accept
 * parts while the sequence is open and stretch duration to fit; Startup then sorts the parts by
 * time. ApplyPosition bends the position with the ease and passes it to MoveParts, which moves
 * each tween in its own local time. pos_ keeps the time last shown, which decides the direction of
 * a move and the callbacks it passes.
 */
#include "engine/tween/sequence_core.h"

#include <algorithm>

namespace engine::detail {

// Refusing nested sequences also prevents cycles: once A is inside B, A is no longer open and
// can't take B.
bool SequenceCore::CanTake(const std::shared_ptr<TweenCore>& t) const {
    return Open() && t && t.get() != this && !t->killed() && !t->nested();
}

void SequenceCore::Place(double at, const std::shared_ptr<TweenCore>& t) {
    t->AdoptBy();
    items_.push_back({at, t, {}});
    // Duration only grows: a tween spanning 2 s placed at 1 leaves a 5 s sequence at 5, while
    // placed at 4 it makes it 6.
    duration = static_cast<float>(std::max<double>(duration, at + t->SpanInSequence()));
}

bool SequenceCore::Append(const std::shared_ptr<TweenCore>& t) {
    if (!CanTake(t)) return false;
    // Must be saved before Place moves the end, or Join would start after this tween instead of
    // with it.
    lastStart_ = duration;
    Place(duration, t);
    return true;
}

bool SequenceCore::Join(const std::shared_ptr<TweenCore>& t) {
    if (!CanTake(t)) return false;
    // lastStart_ stays put, so several joins share one start; before any Append that start is 0.
    Place(lastStart_, t);
    return true;
}

bool SequenceCore::Insert(double at, const std::shared_ptr<TweenCore>& t) {
    if (!CanTake(t)) return false;
    Place(std::max(0.0, at), t);
    return true;
}

bool SequenceCore::AppendInterval(double seconds) {
    if (!Open() || seconds < 0) return false;
    // An interval is no item, only a later end. lastStart_ is unchanged, so a Join after it still
    // pairs with the last appended tween.
    duration += static_cast<float>(seconds);
    return true;
}

bool SequenceCore::PrependInterval(double seconds) {
    if (!Open() || seconds < 0) return false;
    for (Item& it : items_)
        it.at += seconds;
    // Moves along with the items, so that a later Join still meets the last appended tween.
    lastStart_ += seconds;
    duration += static_cast<float>(seconds);
    return true;
}

bool SequenceCore::AppendCallback(std::function<void()> fn) {
    return InsertCallback(duration, std::move(fn));
}

bool SequenceCore::InsertCallback(double at, std::function<void()> fn) {
    // An empty function is refused here because MoveParts calls callbacks without checking them.
    if (!Open() || !fn) return false;
    at = std::max(0.0, at);
    items_.push_back({at, nullptr, std::move(fn)});
    // A callback has no length but can still extend the timeline: at 7 in a 5 s sequence, it makes
    // it 7 s.
    duration = static_cast<float>(std::max<double>(duration, at));
    return true;
}

void SequenceCore::KillQuietly() {
    killed_ = true;
    for (Item& it : items_)
        if (it.tween) it.tween->KillQuietly();
}

// One lost target among the parts, at any depth of nesting, counts as the whole sequence's loss.
bool SequenceCore::TargetLost() const {
    if (TweenCore::TargetLost()) return true;
    for (const Item& it : items_)
        if (it.tween && it.tween->TargetLost()) return true;
    return false;
}

void SequenceCore::Startup() {
    // Parts at the same time keep the order they were added in.
    std::stable_sort(items_.begin(), items_.end(),
                     [](const Item& a, const Item& b) { return a.at < b.at; });
}

void SequenceCore::ApplyPosition(double pos, Move mode) {
    // A zero duration would divide by zero. With InQuad and duration 4, position 1 gives 4 *
    // 0.0625 = 0.25.
    double to = duration > 0 ? duration * EaseValue(ease, static_cast<float>(pos / duration)) : 0;
    MoveParts(to, mode);
}

void SequenceCore::ResetToStart() {
    TweenCore::ResetToStart();
    pos_ = -1;
}

void SequenceCore::MoveParts(double to, Move mode) {
    const double from = pos_;
    // A yoyo turning round at the start jumps onto the place it already shows.
    if (mode == Move::Jump && to == from) return;
    const bool play = mode == Move::Play;
    if (to >= from) {
        for (size_t i = 0; i < items_.size(); ++i) {
            Item& it = items_[i];
            if (it.tween) {
                // The time passed on may exceed the tween's span, so a large step still carries a
                // short tween to its end.
                if (to >= it.at) it.tween->SeqGoto(to - it.at, mode);
            } else if (play && it.at > from && it.at <= to) {
                // The start of the move is excluded and its end included: a callback at 2 fires on
                // 1.5 to 2, not again on 2 to 2.5.
                it.callback();
            }
            // A callback may kill the sequence, and then no further part may be touched.
            if (killed_) return;
        }
    } else {
        // Backwards the latest parts go first, so where two tweens drive the same value the
        // earlier one has the last word.
        for (size_t i = items_.size(); i-- > 0;) {
            Item& it = items_[i];
            if (it.tween) {
                // A tween that never started has nothing to undo. The clamp puts one lying wholly
                // ahead of the playhead back at its start.
                if (it.tween->started()) it.tween->SeqGoto(std::max(0.0, to - it.at), mode);
            } else if (play && it.at >= to && it.at < from) {
                // The window is mirrored, so a callback at the very end doesn't fire again when a
                // yoyo turns round there.
                it.callback();
            }
            if (killed_) return;
        }
    }
    // After a jump to the start, what sits at time 0 runs again when the sequence next plays.
    pos_ = (mode == Move::Jump && to <= 0) ? -1 : to;
}

}  // namespace engine::detail
