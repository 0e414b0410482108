/*
 * Passes a tap on the sign to the main camera's script and then to the locomotive; without a
 * locomotive the sign goes and the camera is not told.
 */
#include "trains/speed_up_button.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "flow/main_camera_script.h"
#include "trains/locomotive_script.h"

namespace game {

void SpeedUpButton::OnMouseUpAsButton() {
    LocomotiveScript* loco = parent_loco.get();
    if (!loco) {
        scene()->Destroy(gameObject());
        return;
    }
    if (engine::GameObject* cam = scene()->Find("Main Camera")) {
        if (auto* m = cam->GetComponent<MainCameraScript>()) m->SetSpeedUp();
    }
    loco->ClickSpeedUp();
}

}  // namespace game
