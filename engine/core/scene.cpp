/*
 * Owns the game objects and drives their components from Awake to OnDestroy. A newly registered
 * component is listed for the frame walks and passed to RefreshComponent, which compares its flags
 * with the object's active state, makes the calls that are due and queues Start. Teardown only
 * nulls list slots and marks objects dead; Compact, at the end of ProcessDestroys and within
 * DestroyAll, closes the gaps, renumbers the indices components hold and frees the objects. That
 * split lets callbacks create and destroy things while a list is being walked.
 */
#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/time.h"

namespace engine {

Scene::Scene(std::string name) : name_(std::move(name)) {}

Scene::~Scene() {
    DestroyAll();
    // Cleared after DestroyAll, so OnDestroy code can still reach this scene through Active(); a
    // scene that is not the active one leaves the pointer alone.
    if (active_ == this) active_ = nullptr;
}

GameObject* Scene::CreateObject(std::string name, Transform* parent) {
    objects_.push_back(std::make_unique<GameObject>(this, std::move(name)));
    GameObject* g = objects_.back().get();
    if (parent) g->transform()->SetParent(parent, false);
    return g;
}

// Only the outermost scope flushes: with a prefab built inside another, the depth goes from 2 to 1
// and returns, then from 1 to 0 and wakes both trees.
Scene::BuildScope::~BuildScope() {
    if (--s_.buildDepth_ > 0) return;
    // Lifecycle calls may add components of their own; those are handled as they come.
    std::vector<Component*> pending = std::move(s_.pendingBuild_);
    s_.pendingBuild_.clear();
    // All flags drop before the first Awake, because RefreshComponent skips a component still
    // marked pending, and one Awake may activate an object whose components come later in this
    // list.
    for (Component* c : pending)
        c->pendingBuild_ = false;
    for (Component* c : pending)
        if (!c->tornDown_) s_.RefreshComponent(c);
}

GameObject* Scene::Instantiate(const Prefab& prefab, Transform* parent) {
    if (!prefab) return nullptr;
    BuildScope scope(*this);
    GameObject* g = prefab.build(*this);
    if (g && parent) g->transform()->SetParent(parent, false);
    return g;
}

GameObject* Scene::Instantiate(const Prefab& prefab, const Vector3& position,
                               const Quaternion& rotation, Transform* parent) {
    if (!prefab) return nullptr;
    // The scope ends after the pose is set, so Awake and OnEnable already see the final parent,
    // position and rotation.
    BuildScope scope(*this);
    GameObject* g = prefab.build(*this);
    if (!g) return nullptr;
    if (parent) g->transform()->SetParent(parent, false);
    g->transform()->SetPosition(position);
    g->transform()->SetRotation(rotation);
    return g;
}

void Scene::RegisterComponent(Component* c) {
    c->registryIndex_ = components_.size();
    components_.push_back(c);
    c->updateIndex_ = updaters_.size();
    updaters_.push_back(c);
    c->lateIndex_ = lateUpdaters_.size();
    lateUpdaters_.push_back(c);
    if (buildDepth_ > 0) {
        c->pendingBuild_ = true;
        pendingBuild_.push_back(c);
        return;
    }
    RefreshComponent(c);
}

// May be called repeatedly: the flags let each callback run once per change. They are set before
// the callback, so a nested refresh from inside it does not repeat it.
void Scene::RefreshComponent(Component* c) {
    if (c->pendingBuild_ || c->tornDown_) return;
    GameObject* g = c->gameObject_;
    bool active = g->activeInHierarchy();
    if (active && !c->awoken_) {
        c->awoken_ = true;
        c->Awake();
        if (c->tornDown_) return;
        // Awake may have switched the object off, in which case OnEnable must not follow.
        active = g->activeInHierarchy();
    }
    bool should = active && c->enabled_;
    if (should && !c->enableCalled_) {
        c->enableCalled_ = true;
        c->OnEnable();
    } else if (!should && c->enableCalled_) {
        c->enableCalled_ = false;
        c->OnDisable();
    }
    // Tests the object, not enabled_: routines go on in a component that is merely disabled.
    if (!active) scheduler_.StopAll(c);
    if (c->enableCalled_ && !c->started_ && !c->inStartQueue_) {
        c->inStartQueue_ = true;
        startQueue_.push_back(c);
    }
}

// Parents go before children, and the children are read only after g's own components have run, so
// those an Awake adds are visited too.
void Scene::Refresh(GameObject* g) {
    // Copies: lifecycle calls may add components or children.
    std::vector<Component*> comps;
    comps.reserve(g->components_.size());
    for (auto& c : g->components_)
        comps.push_back(c.get());
    for (Component* c : comps)
        RefreshComponent(c);
    std::vector<Transform*> children = g->transform()->children();
    for (Transform* t : children)
        Refresh(t->gameObject());
}

void Scene::RunStarts() {
    // The queue is taken whole, so a component enabled by some Start waits for the next RunStarts.
    std::vector<Component*> q = std::move(startQueue_);
    startQueue_.clear();
    for (Component* c : q) {
        c->inStartQueue_ = false;
        if (c->tornDown_ || c->started_) continue;
        // A component disabled before its first frame gets Start when it is next enabled.
        if (!c->enableCalled_) continue;
        c->started_ = true;
        c->Start();
    }
}

namespace {
constexpr size_t kNotListed = static_cast<size_t>(-1);
}  // namespace

// Components whose class has no such call (the base one ran) leave the list; it stays in
// creation order, and those added during the walk wait for the next frame.
void Scene::Walk(std::vector<Component*>& list, void (Component::*call)(), bool Component::*none,
                 size_t Component::*index) {
    // The length is fixed up front, and slots are read by index because a call may add components
    // and reallocate the list.
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c || !c->started_ || !c->enableCalled_) continue;
        (c->*call)();
        if (c->*none && list[i] == c) {
            list[i] = nullptr;
            // Without this mark, teardown would later null the old slot number, which after
            // Compact may belong to another component.
            c->*index = kNotListed;
            compactNeeded_ = true;
        }
    }
}

