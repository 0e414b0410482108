#pragma once
// A detail's repair on the locomotive model, on the detail's object (children "bad" and "good",
// or a hidden "Add" part). Play runs it once on the game clock, so the hangar's pause holds it:
// the rusty look sinks away and the restored one grows in its place, or the added part comes
// down into place from above. It ends with the detail shown as fitted.

#include "engine/core/component.h"

namespace game {

class RepairAnimation : public engine::Component {
  public:
    static constexpr float kDuration = 2.0f;  // within the shop's repair time
    // How far above its place an added part starts.
    static constexpr float kDrop = 1.5f;

    void Play();
    bool playing() const { return playing_; }

  private:
    bool playing_ = false;
};

}  // namespace game
