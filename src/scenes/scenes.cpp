#include "scenes/scenes.h"

#include "engine/core/scene_manager.h"
#include "scenes/gallery_scene.h"
#include "scenes/level_scene.h"
#include "scenes/track_showcase.h"

namespace game {

void RegisterScenes() {
    // The hangar scene registers here once it is built; until then the game opens on the level
    // scene of the current level.
    RegisterLevelScenePrefabs();
    engine::SceneManager::Register("scene2", [](engine::Scene& s) { BuildLevelScene(s); });
    engine::SceneManager::Register("Gallery", BuildGalleryScene);
    engine::SceneManager::Register("TrackShowcase",
                                   [](engine::Scene& s) { BuildTrackShowcase(s); });
}

std::string FirstScene() {
    return "scene2";
}

}  // namespace game
