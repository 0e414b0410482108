#include "flow/main_camera_script.h"

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas_scaler.h"

namespace game {

int MainCameraScript::PlacementClass(float a) {
    if (a < 1.46699f) return 0;
    if (a < 1.6888889f) return 1;
    if (a < 1.8888888f) return 2;
    return a < 2.08f ? 3 : 4;
}

void MainCameraScript::Start() {
    engine::Time::timeScale = 1;
    PlaceCamera();
}

void MainCameraScript::Update() {
    if (engine::Screen::width != placedWidth_ || engine::Screen::height != placedHeight_)
        PlaceCamera();
}

void MainCameraScript::PlaceCamera() {
    placedWidth_ = engine::Screen::width;
    placedHeight_ = engine::Screen::height;
    if (placedHeight_ <= 0) return;
    const float a = static_cast<float>(placedWidth_) / static_cast<float>(placedHeight_);
    const int k = PlacementClass(a);

    // A resize may cross a class boundary: the light and the canvas go back to their scene values
    // first, so that the tilt is never applied twice.
    if (engine::GameObject* light = scene()->Find("Light")) {
        if (!lightBaseKnown_) {
            lightBase_ = light->transform()->rotation();
            lightBaseKnown_ = true;
        }
        light->transform()->SetRotation(lightBase_);
        if (k == 0) light->transform()->Rotate(engine::Vector3(2, 0, 0));
    }
    if (engine::GameObject* canvas = scene()->Find("Canvas")) {
        if (auto* scaler = canvas->GetComponent<engine::ui::CanvasScaler>())
            scaler->matchWidthOrHeight = k >= 3 ? 0.5f : 0.0f;
    }

    const float x = camera_settings[static_cast<size_t>(2 * k)];
    const float pitch = camera_settings[static_cast<size_t>(2 * k + 1)];
    if (auto* cam = GetComponent<engine::Camera>()) {
        cam->orthographic = true;
        cam->orthographicSize = (a < 1.971f ? 62.2f : 61.25f) / a;
    }
    transform()->SetPosition(engine::Vector3(x, 50, 50));
    transform()->SetRotation(engine::Euler(pitch, 90, 0));
}

}  // namespace game
