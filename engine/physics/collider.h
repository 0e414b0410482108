#pragma once
// Trigger volumes: spheres and oriented boxes. They move with their Transform (scale included).
// Pairs that start to overlap call OnTriggerEnter on both objects' components after LateUpdate.

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {

class Collider : public Component {
public:
    bool isTrigger = true;
    Vector3 center{0};  // local
    // World-space axis-aligned bounds.
    virtual Bounds bounds() const = 0;
    // Closest point of the bounds to p (p itself when inside).
    Vector3 ClosestPointOnBounds(const Vector3& p) const { return bounds().ClosestPoint(p); }
    // Distance along the ray to the volume; false when missed.
    virtual bool Raycast(const Ray& ray, float maxDistance, float& distance) const = 0;

    void Awake() override;
    void OnDestroy() override;
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;  // local; scaled by the largest axis of the world scale
    Bounds bounds() const override;
    bool Raycast(const Ray& ray, float maxDistance, float& distance) const override;
};

class BoxCollider : public Collider {
public:
    Vector3 size{1};  // local
    Bounds bounds() const override;
    bool Raycast(const Ray& ray, float maxDistance, float& distance) const override;
};

struct RaycastHit {
    Collider* collider = nullptr;
    float distance = 0;
    Vector3 point{0};
    Transform* transform() const;
};

class Physics {
public:
    // Every enabled collider on an active object the ray meets within maxDistance, nearest first
    // (ties in collider creation order). Triggers are included.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = 1e30f);
    // Nearest hit along the segment from start to end.
    static bool Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit);
};

}  // namespace engine
