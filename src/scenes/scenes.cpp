#include "scenes/scenes.h"

#include "engine/core/scene_manager.h"
#include "hangar/quest_manager.h"
#include "level/level_serializer.h"
#include "progress/game_money.h"
#include "scenes/gallery_scene.h"
#include "scenes/level_scene.h"
#include "scenes/quest_scene.h"
#include "scenes/track_showcase.h"

namespace game {

void RegisterScenes() {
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

void StartAtLevel(int32_t level) {
    GameMoney& gm = GameMoney::GetInstance();
    gm.level = level;
    gm.levelRepeatStatus = 0;
    LevelSerializer::RemoveLevelSave();
    gm.SaveMoneyOnBegLevelAndSaveFile();
    gm.ResetGoal();
    QuestManager::s_bRunOpenedInLevel = true;
}

}  // namespace game
