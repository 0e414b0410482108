#pragma once
// A sequence: tweens and callbacks placed on one timeline, played, looped and controlled as one
// tween.
//
//   Sequence s = Sequence::Create();
//   s.Append(DOMove(t, a, 1)).Join(DOScale(t, 2.0f, 1)).AppendInterval(0.5f)
//    .AppendCallback(done).SetLoops(2, LoopType::Yoyo);
//
// Append puts a tween at the current end, Join at the start of the last appended one, Insert at
// a given time; intervals add empty time at the end or the start. A tween's place covers its
// delay and all its loops (infinite loops count as one). Parts are taken only before the sequence
// starts, and only tweens that are alive and not in another sequence; a tween put in a sequence
// is driven by it from then on. The sequence's own ease (Linear by default) bends its whole
// timeline.

#include <functional>
#include <memory>

#include "engine/tween/sequence_core.h"
#include "engine/tween/tween.h"

namespace engine {

class Sequence : public detail::TweenControls<Sequence, detail::SequenceCore> {
  public:
    Sequence() = default;
    // An empty sequence on the active scene, playing.
    static Sequence Create();

    Sequence& Append(const Tween& t) {
        return Part([&](auto& c) { c.Append(t.core_); });
    }
    Sequence& Join(const Tween& t) {
        return Part([&](auto& c) { c.Join(t.core_); });
    }
    Sequence& Insert(float atSeconds, const Tween& t) {
        return Part([&](auto& c) { c.Insert(atSeconds, t.core_); });
    }
    Sequence& AppendInterval(float seconds) {
        return Part([&](auto& c) { c.AppendInterval(seconds); });
    }
    Sequence& PrependInterval(float seconds) {
        return Part([&](auto& c) { c.PrependInterval(seconds); });
    }
    Sequence& AppendCallback(std::function<void()> fn) {
        return Part([&](auto& c) { c.AppendCallback(std::move(fn)); });
    }
    Sequence& InsertCallback(float atSeconds, std::function<void()> fn) {
        return Part([&](auto& c) { c.InsertCallback(atSeconds, std::move(fn)); });
    }

    // The same sequence as a plain tween handle (to nest it, or to keep it in a Tween field).
    operator Tween() const { return Tween(core_); }

  private:
    explicit Sequence(std::shared_ptr<detail::SequenceCore> c) : TweenControls(std::move(c)) {}
    template <class F>
    Sequence& Part(F&& f) {
        if (IsActive()) f(*core_);
        return *this;
    }
};

}  // namespace engine
