#include "scenes/scenes.h"

#include "engine/core/scene_manager.h"
#include "scenes/gallery_scene.h"
#include "track/track_showcase.h"

namespace game {

void RegisterScenes() {
    // The hangar and level scenes register here as they are built; until then the game opens
    // on an empty stage.
    engine::SceneManager::Register("Boot", [](engine::Scene& s) { s.CreateObject("Main Camera"); });
    engine::SceneManager::Register("Gallery", BuildGalleryScene);
    engine::SceneManager::Register("TrackShowcase",
                                   [](engine::Scene& s) { BuildTrackShowcase(s); });
}

std::string FirstScene() {
    return "Boot";
}

}  // namespace game
