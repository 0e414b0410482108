#pragma once
// Put on a light or a switch arrow by the first-level tutorial: when the player releases a tap
// on the object (which works the light or the arrow as usual), the tutorial counts it through
// OnClickObjSwitcher, with `second` (a collider of the same junction, or none).

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Collider;
}

namespace game {

class LevelTutorial_fast;

class TutorialClickChecker_fast : public engine::Component {
  public:
    engine::Ref<LevelTutorial_fast> levelTutorial;
    engine::Ref<engine::Collider> second;

    void InitByTutorial(LevelTutorial_fast* lt, engine::Collider* inSecond);
    void OnMouseUpAsButton() override;
};

}  // namespace game
