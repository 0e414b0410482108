#pragma once
// A piece the player has dropped but that is not built yet: a translucent stand-in at its cell
// with a cancel button (child "cancelButton", carrying cancelRailButton). The rail registry files
// it under its cell, rotation and kind, so no other piece or project can take its place; the
// project builder (RailProjectManager) turns it into a real piece at least 3 s after the drop.
//
// iType and iPrice are values of the project template: iType 1 for a normal piece, 2 for a
// bridge; iPrice is the money (thousands) charged when the piece is built.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "track/list_of_rails.h"

namespace game {

class ButtonScript;

class RailProject : public engine::Component {
  public:
    int32_t mceilx = 0;
    int32_t mceilz = 0;
    int32_t m_rotation = 0;  // degrees
    bool b_isQuarter = false;
    float m_fCreateTime = 0;  // game time of the drop, seconds
    int32_t iType = 1;
    int32_t iPrice = 0;
    engine::Ref<ButtonScript> parentButton;
    engine::Ref<engine::GameObject> cancelButton;

    // Records the cell, rotation (degrees) and kind and the drop time, and puts the cancel button
    // beside the piece's visible middle. The project has no per-frame work. Always true.
    bool SetPosition(int32_t ceilx, int32_t ceilz, int32_t rotation, bool bQuarter);
    // Gives the shown allowance back to its button, takes the project off the registry and
    // destroys its object (end of frame).
    void CancelBuildRail();
};

}  // namespace game
