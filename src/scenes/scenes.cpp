#include "scenes/scenes.h"

#include "engine/core/scene_manager.h"
#include "scenes/gallery_scene.h"

namespace game {

void RegisterScenes() {
    // The hangar and level scenes register here as they are built; until then the game opens
    // on an empty stage.
    engine::SceneManager::Register("Boot", [](engine::Scene& s) { s.CreateObject("Main Camera"); });
    engine::SceneManager::Register("Gallery", BuildGalleryScene);
}

std::string FirstScene() {
    return "Boot";
}

}  // namespace game
