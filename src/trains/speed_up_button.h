#pragma once
// The tappable sign over a locomotive while the speed-up mode is on (template
// "SpeedUpButtonPrefab", tag "BonusSpeedUp"). Its locomotive moves it along and destroys it.
// A tap speeds its locomotive up; a sign whose locomotive is gone removes itself.

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace game {

class LocomotiveScript;

class SpeedUpButton : public engine::Component {
  public:
    engine::Ref<LocomotiveScript> parent_loco;

    // A tap on the sign's tap area (a world pointer event needs the component enabled, so it
    // keeps its empty per-frame call).
    void OnMouseUpAsButton() override;
};

}  // namespace game
