#pragma once
// The level script as the level controller sees it. A level script is a component on the
// controller's object; the controller refers to it weakly.

namespace game {

class ILevel {
  public:
    virtual ~ILevel() = default;
    // The level is being torn down: stop every per-frame and timed piece of work.
    virtual void DisableLevel() = 0;
};

}  // namespace game
