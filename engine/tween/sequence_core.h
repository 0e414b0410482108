#pragma once
// The timeline of a sequence (internal; game code uses Sequence).
//
// Parts are tweens placed at a time and callbacks at a time. Moving the sequence's playhead moves
// every part it has reached; parts it has not reached are left alone, and parts it goes back
// over return to their start. Callbacks fire when the playhead passes their time during play
// (forwards or, in a yoyo loop, backwards), never on a jump. Parts can only be added before the
// sequence starts.

#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/tween_core.h"

namespace engine::detail {

class SequenceCore final : public TweenCore {
  public:
    SequenceCore() { ease = Ease::Linear; }

    // Each returns false (and changes nothing) when the part can't be added: the sequence has
    // started or is itself nested, or the tween is dead, nested already, or this sequence.
    bool Append(const std::shared_ptr<TweenCore>& t);
    bool Join(const std::shared_ptr<TweenCore>& t);
    bool Insert(double at, const std::shared_ptr<TweenCore>& t);
    bool AppendInterval(double seconds);
    bool PrependInterval(double seconds);
    bool AppendCallback(std::function<void()> fn);
    bool InsertCallback(double at, std::function<void()> fn);

    void KillQuietly() override;
    bool TargetLost() const override;

  protected:
    void Startup() override;
    void ApplyPosition(double pos, Move mode) override;
    void ResetToStart() override;

  private:
    struct Item {
        double at;
        std::shared_ptr<TweenCore> tween;  // or
        std::function<void()> callback;
    };
    bool Open() const { return !started() && !killed_ && !nested(); }
    bool CanTake(const std::shared_ptr<TweenCore>& t) const;
    void Place(double at, const std::shared_ptr<TweenCore>& t);
    void MoveParts(double to, Move mode);

    std::vector<Item> items_;
    double lastStart_ = 0;  // where Join places a tween: the start of the last appended one
    double pos_ = -1;       // sequence time shown; below 0 before anything at 0 has run
};

}  // namespace engine::detail
