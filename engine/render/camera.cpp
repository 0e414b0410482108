/*
 * Tracks the enabled cameras and converts between world, screen and viewport points and rays.
 * World to screen goes through the view and projection matrices, while the way back is worked out
 * directly from the field of view or orthographic size. The two must therefore change together, or
 * a point taken to the screen and back would move.
 */
#include "engine/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/render/component_registry.h"

namespace engine {

namespace {
ComponentRegistry<Camera>& Cameras() {
    static ComponentRegistry<Camera> r;
    return r;
}
// At least 1, so that a zero-sized screen causes no division by zero.
float ScreenW() {
    return static_cast<float>(std::max(1, Screen::width));
}
float ScreenH() {
    return static_cast<float>(std::max(1, Screen::height));
}
}  // namespace

Camera::~Camera() {
    Cameras().Remove(this);
}
void Camera::OnEnable() {
    Cameras().Add(this);
}
void Camera::OnDisable() {
    Cameras().Remove(this);
}

const std::vector<Camera*>& Camera::allCameras() {
    return Cameras().items();
}

Camera* Camera::main() {
    const auto& all = Cameras().items();
    // The list is in creation order, so the oldest of several tagged cameras wins.
    for (Camera* c : all)
        if (c->gameObject()->CompareTag("MainCamera")) return c;
    return all.empty() ? nullptr : all.front();
}

float Camera::aspect() const {
    return ScreenW() / ScreenH();
}

Matrix4 Camera::viewMatrix() const {
    // The conjugate is the inverse only for a unit quaternion. The object's scale plays no part in
    // the view.
    const Transform* t = transform();
    // The inverse of a rotation and translation, without a general inverse.
    Matrix4 r = glm::mat4_cast(glm::conjugate(t->rotation()));
    return r * glm::translate(Matrix4(1.0f), -t->position());
}

Matrix4 Camera::projectionMatrix() const {
    // Keeps far beyond near, since equal planes would make the projection divide by zero.
    const float n = nearClipPlane, f = std::max(farClipPlane, nearClipPlane + 1e-3f);
    if (orthographic) {
        const float h = orthographicSize, w = h * aspect();
        return glm::orthoLH_NO(-w, w, -h, h, n, f);
    }
    return glm::perspectiveLH_NO(fieldOfView * kDeg2Rad, aspect(), n, f);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    Vector4 v = viewMatrix() * Vector4(world, 1.0f);
    Vector4 clip = projectionMatrix() * v;
    // In perspective w is the distance in front, zero in the camera's own plane. It stays negative
    // behind the camera, where x and y come out mirrored, so callers should check z.
    const float w = std::fabs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    return {(clip.x / w * 0.5f + 0.5f) * ScreenW(), (clip.y / w * 0.5f + 0.5f) * ScreenH(), v.z};
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Vector3 s = WorldToScreenPoint(world);
    return {s.x / ScreenW(), s.y / ScreenH(), s.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    // Pixels to -1..1: x = 1440 on a 1920-wide screen gives 0.5.
    const float nx = screen.x / ScreenW() * 2.0f - 1.0f;
    const float ny = screen.y / ScreenH() * 2.0f - 1.0f;
    const float z = screen.z;
    Vector3 local;
    if (orthographic) {
        local = {nx * orthographicSize * aspect(), ny * orthographicSize, z};
    } else {
        const float t = std::tan(fieldOfView * kDeg2Rad * 0.5f);
        // t * z is half the view height at distance z: about 5.77 for 60 degrees at 10 units.
        local = {nx * t * aspect() * z, ny * t * z, z};
    }
    return transform()->position() + transform()->rotation() * local;
}

Ray Camera::ScreenPointToRay(const Vector2& screen) const {
    Ray r;
    // The ray starts on the near plane, so hit distances count from there, not from the camera.
    r.origin = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
    if (orthographic) {
        r.direction = transform()->forward();
    } else {
        Vector3 far = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane + 1.0f});
        r.direction = glm::normalize(far - r.origin);
    }
    return r;
}

}  // namespace engine
