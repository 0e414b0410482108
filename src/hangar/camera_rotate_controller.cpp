/*
 * Keeps the hangar camera on an orbit described by three numbers: yaw in x, pitch in y, and
 * distance. Each LateUpdate changes them from one source, either the timed blend home or the
 * player's input, and Place turns them into a rotation and a position. Start must run first, since
 * it takes the angles from the scene's camera and records them as the pose to return to. A block
 * stops both sources, and the blend home shuts out input until it is unlocked.
 */
#include "hangar/camera_rotate_controller.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/ui/event_system.h"

namespace game {

using engine::Input;
using engine::TouchPhase;
using engine::Vector2;
using engine::Vector3;

// Takes off one turn at most before clamping: with limits 5 and 60, -370 becomes -10 and then 5.
float CameraRotateController::ClampAngle(float angle, float min, float max) {
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    return std::clamp(angle, min, max);
}

void CameraRotateController::Start() {
    // With a mouse, its drag is the one finger.
    Input::simulateTouchWithMouse = true;
    const Vector3 e = engine::EulerAngles(transform()->rotation());
    x = e.y;
    // Euler angles come in [0, 360): a camera looking down has a small positive pitch.
    y = e.x > 180 ? e.x - 360 : e.x;
    // The home pose is the starting one as it stands; the pitch and distance limits are applied
    // only to player input.
    defaultPos = Vector3(x, y, distance);
    Place();
}

void CameraRotateController::OnDestroy() {
    Input::simulateTouchWithMouse = false;
}

void CameraRotateController::MoveToDefaultPosAndLock() {
    bMoveToDefaultPos = true;
    startTime = engine::Time::time;
    // Dragging adds to the yaw without bound. Dropping whole turns keeps the blend from unwinding
    // them: 730 starts from 10.
    x = std::fmod(x, 360.0f);
    StartPos = Vector3(x, y, distance);
}

// Both flags must be cleared, or the next lock would count as already arrived and never move.
void CameraRotateController::UnlockMoveToDefaultPos() {
    bMoveToDefaultPos = false;
    bAlreadyMovedToDefaultPos = false;
}

bool CameraRotateController::OverUi(Vector2 screen) const {
    auto* es = engine::ui::EventSystem::current();
    engine::GameObject* hit = es ? es->RaycastUi(screen) : nullptr;
    return hit && hit != touchThrough.get();
}

// Finds fingers that landed on the UI first, then gathers the rest, so a UI finger is left out
// from its very first frame.
bool CameraRotateController::ReadInput() {
    bMove = false;
    // A finger that went down over the UI belongs to the UI until it is lifted.
    for (int i = 0; i < Input::touchCount(); ++i) {
        const engine::Touch& t = Input::GetTouch(i);
        if (t.phase != TouchPhase::Began) continue;
        if (OverUi(t.position)) uiFinger_ = t.fingerId;
    }
    std::vector<engine::Touch> fingers;
    for (int i = 0; i < Input::touchCount(); ++i) {
        const engine::Touch& t = Input::GetTouch(i);
        if (t.fingerId == uiFinger_) {
            // The lifted finger is still skipped this frame; its id is released for later touches.
            if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) uiFinger_ = -1;
            continue;
        }
        fingers.push_back(t);
    }
    const float wheel = Input::mouseScrollDelta();
    if (fingers.size() >= 2 &&
        (fingers[0].phase == TouchPhase::Moved || fingers[1].phase == TouchPhase::Moved)) {
        const Vector2 p0 = fingers[0].position, p1 = fingers[1].position;
        // Rebuilds last frame's spread from the deltas. Going from 100 to 150 pixels gives 50 / 50
        // = 1, one unit nearer.
        const float before =
            glm::length((p0 - fingers[0].deltaPosition) - (p1 - fingers[1].deltaPosition));
        scrollPos = (glm::length(p0 - p1) - before) / kPinchScale;
        axelX = axely = 0;
        bMove = true;
    } else if (fingers.size() == 1 && fingers[0].phase == TouchPhase::Moved) {
        axelX = fingers[0].deltaPosition.x;
        axely = fingers[0].deltaPosition.y;
        scrollPos = 0;
        bMove = true;
    } else if (wheel != 0 && fingers.empty() && !OverUi(Input::mousePosition())) {
        // The wheel zooms as a pinch would (wheel up: nearer); over the card list it scrolls
        // the list instead.
        scrollPos = wheel * kWheelStep;
        axelX = axely = 0;
        bMove = true;
    } else {
        // With nothing moving, the gesture is over: the next drag must arm again, and PreventClick
        // loses its hold.
        bClicked = false;
        preventClick = false;
        return false;
    }
    if (preventClick) return false;
    if (!bClicked && scrollPos == 0) {
        // The first frame of a one-finger drag only arms it.
        bClicked = true;
        return false;
    }
    return true;
}

void CameraRotateController::LateUpdate() {
    if (bBlock) return;
    if (bMoveToDefaultPos) {
        if (bAlreadyMovedToDefaultPos) return;
        const float t = static_cast<float>(engine::Time::time - startTime);
        // Sets the exact home values, because the last blended frame falls short of them by some
        // fraction.
        if (t > moveTime) {
            x = defaultPos.x;
            y = defaultPos.y;
            distance = defaultPos.z;
            bAlreadyMovedToDefaultPos = true;
        } else {
            const Vector3 v = glm::mix(StartPos, defaultPos, t / moveTime);
            x = v.x;
            y = v.y;
            distance = v.z;
        }
        Place();
        return;
    }
    if (!ReadInput()) return;
    // Yaw speed grows with distance. At distance 10, a 10 pixel drag turns 10 * 0.02 * 10 = 2
    // degrees, the same as the pitch gets from 10 * 0.2.
    x += axelX * xSpeedTouch * distance;
    y = ClampAngle(y - axely * ySpeedTouch, yMinLimit, yMaxLimit);
    distance = std::clamp(distance - scrollPos, distanceMin, distanceMax);
    Place();
}

void CameraRotateController::Place() {
    const engine::Quaternion rotation = engine::Euler(y, x, 0);
    const Vector3 centre = target ? target->transform()->position() : Vector3(0);
    // The shortened distance stays local, so the player's chosen distance returns once the line is
    // clear. At distance 10, a wall hit at 8 gives 7.7.
    float d = distance;
    engine::RaycastHit hit;
    const Vector3 wanted = rotation * Vector3(0, 0, -distance) + centre;
    if (engine::Physics::Linecast(centre, wanted, hit)) {
        // In front of the wall, never behind the target or nearer than the limits allow.
        d = std::clamp(std::min(distance, hit.distance - kObstacleMargin), distanceMin,
                       distanceMax);
    }
    transform()->SetRotation(rotation);
    transform()->SetPosition(rotation * Vector3(0, 0, -d) + centre);
}

}  // namespace game
