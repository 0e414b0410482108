/*
 * Keeps each node's local position, rotation and scale as the truth and derives world values from
 * them on demand. Changes to the local values end in MarkDirty, which flags the whole subtree and
 * gives it new versions; the next matrix read rebuilds what is flagged, parents first. World-space
 * setters convert into the parent's space before storing. Reparenting edits both child lists and
 * may rewrite the local values to hold the world pose.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/change_count.h"
#include "engine/core/game_object.h"

namespace engine {

namespace {
uint64_t g_transformVersion = 1;
}

void Transform::MarkDirty() {
    // Children are dirtied eagerly so that a read never has to walk up the chain to validate.
    dirty_ = true;
    // One counter serves all transforms, so each change yields a number not handed out before, and
    // a cache need only test for inequality.
    version_ = ++g_transformVersion;
    ChangeCount::Bump();
    // A subtree that is already dirty is walked again, because its versions must move on with each
    // change, not just the first one after a read.
    for (Transform* c : children_)
        c->MarkDirty();
}

uint64_t Transform::version() const {
    return version_;
}

// Setting the value a transform already has changes nothing: the caches that watch it (world
// matrices, renderer bounds, colliders, the loop's still-scene check) stay valid.
void Transform::SetLocalPosition(const Vector3& p) {
    if (p == localPosition_) return;
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const Quaternion& q) {
    // Normalized before the comparison, so a scaled copy of the current rotation counts as no
    // change.
    const Quaternion n = glm::normalize(q);
    if (n == localRotation_) return;
    localRotation_ = n;
    MarkDirty();
}
void Transform::SetLocalScale(const Vector3& s) {
    if (s == localScale_) return;
    localScale_ = s;
    MarkDirty();
}

const Matrix4& Transform::localToWorldMatrix() const {
    if (dirty_) {
        Matrix4 local = TRS(localPosition_, localRotation_, localScale_);
        // The parent's matrix stands on the left, so the local transform applies first. The
        // recursion climbs only to the nearest ancestor that is not dirty.
        world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        dirty_ = false;
    }
    return world_;
}

Vector3 Transform::position() const {
    return Vector3(localToWorldMatrix()[3]);
}

// Multiplies quaternions up the chain instead of reading the matrix, where scale is mixed into the
// axes. Nothing is cached, so the cost grows with depth.
Quaternion Transform::rotation() const {
    Quaternion q = localRotation_;
    for (Transform* p = parent_; p; p = p->parent_)
        q = p->localRotation_ * q;
    return q;
}

// A per-axis product that ignores rotations: below a rotated parent with uneven scale it only
// approximates the true world scale.
Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (Transform* p = parent_; p; p = p->parent_)
        s *= p->localScale_;
    return s;
}

void Transform::SetPosition(const Vector3& p) {
    // With an unrotated parent at x = 10 and scale 2, world x = 14 is stored as local x = 2.
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quaternion& q) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    const Vector3 lp = parent_ ? parent_->InverseTransformPoint(p) : p;
    const Quaternion lq = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
    if (lp == localPosition_ && lq == localRotation_) return;
    localPosition_ = lp;
    localRotation_ = lq;
    MarkDirty();
}

void Transform::Translate(const Vector3& delta, bool worldSpace) {
    // A local delta is turned but not scaled, so its length is in world units whatever the scales
    // are.
    SetPosition(position() + (worldSpace ? delta : rotation() * delta));
}

void Transform::Rotate(const Vector3& deg, bool worldSpace) {
    Quaternion r = Euler(deg);
    if (worldSpace) {
        SetRotation(r * rotation());
    } else {
        SetLocalRotation(localRotation_ * r);
    }
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& up) {
    Vector3 d = worldPoint - position();
    // Too short to give a direction, so the rotation stays as it is.
    if (glm::length(d) < 1e-6f) return;
    SetRotation(LookRotation(d, up));
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    return Vector3(localToWorldMatrix() * Vector4(local, 1.0f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    return Vector3(glm::inverse(localToWorldMatrix()) * Vector4(world, 1.0f));
}

// An empty path returns this transform, and so does the end of a trailing slash: "a/" finds "a".
// Among children of the same name the first wins.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_) {
            if (c->gameObject()->name == part) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return t;
}

// A transform counts as its own child, which also makes SetParent refuse a transform as its own
// parent.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

void Transform::RemoveChild(Transform* c) {
    children_.erase(std::remove(children_.begin(), children_.end(), c), children_.end());
}

void Transform::SetParent(Transform* newParent, bool keepWorld) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
    Vector3 wp;
    Quaternion wr;
    Vector3 ws;
    // Read before the links change, since all three are computed through parent_.
    if (keepWorld) {
        wp = position();
        wr = rotation();
        ws = lossyScale();
    }
    if (parent_) parent_->RemoveChild(this);
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorld) {
        if (parent_) {
            localPosition_ = parent_->InverseTransformPoint(wp);
            localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * wr);
            // Divided per axis: world scale 6 under a parent scale of 2 becomes 3. A zero parent
            // axis cannot be divided out, so the world value is kept.
            Vector3 ps = parent_->lossyScale();
            localScale_ = Vector3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                                  ps.z != 0 ? ws.z / ps.z : ws.z);
        } else {
            localPosition_ = wp;
            localRotation_ = wr;
            localScale_ = ws;
        }
    }
    MarkDirty();
    gameObject_->OnParentChanged();
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // Clamped after the removal: with four children, three remain, so index 4 becomes 3, the last
    // place. SetAsLastSibling relies on this.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

}  // namespace engine
