#pragma once
// The hangar scene "SceneQuest", built in code: "Main Camera" looking at the locomotive stand,
// "Light", the workshop room with the camera's obstacles (walls and roof), "Angar" (where the
// locomotive model goes, hidden until a level shows it) and "railObj" (its track), "Canvas" with
// the story pictures "QuestImageGroup", the dialog panel "PanelDialog" (a full-screen tap catcher
// with the text box "DialogBox/TextDialog"), the start-level and book buttons, the pause button and
// the pause menu "PanelPause", the medal place "MedalPlacement", the detail shop "RepairDetails",
// the medal book "BookPlacement", the title screen "StartPanel" and the fader "FaderPanel" over
// everything; then "QuestManager" and "PauseManager".
//
// The fader is created before "QuestManager", so its start (which blackens the screen) runs
// first and the title screen can clear it in the same frame.

#include "engine/core/scene.h"

namespace engine::ui {
class Button;
class Image;
}  // namespace engine::ui

namespace game {

class BookManager;
class CameraRotateController;
class DetailManager;
class PauseManager;
class QuestManager;
class ScreenFader;

struct QuestScene {
    QuestManager* manager = nullptr;
    PauseManager* pause = nullptr;
    ScreenFader* fader = nullptr;
    engine::GameObject* startPanel = nullptr;
    engine::ui::Button* startGameButton = nullptr;
    engine::ui::Button* startLevelButton = nullptr;
    engine::ui::Image* panelDialog = nullptr;
    engine::GameObject* pausePanel = nullptr;
    engine::GameObject* angar = nullptr;
    CameraRotateController* camera = nullptr;
    DetailManager* shop = nullptr;
    BookManager* book = nullptr;
};

// Every template the hangar uses: the workshop, the locomotives and their tracks, the detail card,
// the medal book and the ceremony's medal.
void RegisterQuestScenePrefabs();

QuestScene BuildQuestScene(engine::Scene& s);

}  // namespace game
