#pragma once
// A piece the player has dropped but that is not built yet. This is the part the rail registry
// relies on: the cell, rotation and kind it is filed under, and cancelling it. The drag ghost and
// the project builder give it the rest of its fields and its object.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/scene.h"
#include "track/list_of_rails.h"

namespace game {

class RailProject : public engine::Component {
  public:
    int32_t mceilx = 0;
    int32_t mceilz = 0;
    int32_t m_rotation = 0;  // degrees
    bool b_isQuarter = false;

    // Takes the project off the registry and destroys its object (end of frame).
    void CancelBuildRail() {
        ListOfRails::GetInstance()->removeProjectRail(this);
        scene()->Destroy(gameObject());
    }
};

}  // namespace game