void Scene::RunUpdate() {
    Walk(updaters_, &Component::Update, &Component::noUpdate_, &Component::updateIndex_);
}

void Scene::RunLateUpdate() {
    Walk(lateUpdaters_, &Component::LateUpdate, &Component::noLateUpdate_, &Component::lateIndex_);
}

void Scene::Destroy(GameObject* obj, float delay) {
    if (!obj) return;
    if (delay > 0) {
        // With time at 10 and a delay of 2, this falls due at 12 and is taken by the first
        // ProcessDestroys from then on.
        delayedDestroys_.push_back({Time::time + delay, Ref<GameObject>(obj)});
        return;
    }
    MarkForDestroy(obj);
}

void Scene::MarkForDestroy(GameObject* g) {
    if (g->destroyPending_) return;
    g->destroyPending_ = true;
    destroyQueue_.emplace_back(g);
}

void Scene::Destroy(Component* c) {
    if (!c || c->destroyPending_) return;
    c->destroyPending_ = true;
    componentDestroyQueue_.emplace_back(c);
}

// Callbacks run first and the scheduler is emptied of c afterwards, so invokes or routines begun
// in OnDisable or OnDestroy go too. A component that never woke gets no OnDestroy.
void Scene::TeardownComponent(Component* c) {
    if (c->tornDown_) return;
    if (c->enableCalled_) {
        c->enableCalled_ = false;
        c->OnDisable();
    }
    if (c->awoken_) c->OnDestroy();
    c->tornDown_ = true;
    scheduler_.CancelAll(c);
    scheduler_.StopAll(c);
    if (c->inStartQueue_) {
        startQueue_.erase(std::remove(startQueue_.begin(), startQueue_.end(), c),
                          startQueue_.end());
        c->inStartQueue_ = false;
    }
    // Nulled, not erased: erasing would shift later components away from their stored indices and
    // upset a walk in progress.
    components_[c->registryIndex_] = nullptr;
    if (c->updateIndex_ != kNotListed) updaters_[c->updateIndex_] = nullptr;
    if (c->lateIndex_ != kNotListed) lateUpdaters_[c->lateIndex_] = nullptr;
    compactNeeded_ = true;
}

// Marks g and its subtree dead; their memory stays until Compact. dead_ is set before the
// callbacks, so a repeated call ends at once.
void Scene::Teardown(GameObject* g) {
    if (g->dead_) return;
    g->dead_ = true;
    g->destroyPending_ = true;
    std::vector<Component*> comps;
    for (auto& c : g->components_)
        comps.push_back(c.get());
    for (Component* c : comps)
        TeardownComponent(c);
    std::vector<Transform*> children = g->transform()->children();
    for (Transform* t : children)
        Teardown(t->gameObject());
    compactNeeded_ = true;
}

// Teardown must come first, since the scene's lists hold raw pointers to c. The search follows it
// because the callbacks may have changed the object's list.
void Scene::DestroyComponentNow(Component* c) {
    TeardownComponent(c);
    auto& list = c->gameObject_->components_;
    auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);
}

void Scene::ProcessDestroys() {
    if (!delayedDestroys_.empty()) {
        for (auto& d : delayedDestroys_)
            if (d.obj && d.due <= Time::time) MarkForDestroy(d.obj.get());
        std::erase_if(delayedDestroys_,
                      [](const DelayedDestroy& d) { return !d.obj || d.obj->destroyPending_; });
    }
    // OnDestroy may destroy more; keep going until nothing is left.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        std::vector<Ref<Component>> comps = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (auto& c : comps)
            if (c && !c->gameObject_->dead_) DestroyComponentNow(c.get());
        std::vector<Ref<GameObject>> objs = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& g : objs) {
            if (!g || g->dead_) continue;
            Teardown(g.get());
            // Detached so that the survivors' hierarchy never points at a freed object.
            if (Transform* p = g->transform()->parent(); p && !p->gameObject()->dead_) {
                g->transform()->SetParent(nullptr, false);
            }
        }
    }
    Compact();
}

