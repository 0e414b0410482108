#pragma once
// Behaviour attached to a GameObject.
//
// Lifecycle, as the scene drives it:
//   Awake        once, when the component is added to an active object, or when its object first
//                becomes active (after a prefab or scene builder has finished setting fields);
//   OnEnable     each time it becomes enabled and active;
//   Start        once, before its first Update, on the frame after it was added;
//   Update, LateUpdate   every frame while enabled and active, in component creation order;
//   OnDisable    each time it stops being enabled and active, and before OnDestroy;
//   OnDestroy    when it or its object is destroyed (end of frame), if Awake ran.
// SetEnabled(false) only stops the per-frame calls and world pointer events: delayed calls and
// routines keep running. Deactivating the object also stops its routines.

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scheduler.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
class Scene;

class Component : public Object {
  public:
    Component() = default;
    ~Component() override = default;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    Scene* scene() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Enabled, on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    // Delayed calls on the scaled clock (seconds). The name lets CancelInvoke / IsInvoking find
    // them; it may be empty.
    InvokeHandle Invoke(std::function<void()> fn, float delay);
    InvokeHandle Invoke(std::string name, std::function<void()> fn, float delay);
    InvokeHandle InvokeRepeating(std::string name, std::function<void()> fn, float first,
                                 float period);
    void CancelInvoke();
    void CancelInvoke(InvokeHandle h);
    void CancelInvoke(std::string_view name);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view name) const;

    RoutineHandle StartCoroutine(Routine r);
    void StopCoroutine(RoutineHandle h);
    void StopAllCoroutines();

    // Lifecycle and events; all optional.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // A class without per-frame work leaves these alone: the scene then stops calling them on
    // its components after the first frame.
    virtual void Update() { noUpdate_ = true; }
    virtual void LateUpdate() { noLateUpdate_ = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnMouseDown() {}
    virtual void OnMouseUpAsButton() {}

  private:
    friend class GameObject;
    friend class Scene;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool destroyPending_ = false;
    bool inStartQueue_ = false;
    bool pendingBuild_ = false;  // added while a builder runs; lifecycle held back
    bool tornDown_ = false;
    bool noUpdate_ = false, noLateUpdate_ = false;
    size_t registryIndex_ = 0;
    size_t updateIndex_ = 0, lateIndex_ = 0;  // in the scene's update lists; -1 once dropped
};

}  // namespace engine

#include "engine/core/game_object.h"

namespace engine {
template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
}  // namespace engine
