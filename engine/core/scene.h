#pragma once
// The set of live objects, and the per-frame walk over their components.
//
// Structural changes never happen while the tree is walked: new components get Start on the next
// start phase, destroys take effect in ProcessDestroys at the end of the frame. Ties are broken by
// creation order. Services (physics, tweens, UI) keep per-scene state through Service<T>() and
// die with the scene.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/scheduler.h"
#include "engine/math/math.h"

namespace engine {

// An object template: a builder that makes a fresh object tree in a scene and returns its root.
struct Prefab {
    std::string name;
    std::function<GameObject*(Scene&)> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

class SceneService {
  public:
    virtual ~SceneService() = default;
};

class Scene {
  public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }

    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    // Builds a copy of the prefab; lifecycle calls of the whole tree run after the builder.
    GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
    GameObject* Instantiate(const Prefab& prefab, const Vector3& position,
                            const Quaternion& rotation, Transform* parent = nullptr);

    // Takes effect at the end of the frame (or after delay seconds of game time), children
    // included.
    void Destroy(GameObject* obj, float delay = 0);
    void Destroy(Component* c);

    // First active object with that name, in creation order; "a/b/c" finds the root object "a"
    // and then its descendants by path.
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType() const {
        for (Component* c : components_)
            if (c && c->gameObject()->activeInHierarchy())
                if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        for (Component* c : components_)
            if (c && c->gameObject()->activeInHierarchy())
                if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        return out;
    }
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    std::vector<GameObject*> rootObjects() const;

    // While a builder runs, Awake/OnEnable are held back and run when the outermost one ends.
    class BuildScope {
      public:
        explicit BuildScope(Scene& s) : s_(s) { ++s_.buildDepth_; }
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

      private:
        Scene& s_;
    };

    // Frame phases, called by the frame loop in this order.
    void RunStarts();
    void RunUpdate();
    void RunScheduler() { scheduler_.Run(); }
    void RunLateUpdate();
    void ProcessDestroys();
    // Destroys everything now (scene unload).
    void DestroyAll();

    void BroadcastApplicationPause(bool paused);
    void BroadcastApplicationQuit();

    Scheduler& scheduler() { return scheduler_; }

    template <class T>
    T& Service() {
        auto& slot = services_[std::type_index(typeid(T))];
        if (!slot) {
            slot = std::make_unique<T>(*this);
            serviceOrder_.push_back(slot.get());
        }
        return static_cast<T&>(*slot);
    }
    template <class T>
    T* FindService() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // The scene the frame loop is running (the one game code means by Find, Instantiate...).
    static Scene* Active() { return active_; }
    static void SetActive(Scene* s) { active_ = s; }

  private:
    friend class GameObject;
    friend class Component;
    void RegisterComponent(Component* c);
    // Brings the lifecycle of every component in g's subtree in line with its active state.
    void Refresh(GameObject* g);
    void RefreshComponent(Component* c);
    void Teardown(GameObject* g);
    void TeardownComponent(Component* c);
    void DestroyComponentNow(Component* c);
    void MarkForDestroy(GameObject* g);
    void Compact();
    // One per-frame walk (Update or LateUpdate) over its list.
    void Walk(std::vector<Component*>& list, void (Component::*call)(), bool Component::*none,
              size_t Component::*index);

    std::string name_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;  // creation order; null where destroyed
    // Those whose Update / LateUpdate may do something, in creation order; null where dropped.
    std::vector<Component*> updaters_, lateUpdaters_;
    std::vector<Component*> startQueue_;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    struct DelayedDestroy {
        double due;
        Ref<GameObject> obj;
    };
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<Component*> pendingBuild_;
    int buildDepth_ = 0;
    bool compactNeeded_ = false;
    Scheduler scheduler_;
    std::unordered_map<std::type_index, std::unique_ptr<SceneService>> services_;
    std::vector<SceneService*> serviceOrder_;
    static inline Scene* active_ = nullptr;
};

// Shorthands on the active scene, as game code uses them.
GameObject* Find(std::string_view name);
GameObject* FindWithTag(std::string_view tag);
std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
GameObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
void Destroy(GameObject* obj, float delay = 0);
void Destroy(Component* c);

}  // namespace engine
