#pragma once
// Named scene builders and the one loaded scene.
//
// LoadScene only records the request; the frame loop carries it out at the start of the next
// frame, in single mode: every object of the old scene is destroyed (OnDisable, OnDestroy), then
// the new scene's builder runs and its objects wake up. Static state survives.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/scene.h"

namespace engine {

class SceneManager {
  public:
    using Builder = std::function<void(Scene&)>;

    static void Register(const std::string& name, Builder builder);
    static bool IsRegistered(const std::string& name);
    // False (and nothing happens) for a name that has no builder.
    static bool LoadScene(const std::string& name);
    static Scene* GetActiveScene() { return Scene::Active(); }
    static bool HasPendingLoad() { return pending_.has_value(); }

    // Frame loop: carries out a pending load. True when a scene was loaded.
    static bool ApplyPendingLoad();
    // Destroys the loaded scene now (application end, tests).
    static void Unload();
    // Forgets every builder too (tests).
    static void Reset();

  private:
    static inline std::map<std::string, Builder> builders_;
    static inline std::optional<std::string> pending_;
    static inline std::unique_ptr<Scene> current_;
};

}  // namespace engine
