#pragma once
// The cancel button of a dropped project (the child "cancelButton" of a project object, with a
// collider so that the world pointer reaches it): a tap cancels the project above it.

#include "engine/core/component.h"

namespace game {

class cancelRailButton : public engine::Component {
  public:
    // A press and release on the button. (It stays enabled: a disabled component gets no world
    // pointer events.)
    void OnMouseUpAsButton() override;
};

}  // namespace game