// For [A, null, B], B moves from slot 2 to slot 1 and its stored index is rewritten to match.
void Scene::Compact() {
    if (!compactNeeded_) return;
    compactNeeded_ = false;
    std::erase(components_, nullptr);
    for (size_t i = 0; i < components_.size(); ++i)
        components_[i]->registryIndex_ = i;
    std::erase(updaters_, nullptr);
    for (size_t i = 0; i < updaters_.size(); ++i)
        updaters_[i]->updateIndex_ = i;
    std::erase(lateUpdaters_, nullptr);
    for (size_t i = 0; i < lateUpdaters_.size(); ++i)
        lateUpdaters_[i]->lateIndex_ = i;
    // Freed in one sweep; children of a freed parent are freed in the same sweep.
    std::vector<std::unique_ptr<GameObject>> dead;
    for (auto& o : objects_)
        if (o->dead_) dead.push_back(std::move(o));
    std::erase(objects_, nullptr);
    dead.clear();
}

// Tears down whole trees from their roots, then whatever the callbacks created. A second call
// finds the lists empty, as when the destructor follows an explicit unload.
void Scene::DestroyAll() {
    std::vector<GameObject*> roots = rootObjects();
    for (GameObject* g : roots)
        Teardown(g);
    for (size_t i = 0; i < objects_.size(); ++i)
        Teardown(objects_[i].get());  // made by teardowns
    Compact();
    objects_.clear();
    components_.clear();
    updaters_.clear();
    lateUpdaters_.clear();
    startQueue_.clear();
    destroyQueue_.clear();
    componentDestroyQueue_.clear();
    delayedDestroys_.clear();
    scheduler_.Clear();
    // Services go in reverse order of creation, so one that was made while relying on an earlier
    // one is destroyed before it.
    for (auto it = serviceOrder_.rbegin(); it != serviceOrder_.rend(); ++it) {
        for (auto& [k, v] : services_) {
            if (v.get() == *it) {
                v.reset();
                break;
            }
        }
    }
    services_.clear();
    serviceOrder_.clear();
}

std::vector<GameObject*> Scene::rootObjects() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->transform()->parent() && !o->dead_) out.push_back(o.get());
    return out;
}

// For "a/b/c" the head is "a" and the rest, "b/c", goes to Transform::Find. If one root named "a"
// lacks that path, the next is tried.
GameObject* Scene::Find(std::string_view name) const {
    size_t slash = name.find('/');
    if (slash != std::string_view::npos) {
        std::string_view head = name.substr(0, slash);
        for (auto& o : objects_) {
            if (o->dead_ || o->transform()->parent() || o->name != head) continue;
            if (!o->activeInHierarchy()) continue;
            Transform* t = o->transform()->Find(name.substr(slash + 1));
            if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
        }
        return nullptr;
    }
    for (auto& o : objects_)
        if (!o->dead_ && o->name == name && o->activeInHierarchy()) return o.get();
    return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (!o->dead_ && o->tag == tag && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->dead_ && o->tag == tag && o->activeInHierarchy()) out.push_back(o.get());
    return out;
}

void Scene::BroadcastApplicationPause(bool paused) {
    std::vector<Ref<Component>> comps(components_.begin(), components_.end());
    for (auto& c : comps)
        if (c && c->enableCalled_) c->OnApplicationPause(paused);
}

// Reaches components that have woken even if they are disabled now, unlike the pause broadcast.
void Scene::BroadcastApplicationQuit() {
    std::vector<Ref<Component>> comps(components_.begin(), components_.end());
    for (auto& c : comps)
        if (c && c->awoken_) c->OnApplicationQuit();
}

GameObject* Find(std::string_view name) {
    return Scene::Active() ? Scene::Active()->Find(name) : nullptr;
}
GameObject* FindWithTag(std::string_view tag) {
    return Scene::Active() ? Scene::Active()->FindWithTag(tag) : nullptr;
}
std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) {
    return Scene::Active() ? Scene::Active()->FindGameObjectsWithTag(tag)
                           : std::vector<GameObject*>{};
}
GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
    return Scene::Active() ? Scene::Active()->Instantiate(prefab, parent) : nullptr;
}
GameObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    return Scene::Active() ? Scene::Active()->Instantiate(prefab, position, rotation, parent)
                           : nullptr;
}
void Destroy(GameObject* obj, float delay) {
    if (obj) obj->scene()->Destroy(obj, delay);
}
void Destroy(Component* c) {
    if (c) c->scene()->Destroy(c);
}

}  // namespace engine
