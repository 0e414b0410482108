/*
 * Passes a tap on to the nearest project found from the button's parent upwards; without a parent
 * or project, nothing happens.
 */
#include "track/cancel_rail_button.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "track/rail_project.h"

namespace game {

void cancelRailButton::OnMouseUpAsButton() {
    engine::Transform* parent = transform()->parent();
    RailProject* rp = parent ? parent->gameObject()->GetComponentInParent<RailProject>() : nullptr;
    if (rp) rp->CancelBuildRail();
}

}  // namespace game
