// The hangar camera headless: a one-finger drag orbits, a pinch or the wheel zooms, a drag that
// starts on the UI does nothing, the limits hold, the move home and its lock, the block, and
// the walls that keep the camera in front of them.

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "hangar/camera_rotate_controller.h"
#include "support/test_app.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using game::CameraRotateController;

struct World {
    CameraRotateController* cam = nullptr;
    engine::GameObject* target = nullptr;
};

class HangarCamera : public ::testing::Test {
  protected:
    HangarCamera()
        : app([this](engine::Scene& s) {
              engine::GameObject* c = s.CreateObject("Main Camera");
              c->AddComponent<engine::Camera>();
              c->transform()->SetRotation(engine::Euler(20, 30, 0));
              w.target = s.CreateObject("Target");
              w.target->transform()->SetPosition(Vector3(0, 1, 0));
              w.cam = c->AddComponent<CameraRotateController>();
              w.cam->target = w.target;
              w.cam->distance = 10;
              w.cam->xSpeedTouch = 0.1f;
              w.cam->ySpeedTouch = 0.5f;
              w.cam->yMinLimit = 5;
              w.cam->yMaxLimit = 60;
              w.cam->distanceMin = 6;
              w.cam->distanceMax = 16;
              // A button in the lower left corner of the screen.
              engine::ui::Canvas* canvas = engine::ui::CreateCanvas(s, "Canvas");
              engine::ui::Image* b = engine::ui::CreateImage(
                  s, "List", canvas->transform(), Vector2(300, 300), engine::Color::White());
              b->rectTransform()->anchorMin = b->rectTransform()->anchorMax =
                  b->rectTransform()->pivot = Vector2(0, 0);
          }) {
        engine::ui::EventSystem::InstallInputHook();
        app.Frames(2);
    }
    CameraRotateController& cam() { return *w.cam; }
    // Finger paths, one point a frame each; fingers go down on the first point and up after
    // the last.
    void Touches(const std::vector<std::vector<Vector2>>& paths) {
        size_t frames = 0;
        for (size_t f = 0; f < paths.size(); ++f) {
            const auto& path = paths[f];
            const int id = static_cast<int>(f) + 1;
            app.backend->TouchDown(id, path[0]);
            for (size_t i = 1; i < path.size(); ++i)
                app.backend->TouchMove(id, path[i], static_cast<int>(i));
            app.backend->TouchUp(id, path.back(), static_cast<int>(path.size()));
            frames = std::max(frames, path.size());
        }
        app.Frames(static_cast<int>(frames) + 3);
    }

    World w;
    testing_support::TestApp app;
};

TEST_F(HangarCamera, StartsWhereItLooksAndPlacesItselfAroundTheTarget) {
    EXPECT_NEAR(cam().x, 30, 1e-3);
    EXPECT_NEAR(cam().y, 20, 1e-3);
    EXPECT_EQ(cam().defaultPos, Vector3(cam().x, cam().y, 10));
    const Vector3 toTarget = w.target->transform()->position() - cam().transform()->position();
    EXPECT_NEAR(glm::length(toTarget), 10, 1e-3);
    EXPECT_NEAR(glm::dot(glm::normalize(toTarget), cam().transform()->forward()), 1, 1e-4);
}

TEST_F(HangarCamera, TouchSequencesTurnOrZoomAsTheyShould) {
    struct Row {
        const char* what;
        std::vector<std::vector<Vector2>> paths;
        float dx, y, distance;
    };
    const Row rows[] = {
        // The first moving frame only arms the drag: 20 px right, then 10 px right and 4 up.
        {"one finger", {{{640, 400}, {660, 400}, {670, 404}}}, 10 * 0.1f * 10, 20 - 4 * 0.5f, 10},
        {"one finger, first step only", {{{640, 400}, {700, 400}}}, 0, 20, 10},
        {"one finger, down below the pitch limit",
         {{{640, 400}, {640, 390}, {640, 200}}},
         0,
         60,
         10},
        // Spread 100 -> 200 px: 2 units nearer, no turning.
        {"pinch out", {{{600, 400}, {550, 400}}, {{700, 400}, {750, 400}}}, 0, 20, 8},
        {"pinch far out", {{{600, 400}, {100, 400}}, {{700, 400}, {1200, 400}}}, 0, 20, 6},
        // Spread 300 -> 200 px: 2 units farther.
        {"pinch in", {{{500, 400}, {550, 400}}, {{800, 400}, {750, 400}}}, 0, 20, 12},
        // Begins on the UI: the list scrolls, the camera stays.
        {"drag on the list", {{{100, 100}, {160, 100}, {260, 140}}}, 0, 20, 10},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        cam().x = 30;
        cam().y = 20;
        cam().distance = 10;
        Touches(r.paths);
        EXPECT_NEAR(cam().x, 30 + r.dx, 1e-3);
        EXPECT_NEAR(cam().y, r.y, 1e-3);
        EXPECT_NEAR(cam().distance, r.distance, 1e-3);
    }
}

