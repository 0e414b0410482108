/*
 * Passes activation changes, parent changes and new components on to the owning scene; whether an
 * object is active is worked out on demand from its ancestors.
 */
#include "engine/core/game_object.h"

#include "engine/core/component.h"
#include "engine/core/scene.h"

namespace engine {

GameObject::GameObject(Scene* scene, std::string n)
    : name(std::move(n)), scene_(scene), transform_(this) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->gameObject()->active_) return false;
    return true;
}

void GameObject::SetActive(bool on) {
    if (active_ == on) return;
    active_ = on;
    scene_->Refresh(this);
}

void GameObject::OnParentChanged() {
    scene_->Refresh(this);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // Owner and list entry are set before registering, so the scene receives a component that is
    // already attached.
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    scene_->RegisterComponent(raw);
}

}  // namespace engine
