/*
 * Teaches the speed-up mode on a live level. Init tops up the supply and hides the button;
 * StartTutorial keeps rescheduling itself until the overlay is free and a locomotive is well in
 * view; ClickNext then moves one step per accepted press. The mode itself lives in the camera
 * script, whose bSpeedUpState is read before each toggle. Taps on the traffic lights are off from
 * step 1 until the last step, which must give them back.
 */
#include "tutorials/tutorial_speed_up.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "flow/main_camera_script.h"
#include "level/startup.h"
#include "progress/game_money.h"
#include "track/tap_areas.h"
#include "trains/locomotive_script.h"

namespace game {

namespace {

constexpr int32_t kSpeedUpGift = 6;
constexpr float kSignMinZ = 1.9f, kSignMaxZ = 98;

}  // namespace

void TutorialSpeedUp::Init(float timeout) {
    GameMoney& gm = GameMoney::GetInstance();
    // A count of 1 becomes 6, while 2 stays 2. The file is written only when the count was
    // changed.
    if (gm.countSpeedUp < 2) {
        gm.countSpeedUp = kSpeedUpGift;
        GameMoney::SaveFile();
    }
    ButtonSpeedUp = scene()->Find("ButtonSpeedUp");
    if (engine::GameObject* b = ButtonSpeedUp.get()) b->SetActive(false);
    InitCommon(timeout, true);
    if (MainCameraScript* cam = mainCamera.get()) cam->SetTextSpeedUp();
    fingerImage2 = MakeFinger();
}

bool TutorialSpeedUp::CanRunTutorial() const {
    for (engine::GameObject* g : scene()->FindGameObjectsWithTag("Carriage")) {
        // The tag is not enough: an object without the locomotive script does not count.
        if (!g->GetComponent<LocomotiveScript>()) continue;
        const engine::Vector3 p = g->transform()->position();
        // All bounds are strict. At z = 50, x = 120 neither half holds; at z = 70, x = 120 the
        // second does.
        if ((p.z > 40 && p.z < 98 && p.x < 100) || (p.z > 60 && p.z < 98 && p.x < 160)) return true;
    }
    return false;
}

void TutorialSpeedUp::StartTutorial() {
    if (OverlayBusy(this) || !CanRunTutorial()) {
        // A busy overlay and an empty view have their own waits, so the overlay is asked again to
        // choose between them.
        ScheduleStart(OverlayBusy(this) ? kBusyRetrySeconds : kRetrySeconds);
        return;
    }
    StartCommon();
    // Only once the overlay is really open, so that no speed-up is spent without the lesson.
    if (MainCameraScript* cam = mainCamera.get(); cam && IsOpen()) cam->SetSpeedUp();
}

void TutorialSpeedUp::ButtonHole() {
    DrawCircle(ButtonSpeedUp.get());
}

void TutorialSpeedUp::ClickNext(engine::Vector2 pos) {
    MainCameraScript* cam = mainCamera.get();
    switch (curStep) {
        case 0:
            FirstStep(kPref);
            if (engine::GameObject* b = ButtonSpeedUp.get()) b->SetActive(true);
            ButtonHole();
            PressAt(0);
            break;
        case 1:
            if (!InHole(pos)) return;
            StopFinger();
            ClearAll();
            // A toggle, hence the test: a mode already on must stay on. It comes before the search
            // below because the mode is what puts the signs there.
            if (cam && !cam->bSpeedUpState) cam->InvertSpeedUpState();
            SetTapAreasOfTagged(*scene(), "Svetofor", false);
            for (engine::GameObject* g : scene()->FindGameObjectsWithTag("BonusSpeedUp")) {
                const float z = g->transform()->position().z;
                if (z < kSignMinZ || z > kSignMaxZ) continue;
                // The hole goes on the sign the player would tap: its tap volume's centre.
                auto* tap = g->GetComponent<engine::SphereCollider>();
                DrawCircle(tap ? g->transform()->TransformPoint(tap->center)
                               : g->transform()->position());
                SetTapAreas(g, false);
            }
            break;
        case 2:
            // Nothing is cleared here, so the button's hole joins those over the signs. Step 3
            // clears them all, which makes the button's hole number 0, the one PressAt(0) points
            // at.
            ButtonHole();
            break;
        case 3:
            ClearAll();
            ButtonHole();
            PressAt(0);
            break;
        default:
            // Done before the hole is tested, so even a press that misses frees the lights; doing
            // it again on the next press changes nothing.
            SetTapAreasOfTagged(*scene(), "Svetofor", true);
            if (!InHole(pos)) return;
            // If the mode has already ended, a toggle would start it again.
            if (cam && cam->bSpeedUpState) cam->InvertSpeedUpState();
            StopFinger();
            EndCommon();
            if (startup* st = Controller()) st->CheckTutorials();
            return;
    }
    Say(kPrefix);
}

}  // namespace game
