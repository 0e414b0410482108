#pragma once
// The hangar camera on "Main Camera": it orbits the locomotive (target) as the player drags one
// finger, and moves nearer or farther with a pinch (on a desktop, the mouse is the finger and
// the wheel the pinch). A purchase sends it home along a straight blend of yaw, pitch and
// distance (one second of game time) and holds it there until the repair ends; story scripts
// block it outright. A wall or the roof between the locomotive and the camera keeps the camera
// in front of it. Touches that begin over the UI (the detail list, a button) never turn it.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"

namespace engine {
class GameObject;
}

namespace game {

class CameraRotateController : public engine::Component {
  public:
    // Kept this far in front of an obstacle (world units).
    static constexpr float kObstacleMargin = 0.3f;
    // Distance change per unit of pinch spread (pixels).
    static constexpr float kPinchScale = 50;
    // Distance change per wheel step.
    static constexpr float kWheelStep = 0.6f;

    engine::Ref<engine::GameObject> target;  // the orbit's centre
    float distance = 10;
    float xSpeedTouch = 0.02f;
    float ySpeedTouch = 0.2f;
    float yMinLimit = 5;
    float yMaxLimit = 60;
    float distanceMin = 6;
    float distanceMax = 16;
    float x = 0;
    float y = 0;
    engine::Vector3 defaultPos{0};  // yaw, pitch, distance
    bool bClicked = false;
    bool preventClick = false;
    double startTime = 0;
    float moveTime = 1;
    bool bMoveToDefaultPos = false;
    bool bAlreadyMovedToDefaultPos = false;
    engine::Vector3 StartPos{0};  // yaw, pitch, distance
    bool bBlock = false;
    float scrollPos = 0;
    float axelX = 0;
    float axely = 0;
    bool bMove = false;
    float xSpeed = 250;
    float ySpeed = 120;
    // A UI object that lets touches through to the camera: the dialog panel, which catches
    // taps over the whole screen.
    engine::Ref<engine::GameObject> touchThrough;

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void MoveToDefaultPosAndLock();
    void UnlockMoveToDefaultPos();
    void Block() { bBlock = true; }
    void Unblock() { bBlock = false; }
    // Ignores the touches until the fingers stop moving.
    void PreventClick() { preventClick = true; }
    static float ClampAngle(float angle, float min, float max);

  private:
    // Sets the camera's rotation and position from x, y and distance.
    void Place();
    // Reads this frame's touches (and, on a desktop, the wheel); false when nothing turns.
    bool ReadInput();
    bool OverUi(engine::Vector2 screen) const;
    int uiFinger_ = -1;  // a finger that began over the UI, ignored until lifted
};

}  // namespace game
