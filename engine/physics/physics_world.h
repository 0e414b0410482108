#pragma once
// Per-scene set of colliders: trigger contacts and ray casts.
//
// Colliders join while enabled on an active object and leave when disabled, deactivated or
// destroyed. After LateUpdate the frame loop calls DispatchTriggers: every pair of colliders
// that overlaps now and did not at the last dispatch (or since either collider last joined)
// starts a contact. For each new contact, pairs ordered by the creation order of their
// colliders (the earlier-made collider of a pair first, then the other), OnTriggerEnter is
// called on every component of the first collider's object with the second collider, then on
// every component of the second's object with the first. As in the engines the game was made
// for, a disabled component still hears about contacts (disabling only stops per-frame calls).
// A contact ends when the pair stops overlapping or either collider leaves; a pair that keeps
// overlapping is reported once.
//
// Colliders on the same object, or on an object and one of its descendants, never pair: an
// object tree moves as one body.

#include <cstdint>
#include <vector>

#include "engine/core/scene.h"
#include "engine/physics/collider.h"

namespace engine {

class PhysicsWorld : public SceneService {
  public:
    explicit PhysicsWorld(Scene& scene) : scene_(scene) {}

    void DispatchTriggers();

    void Add(Collider* c);
    void Remove(Collider* c);

    // Hits of the ray within maxDistance, appended to out, nearest first (ties in creation
    // order).
    void RaycastAll(const Ray& ray, float maxDistance, std::vector<RaycastHit>& out) const;
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const;

    // Colliders taking part, in creation order.
    const std::vector<Collider*>& colliders() const { return colliders_; }
    // Pairs overlapping at the last dispatch.
    size_t contactCount() const { return contacts_.size(); }
    Scene& scene() const { return scene_; }

  private:
    struct Pair {
        uint64_t a, b;  // instance ids of the two colliders, a < b
        bool operator<(const Pair& o) const { return a != o.a ? a < o.a : b < o.b; }
        bool operator==(const Pair& o) const { return a == o.a && b == o.b; }
    };
    struct Proxy {
        Collider* collider;
        const detail::ColliderShape* shape;
        Vector3 min, max;
        uint64_t id;
    };
    // Bounds laid out in sweep order, so that the sweep's inner loop reads memory in sequence.
    struct SweepBox {
        float minX, maxX, minY, maxY, minZ, maxZ;
        uint32_t proxy;
    };
    struct Contact {
        Ref<Collider> first, second;
    };
    void FindOverlaps();
    void Tell(Collider& receiver, Collider& other);

    Scene& scene_;
    std::vector<Collider*> colliders_;  // by creation (instance id)
    // Scratch kept between dispatches so that a frame allocates nothing once warmed up.
    std::vector<Proxy> proxies_;
    std::vector<uint32_t> order_;  // indices into colliders_ by min x at the last dispatch
    int joined_ = 0;               // colliders added since the last dispatch
    std::vector<SweepBox> sweep_;
    std::vector<Pair> current_;
    std::vector<Pair> contacts_;  // sorted
    std::vector<Contact> started_;
    std::vector<Ref<Component>> listeners_;
};

}  // namespace engine
