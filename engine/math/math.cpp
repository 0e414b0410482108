/*
 * Converts quaternions to Euler angles and view directions to quaternions, and answers ray and
 * point queries against planes and axis-aligned boxes. The rotation functions work through a 3x3
 * glm matrix, indexed column first. The Bounds methods derive their corners from center and
 * extents on each call, and Encapsulate writes the grown box back in that form.
 */
#include "engine/math/math.h"

namespace engine {

Vector3 EulerAngles(const Quaternion& qIn) {
    // For R = Ry * Rx * Rz the third column is (sy*cx, -sx, cy*cx) and the second row is
    // (cx*sz, cx*cz, -sx).
    glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    float sx = -m[2][1];
    // Rounding can leave the sine slightly beyond 1, where asin would return NaN.
    sx = std::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the roll into the yaw.
        z = 0.0f;
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {Repeat360(x * kRad2Deg), Repeat360(y * kRad2Deg), Repeat360(z * kRad2Deg)};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = glm::normalize(forward);
    if (!std::isfinite(f.x) || glm::length(forward) < 1e-9f) return Quaternion(1, 0, 0, 0);
    Vector3 r = glm::cross(up, f);
    // With up parallel to forward the cross product vanishes and cannot be normalized, so another
    // reference vector supplies the right axis.
    if (glm::length(r) < 1e-6f)
        r = glm::cross(Vector3(0, 0, 1) == f ? Vector3(0, 1, 0) : Vector3(1, 0, 0), f);
    r = glm::normalize(r);
    Vector3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

bool Plane::Raycast(const Ray& ray, float& enter) const {
    float denom = glm::dot(ray.direction, normal);
    // Solves dot(normal, point) + distance = 0 along the ray. From height 5 straight down onto y =
    // 0, num is -5 and denom is -1, so enter is 5.
    float num = -glm::dot(ray.origin, normal) - distance;
    if (std::fabs(denom) < 1e-9f) {
        enter = 0;
        return false;
    }
    enter = num / denom;
    return enter > 0;
}

void Bounds::Encapsulate(const Vector3& p) {
    Vector3 lo = glm::min(min(), p), hi = glm::max(max(), p);
    center = (lo + hi) * 0.5f;
    extents = (hi - lo) * 0.5f;
}

bool Bounds::Contains(const Vector3& p) const {
    Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
}

bool Bounds::IntersectRay(const Ray& ray, float& dist) const {
    // Starting tmin at 0 makes an origin inside the box give 0, and rejects a box behind the ray,
    // whose tmax turns negative.
    float tmin = 0.0f, tmax = 1e30f;
    Vector3 lo = min(), hi = max();
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(ray.direction[i]) < 1e-12f) {
            if (ray.origin[i] < lo[i] || ray.origin[i] > hi[i]) return false;
            continue;
        }
        float inv = 1.0f / ray.direction[i];
        float t1 = (lo[i] - ray.origin[i]) * inv, t2 = (hi[i] - ray.origin[i]) * inv;
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    dist = tmin;
    return true;
}

}  // namespace engine
