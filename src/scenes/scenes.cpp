/*
 * Registers the templates and a builder function for each scene under its name, and names the
 * hangar as the scene to open first.
 */
#include "scenes/scenes.h"

#include "engine/core/scene_manager.h"
#include "hangar/quest_manager.h"
#include "scenes/gallery_scene.h"
#include "scenes/level_scene.h"
#include "scenes/quest_scene.h"
#include "scenes/track_showcase.h"

namespace game {

void RegisterScenes() {
    // The templates come first, since the builders load them when a scene is built.
    RegisterLevelScenePrefabs();
    RegisterQuestScenePrefabs();
    engine::SceneManager::Register(QuestManager::kHangarScene,
                                   [](engine::Scene& s) { BuildQuestScene(s); });
    engine::SceneManager::Register("scene2", [](engine::Scene& s) { BuildLevelScene(s); });
    engine::SceneManager::Register("Gallery", BuildGalleryScene);
    engine::SceneManager::Register("TrackShowcase",
                                   [](engine::Scene& s) { BuildTrackShowcase(s); });
}

std::string FirstScene() {
    return QuestManager::kHangarScene;
}

}  // namespace game
