#include "engine/physics/physics_world.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace engine {

namespace {
bool SameBody(const Collider* a, const Collider* b) {
    const Transform* ta = a->transform();
    const Transform* tb = b->transform();
    return ta->IsChildOf(tb) || tb->IsChildOf(ta);
}
}  // namespace

void PhysicsWorld::Add(Collider* c) {
    auto it = std::lower_bound(
        colliders_.begin(), colliders_.end(), c,
        [](const Collider* x, const Collider* y) { return x->instanceId() < y->instanceId(); });
    if (it != colliders_.end() && *it == c) return;
    // Keep last frame's sweep order valid: later indices move up, the newcomer goes last and
    // is sorted into place at the next dispatch.
    auto pos = static_cast<uint32_t>(it - colliders_.begin());
    colliders_.insert(it, c);
    for (uint32_t& o : order_)
        if (o >= pos) ++o;
    order_.push_back(pos);
    ++joined_;
}

void PhysicsWorld::Remove(Collider* c) {
    auto it = std::find(colliders_.begin(), colliders_.end(), c);
    if (it == colliders_.end()) return;
    auto pos = static_cast<uint32_t>(it - colliders_.begin());
    colliders_.erase(it);
    std::erase(order_, pos);
    for (uint32_t& o : order_)
        if (o > pos) --o;
    // Leaving ends its contacts, so that coming back while still overlapping starts new ones.
    uint64_t id = c->instanceId();
    std::erase_if(contacts_, [id](const Pair& p) { return p.a == id || p.b == id; });
}

// Broad phase: sort and sweep on X. Bounds are packed in sweep order so that the inner loop
// reads memory in sequence; between frames the order barely changes, so an insertion sort over
// last frame's order is close to linear.
void PhysicsWorld::FindOverlaps() {
    const size_t n = colliders_.size();
    proxies_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        Collider* c = colliders_[i];
        const detail::ColliderShape& s = c->shape();
        Vector3 pad(s.pad);
        proxies_[i] = {c, &s, s.bounds.min() - pad, s.bounds.max() + pad, c->instanceId()};
    }
    sweep_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const Proxy& p = proxies_[order_[i]];
        sweep_[i] = {p.min.x, p.max.x, p.min.y, p.max.y, p.min.z, p.max.z, order_[i]};
    }
    if (joined_ > 16) {
        // Many newcomers at once (a scene being built): out of order enough for a full sort.
        std::sort(sweep_.begin(), sweep_.end(),
                  [](const SweepBox& a, const SweepBox& b) { return a.minX < b.minX; });
    } else {
        for (size_t i = 1; i < n; ++i) {
            SweepBox v = sweep_[i];
            size_t j = i;
            for (; j > 0 && sweep_[j - 1].minX > v.minX; --j)
                sweep_[j] = sweep_[j - 1];
            sweep_[j] = v;
        }
    }
    joined_ = 0;
    for (size_t i = 0; i < n; ++i)
        order_[i] = sweep_[i].proxy;

    current_.clear();
    for (size_t i = 0; i < n; ++i) {
        const SweepBox& a = sweep_[i];
        for (size_t j = i + 1; j < n && sweep_[j].minX <= a.maxX; ++j) {
            const SweepBox& b = sweep_[j];
            // Written as overlap extents so that the compiler makes one branch of it, and one
            // that nearly always goes the same way: most neighbours on X are far off on Z.
            float oy = std::min(a.maxY, b.maxY) - std::max(a.minY, b.minY);
            float oz = std::min(a.maxZ, b.maxZ) - std::max(a.minZ, b.minZ);
            if (std::min(oy, oz) < 0) continue;
            const Proxy& pa = proxies_[a.proxy];
            const Proxy& pb = proxies_[b.proxy];
            if (SameBody(pa.collider, pb.collider)) continue;
            if (!detail::Overlap(*pa.shape, *pb.shape)) continue;
            current_.push_back(pa.id < pb.id ? Pair{pa.id, pb.id} : Pair{pb.id, pa.id});
        }
    }
    std::sort(current_.begin(), current_.end());
}

void PhysicsWorld::DispatchTriggers() {
    FindOverlaps();
    // New contacts: in current_ but not in contacts_ (both sorted).
    started_.clear();
    auto old = contacts_.begin();
    for (const Pair& p : current_) {
        while (old != contacts_.end() && *old < p)
            ++old;
        if (old != contacts_.end() && *old == p) continue;
        // Both colliders are in colliders_; find them by id (sorted by it).
        auto find = [this](uint64_t id) {
            auto it =
                std::lower_bound(colliders_.begin(), colliders_.end(), id,
                                 [](const Collider* c, uint64_t v) { return c->instanceId() < v; });
            return *it;
        };
        started_.push_back({Ref<Collider>(find(p.a)), Ref<Collider>(find(p.b))});
    }
    contacts_.swap(current_);

    // The calls may enable, disable or make colliders; those changes only reach contacts_.
    for (size_t i = 0; i < started_.size(); ++i) {
        Contact c = started_[i];
        if (!c.first || !c.second || !c.first->isActiveAndEnabled() ||
            !c.second->isActiveAndEnabled())
            continue;
        Tell(*c.first, *c.second);
        if (c.first && c.second && c.second->isActiveAndEnabled()) Tell(*c.second, *c.first);
    }
}

void PhysicsWorld::Tell(Collider& receiver, Collider& other) {
    GameObject* g = receiver.gameObject();
    // Copied first: a handler may add components to the object.
    size_t from = listeners_.size();
    for (const auto& comp : g->components())
        listeners_.emplace_back(comp.get());
    for (size_t i = from; i < listeners_.size(); ++i) {
        Component* comp = listeners_[i].get();
        if (comp && g->activeInHierarchy()) comp->OnTriggerEnter(other);
    }
    listeners_.resize(from);
}

void PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance,
                              std::vector<RaycastHit>& out) const {
    Ray r = ray;
    float len = glm::length(r.direction);
    if (len <= 0) return;
    r.direction /= len;
    size_t from = out.size();
    for (Collider* c : colliders_) {
        RaycastHit h;
        if (!detail::RayHit(r, c->shape(), maxDistance, h.distance, h.normal)) continue;
        h.collider = c;
        h.point = r.GetPoint(h.distance);
        out.push_back(h);
    }
    // colliders_ is in creation order, so a stable sort breaks distance ties by it.
    std::stable_sort(
        out.begin() + static_cast<std::ptrdiff_t>(from), out.end(),
        [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
}

bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    Ray r = ray;
    float len = glm::length(r.direction);
    if (len <= 0) return false;
    r.direction /= len;
    bool any = false;
    for (Collider* c : colliders_) {
        RaycastHit h;
        if (!detail::RayHit(r, c->shape(), maxDistance, h.distance, h.normal)) continue;
        // Strictly nearer only: the earlier-made collider keeps a tie.
        if (any && h.distance >= hit.distance) continue;
        h.collider = c;
        h.point = r.GetPoint(h.distance);
        hit = h;
        any = true;
    }
    return any;
}

}  // namespace engine