TEST_F(HangarCamera, TheMouseDragsAndTheWheelZoomsWithinTheLimits) {
    app.backend->Drag({{640, 400}, {650, 400}, {670, 400}});
    app.Frames(4);
    EXPECT_NEAR(cam().x, 30 + 20 * 0.1f * 10, 1e-3);
    for (int i = 0; i < 3; ++i) {
        engine::InputEvent e;
        e.type = engine::InputEvent::Type::Scroll;
        e.y = 1;
        engine::Input::Queue(e);
        app.Frames(1);
    }
    EXPECT_NEAR(cam().distance, 10 - 3 * CameraRotateController::kWheelStep, 1e-3);
    for (int i = 0; i < 40; ++i) {
        engine::InputEvent e;
        e.type = engine::InputEvent::Type::Scroll;
        e.y = -1;
        engine::Input::Queue(e);
        app.Frames(1);
    }
    EXPECT_NEAR(cam().distance, 16, 1e-3);
}

// Over the UI (the card list) the wheel is the list's: the camera stays where it is.
TEST_F(HangarCamera, TheWheelOverTheUiLeavesTheCameraAlone) {
    app.backend->Move({150, 150});
    app.Frames(2);
    engine::InputEvent e;
    e.type = engine::InputEvent::Type::Scroll;
    e.y = 1;
    engine::Input::Queue(e);
    app.Frames(2);
    EXPECT_NEAR(cam().distance, 10, 1e-3);
}

TEST_F(HangarCamera, TheMoveHomeTakesOneSecondOfGameTimeAndHoldsUntilUnlocked) {
    EXPECT_NEAR(CameraRotateController::ClampAngle(-370, -90, 90), -10, 1e-4);
    EXPECT_NEAR(CameraRotateController::ClampAngle(400, -90, 90), 40, 1e-4);
    EXPECT_NEAR(CameraRotateController::ClampAngle(200, -90, 90), 90, 1e-4);
    for (float yaw : {725.0f, -725.0f}) {
        cam().UnlockMoveToDefaultPos();
        cam().x = yaw;
        cam().MoveToDefaultPosAndLock();
        EXPECT_NEAR(cam().x, yaw > 0 ? 5 : -5, 1e-4);
    }
    cam().y = 50;
    cam().distance = 14;
    cam().MoveToDefaultPosAndLock();
    engine::Time::timeScale = 0;
    app.Seconds(2);
    EXPECT_NEAR(cam().y, 50, 1e-3);
    engine::Time::timeScale = 1;
    app.Seconds(0.5);
    EXPECT_GT(cam().y, 20.5f);
    EXPECT_LT(cam().y, 49.5f);
    app.Seconds(0.7);
    EXPECT_TRUE(cam().bAlreadyMovedToDefaultPos);
    EXPECT_EQ(Vector3(cam().x, cam().y, cam().distance), cam().defaultPos);
    // Held home: a drag does nothing until the lock is lifted.
    Touches({{{640, 400}, {660, 400}, {700, 400}}});
    EXPECT_NEAR(cam().x, 30, 1e-3);
    cam().UnlockMoveToDefaultPos();
    EXPECT_FALSE(cam().bMoveToDefaultPos || cam().bAlreadyMovedToDefaultPos);
    Touches({{{640, 400}, {660, 400}, {700, 400}}});
    EXPECT_NEAR(cam().x, 30 + 40 * 0.1f * 10, 1e-3);
}

TEST_F(HangarCamera, ABlockedCameraIgnoresTouchesAndTheMoveHome) {
    cam().Block();
    cam().x = 100;
    cam().MoveToDefaultPosAndLock();
    app.Seconds(1.5);
    Touches({{{640, 400}, {660, 400}, {700, 400}}});
    EXPECT_NEAR(cam().x, 100, 1e-3);
    cam().Unblock();
    app.Seconds(1.2);
    EXPECT_NEAR(cam().x, 30, 1e-3);
}

TEST_F(HangarCamera, AWallBetweenTargetAndCameraKeepsTheCameraInFrontOfIt) {
    struct Row {
        float wallAt;  // distance of the wall's near face from the target, along the line
        float expected;
    };
    const Row rows[] = {
        {9.9f, 9.9f - CameraRotateController::kObstacleMargin},
        {7.0f, 7.0f - CameraRotateController::kObstacleMargin},
        // Nearer than distanceMin: the limit wins.
        {3.0f, 6.0f},
        // Beyond the camera: no hit.
        {12.0f, 10.0f},
    };
    const engine::Quaternion rot = cam().transform()->rotation();
    const Vector3 back = rot * Vector3(0, 0, -1);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.wallAt);
        engine::GameObject* wall = app.scene().CreateObject("Wall");
        wall->transform()->SetRotation(rot);
        wall->transform()->SetPosition(w.target->transform()->position() + back * (r.wallAt + 1));
        wall->AddComponent<engine::BoxCollider>()->size = Vector3(20, 20, 2);
        // Any move places the camera again.
        cam().distance = 10;
        cam().MoveToDefaultPosAndLock();
        app.Frames(2);
        const float d =
            glm::length(cam().transform()->position() - w.target->transform()->position());
        EXPECT_NEAR(d, r.expected, 1e-3);
        EXPECT_NEAR(cam().distance, 10, 1e-3);  // the stored distance is kept
        cam().UnlockMoveToDefaultPos();
        app.scene().Destroy(wall);
        app.Frames(1);
    }
}

}  // namespace
