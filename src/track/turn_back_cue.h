#pragma once
// The cue that shows the player why a train turned back: the switch arrow of the junction that was
// set against it, or the red lamp of the light that stopped it, swells to kScale times its size
// and back, twice, within kSeconds of game time (it waits while the game is paused, as the train
// does). Nothing else changes: no text, no pause, no rule.
//
// The component is added to the pulsing object on its first cue; a new cue while one runs starts
// it again from the object's own size.

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/tween/tween.h"

namespace engine {
class GameObject;
}

namespace game {

class TurnBackCue : public engine::Component {
  public:
    static constexpr float kSeconds = 1;
    static constexpr float kScale = 1.8f;

    // Starts the cue on g (nothing when g is null).
    static void Pulse(engine::GameObject* g);
    // The cue is running now.
    bool IsPulsing() const { return tween_.IsPlaying(); }

  private:
    void Begin();
    engine::Tween tween_;
    engine::Vector3 base_{1};
    bool baseKnown_ = false;
};

}  // namespace game
