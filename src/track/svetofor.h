#pragma once
// A traffic light at a joint of two quarter pieces. A tap toggles it; only isGreen matters to
// trains (a red light turns them back, except those that ignore lights). The lamps are the child
// objects "traffLite/red" and "traffLite/green"; exactly one of them is shown.

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace game {

class Svetofor : public engine::Component {
  public:
    engine::Ref<engine::GameObject> red, green;  // found on first use
    bool isGreen = true;

    // The player's tap.
    void OnMouseDown() override;
    // A train has just turned back at this light: its lamp pulses (TurnBackCue).
    void CueTurnBack();

  private:
    void FindLamps();
};

}  // namespace game
