/*
 * Keeps the builders by name and swaps the one current scene when a pending load is applied. The
 * old scene is fully destroyed before the new one exists.
 */
#include "engine/core/scene_manager.h"

namespace engine {

void SceneManager::Register(const std::string& name, Builder builder) {
    builders_[name] = std::move(builder);
}

bool SceneManager::IsRegistered(const std::string& name) {
    return builders_.count(name) > 0;
}

bool SceneManager::LoadScene(const std::string& name) {
    if (!IsRegistered(name)) return false;
    pending_ = name;
    return true;
}

bool SceneManager::ApplyPendingLoad() {
    if (!pending_) return false;
    std::string name = *pending_;
    // Cleared before any callback, so a LoadScene made by an OnDestroy or the new builder is kept
    // for the next call.
    pending_.reset();
    if (current_) {
        current_->DestroyAll();
        current_.reset();
    }
    current_ = std::make_unique<Scene>(name);
    Scene::SetActive(current_.get());
    {
        Scene::BuildScope scope(*current_);
        builders_[name](*current_);
    }
    return true;
}

void SceneManager::Unload() {
    pending_.reset();
    if (current_) {
        current_->DestroyAll();
        current_.reset();
    }
    Scene::SetActive(nullptr);
}

void SceneManager::Reset() {
    Unload();
    builders_.clear();
}

}  // namespace engine
