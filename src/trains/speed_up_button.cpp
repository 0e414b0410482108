#include "trains/speed_up_button.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "trains/locomotive_script.h"

namespace game {

void SpeedUpButton::OnMouseUpAsButton() {
    LocomotiveScript* loco = parent_loco.get();
    if (!loco) {
        scene()->Destroy(gameObject());
        return;
    }
    // TODO: use up one speed-up through the level scene controller (MainCameraScript::SetSpeedUp
    // on "Main Camera") once it exists.
    loco->ClickSpeedUp();
}

}  // namespace game
