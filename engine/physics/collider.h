#pragma once
// Trigger volumes: spheres and oriented boxes that move with their Transform.
//
// A collider takes part in its scene's PhysicsWorld while it is enabled on an active object.
// Its world shape follows the transform: `center` is a local point; a box is oriented by the
// transform's rotation and its size scaled by the world scale on each axis; a sphere's radius is
// scaled by the largest axis of the world scale. Contacts and trigger calls: see PhysicsWorld.

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/physics/collider_shape.h"

namespace engine {

class Collider : public Component {
  public:
    // Every volume is a trigger; the flag is kept for templates that set it.
    bool isTrigger = true;
    Vector3 center{0};  // local

    // World-space axis-aligned bounds.
    Bounds bounds() const { return shape().bounds; }
    // Closest point of the world bounds (the axis-aligned box) to p; p itself when inside.
    Vector3 ClosestPointOnBounds(const Vector3& p) const { return bounds().ClosestPoint(p); }
    // Closest point of the volume itself to p; p itself when inside.
    Vector3 ClosestPoint(const Vector3& p) const { return detail::ClosestPoint(shape(), p); }
    // Distance along the ray (unit direction) to where it enters the volume, within
    // maxDistance; false when it misses or starts inside.
    bool Raycast(const Ray& ray, float maxDistance, float& distance) const;

    // The world shape, recomputed when the transform or the collider's fields changed.
    const detail::ColliderShape& shape() const;

    void OnEnable() override;
    void OnDisable() override;

  protected:
    // The shape's fields in one vector (sphere: radius, box: size), to notice edits.
    virtual Vector3 params() const = 0;
    virtual void Build(const Matrix4& world, detail::ColliderShape& out) const = 0;

  private:
    void Rebuild(const Matrix4& world) const;
    mutable detail::ColliderShape shape_;
    mutable uint64_t shapeVersion_ = 0;
    mutable Vector3 shapeCenter_{0};
    mutable Vector3 shapeParams_{0};
    // What shape_ was built from: a moved object whose rotation and scale are unchanged only
    // needs its centre moved.
    mutable bool shapeRoot_ = false;
    mutable Quaternion shapeRotation_{1, 0, 0, 0};  // local (root objects)
    mutable Vector3 shapeScale_{1};
    mutable Vector3 shapeOffset_{0};    // world centre minus the transform's position
    mutable Matrix4 shapeWorld_{0.0f};  // objects with a parent
};

class SphereCollider : public Collider {
  public:
    float radius = 0.5f;  // local

  protected:
    Vector3 params() const override { return {radius, 0, 0}; }
    void Build(const Matrix4& world, detail::ColliderShape& out) const override {
        detail::MakeSphere(world, center, radius, out);
    }
};

class BoxCollider : public Collider {
  public:
    Vector3 size{1};  // local

  protected:
    Vector3 params() const override { return size; }
    void Build(const Matrix4& world, detail::ColliderShape& out) const override {
        detail::MakeBox(world, center, size, out);
    }
};

struct RaycastHit {
    Collider* collider = nullptr;  // valid until the end of the frame
    float distance = 0;            // along the ray
    Vector3 point{0};
    Vector3 normal{0};  // outward, at the entry point
    Transform* transform() const;
};

// Ray and line casts against the colliders of the active scene.
class Physics {
  public:
    // Every enabled collider on an active object the ray enters within maxDistance, nearest
    // first (ties in collider creation order). Triggers are included; a ray that starts inside
    // a volume does not report it.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = 1e30f);
    // The nearest of those.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = 1e30f);
    // Nearest hit along the segment from start to end.
    static bool Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit);
};

}  // namespace engine
