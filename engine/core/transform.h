#pragma once
// Position, rotation and scale of a GameObject, relative to its parent.
//
// Every GameObject has exactly one Transform, owned by it. Children are kept in order; a child
// path "a/b" finds child "a" and then its child "b". World values are cached and recomputed when
// the transform or one of its ancestors changes. Pointers to Transforms are valid while their
// GameObject lives; keep Ref<GameObject> across frames.

#include <string_view>
#include <vector>

#include "engine/math/math.h"

namespace engine {

class GameObject;

class Transform {
  public:
    explicit Transform(GameObject* owner) : gameObject_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* gameObject() const { return gameObject_; }

    // Local values, relative to the parent.
    const Vector3& localPosition() const { return localPosition_; }
    const Quaternion& localRotation() const { return localRotation_; }
    const Vector3& localScale() const { return localScale_; }
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& q);
    void SetLocalScale(const Vector3& s);
    Vector3 localEulerAngles() const { return EulerAngles(localRotation_); }
    void SetLocalEulerAngles(const Vector3& deg) { SetLocalRotation(Euler(deg)); }

    // World values.
    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    // Both at once: the transform and its children are marked changed once, not twice.
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
    Vector3 eulerAngles() const { return EulerAngles(rotation()); }
    void SetEulerAngles(const Vector3& deg) { SetRotation(Euler(deg)); }

    Vector3 forward() const { return rotation() * Vector3(0, 0, 1); }
    Vector3 right() const { return rotation() * Vector3(1, 0, 0); }
    Vector3 up() const { return rotation() * Vector3(0, 1, 0); }

    void Translate(const Vector3& delta, bool worldSpace = false);
    // Rotates by Euler angles in local space (or world space).
    void Rotate(const Vector3& deg, bool worldSpace = false);
    void LookAt(const Vector3& worldPoint, const Vector3& up = Vector3(0, 1, 0));

    const Matrix4& localToWorldMatrix() const;
    Matrix4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(const Vector3& world) const {
        return glm::inverse(rotation()) * world;
    }

    // Hierarchy.
    Transform* parent() const { return parent_; }
    Transform* root();
    // keepWorld: keep the world pose (local values change); otherwise keep the local values.
    void SetParent(Transform* newParent, bool keepWorld = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const { return children_.at(static_cast<size_t>(i)); }
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    // Child by path of names separated by '/', inactive children included; null if absent.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* other) const;

    // Bumped on every change of this transform or an ancestor; lets caches (renderers, colliders)
    // know when to recompute.
    uint64_t version() const;

  private:
    void MarkDirty();
    void RemoveChild(Transform* c);

    GameObject* gameObject_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{0.0f};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1.0f};
    mutable Matrix4 world_{1.0f};
    mutable bool dirty_ = true;
    mutable uint64_t version_ = 1;
};

}  // namespace engine
