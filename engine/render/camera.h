#pragma once
// A camera component: orthographic or perspective, left-handed (it looks along its +Z, +Y up),
// so the picture of the left-handed world is not mirrored. Screen points are pixels with the
// origin at the bottom left; z of a screen point is the distance in front of the camera.
//
// The camera fills the whole screen (Screen::width x Screen::height). Enabled cameras on active
// objects are known to the engine (allCameras), in creation order.

#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {

class Camera : public Component {
  public:
    enum class ClearFlags : uint8_t { SolidColor, DepthOnly, Nothing };

    bool orthographic = false;
    float orthographicSize = 5;  // half the view height, world units
    float fieldOfView = 60;      // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Color backgroundColor = Color::Hex(0x87B5D9);
    int depth = 0;  // cameras draw in increasing depth
    ClearFlags clearFlags = ClearFlags::SolidColor;

    ~Camera() override;

    // The enabled camera on an object tagged "MainCamera", else the first enabled camera.
    static Camera* main();
    // Enabled cameras on active objects, in creation order.
    static const std::vector<Camera*>& allCameras();

    float aspect() const;
    Matrix4 viewMatrix() const;        // world -> camera space (left-handed, +Z forward)
    Matrix4 projectionMatrix() const;  // camera space -> clip space (GL conventions)

    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Ray ScreenPointToRay(const Vector2& screen) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
