#pragma once
// The project builder: turns dropped projects into real pieces, strictly in the order they were
// dropped, each no earlier than 3 s of game time after its drop and at least 0.5 s after the
// previous build. It works on the game clock, so a paused game builds nothing. A drop enables
// it; it disables itself when no project is left.
//
// A built piece charges the project's price, takes one unit off its button's stored allowance
// and plays its build animation, at whose end the piece reports itself finished
// (Rail::Optimize).

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/math/math.h"

namespace game {

class Rail;
class RailDestroyer;
class RailProject;

class RailProjectManager : public engine::Component {
  public:
    engine::Prefab prefabRailQuarter, prefabRailStraight, prefabRailQuarterBridge,
        prefabRailStraightBridge;
    float whenWakeupAterBuild = 0;  // game time before which nothing is built
    engine::Ref<RailDestroyer> railDestroyer;
    engine::Vector3 tmpPosition{0};
    engine::Ref<engine::GameObject> RailsContainer;  // parent of built pieces

    static constexpr float kBuildDelay = 3.0f;
    static constexpr float kBuildPause = 0.5f;
    static constexpr float kBuildAnimationSeconds = 0.5f;

    void Update() override;
    // Builds rp now: the piece, its links, the charge and the allowance, and the build animation.
    // The project's object is destroyed. Returns the new piece (null if its template is missing
    // or the registry refused it; the project is dropped all the same).
    Rail* BuildRailByProject(RailProject* rp);

    // Gives a piece its build animation (it settles into place) ending in Rail::Optimize, and
    // plays it.
    static void PlayBuildAnimation(Rail* rail);
};

}  // namespace game
