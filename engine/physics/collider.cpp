/*
 * Caches each collider's world shape, registers colliders with their scene's PhysicsWorld as they
 * are enabled and disabled, and forwards static ray queries to the active scene's world. Callers
 * get the shape through shape(), which picks the cheapest sufficient update: return the cache,
 * shift the centre, or rebuild from the world matrix. The cache members are mutable, so this const
 * method writes to them.
 */
#include "engine/physics/collider.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/physics_world.h"

namespace engine {

const detail::ColliderShape& Collider::shape() const {
    const Transform* t = transform();
    if (t->version() == shapeVersion_ && center == shapeCenter_ && params() == shapeParams_)
        return shape_;
    // Must be taken before shapeVersion_ is overwritten below; version 0 stands for a shape not
    // built yet.
    const bool sameFields =
        shapeVersion_ != 0 && center == shapeCenter_ && params() == shapeParams_;
    shapeVersion_ = t->version();
    // Most moving volumes only move: then the shape just follows the position. For an object
    // without a parent that needs no world matrix at all.
    if (!t->parent()) {
        // With rotation and scale unchanged, the centre keeps its offset from the position: offset
        // (0, 2, 0) and a move to (5, 0, 0) put it at (5, 2, 0).
        if (sameFields && shapeRoot_ && t->localRotation() == shapeRotation_ &&
            t->localScale() == shapeScale_) {
            detail::MoveTo(shape_, t->localPosition() + shapeOffset_);
            return shape_;
        }
        const Matrix4& m = t->localToWorldMatrix();
        Rebuild(m);
        shapeRoot_ = true;
        shapeRotation_ = t->localRotation();
        shapeScale_ = t->localScale();
        shapeOffset_ = shape_.center - Vector3(m[3]);
        return shape_;
    }
    const Matrix4& m = t->localToWorldMatrix();
    // shapeWorld_ is not refreshed while the object has no parent, so shapeRoot_ forces a rebuild
    // once it gains one. Equal first three columns mean that rotation and scale are unchanged.
    if (sameFields && !shapeRoot_ && m[0] == shapeWorld_[0] && m[1] == shapeWorld_[1] &&
        m[2] == shapeWorld_[2]) {
        detail::MoveTo(shape_,
                       center == Vector3(0) ? Vector3(m[3]) : Vector3(m * Vector4(center, 1.0f)));
    } else {
        Rebuild(m);
        shapeRoot_ = false;
    }
    shapeWorld_ = m;
    return shape_;
}

void Collider::Rebuild(const Matrix4& world) const {
    Build(world, shape_);
    shapeCenter_ = center;
    shapeParams_ = params();
}

bool Collider::Raycast(const Ray& ray, float maxDistance, float& distance) const {
    Vector3 normal;
    return detail::RayHit(ray, shape(), maxDistance, distance, normal);
}

void Collider::OnEnable() {
    scene()->Service<PhysicsWorld>().Add(this);
}

void Collider::OnDisable() {
    if (auto* w = scene()->FindService<PhysicsWorld>()) w->Remove(this);
}

Transform* RaycastHit::transform() const {
    return collider ? collider->transform() : nullptr;
}

namespace {
PhysicsWorld* ActiveWorld() {
    Scene* s = Scene::Active();
    return s ? s->FindService<PhysicsWorld>() : nullptr;
}
}  // namespace

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance) {
    std::vector<RaycastHit> hits;
    if (PhysicsWorld* w = ActiveWorld()) w->RaycastAll(ray, maxDistance, hits);
    return hits;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) {
    PhysicsWorld* w = ActiveWorld();
    return w && w->Raycast(ray, maxDistance, hit);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit) {
    float len = glm::length(end - start);
    // A zero-length segment has no direction, and dividing by len would give NaN. Otherwise the
    // unit direction makes hit.distance a world length, capped at len.
    if (len <= 0) return false;
    return Raycast(Ray{start, (end - start) / len}, hit, len);
}

}  // namespace engine
