#pragma once
// The level scene "scene2", built in code: the level camera ("Main Camera", placed by its
// MainCameraScript), "Light", the ground and forest, "Canvas" with the goal box "TextGoal" at the
// top middle and the two side strips (scenes/level_strips.h: the counters "TextLevel", "TextYear",
// "TextMoney", "TextTrains" at their tops; the right one, "PanelInterfaceRight", holds the six
// rail buttons tagged "RailButton", the left one the pause button and later the others), the drag
// ghosts "quarter rail" and "straight rail", the project builder, "RailsContainer",
// "RailDestroyer", the level runtime object "GameController" (startup and the level selector,
// which attaches the level script), "SoundManager" (scenes/sound_setup.h), the rescue tools
// (scenes/level_rescue_tools.h), and the panels over all of it (scenes/level_panels.h). The
// keyboard's shortcuts (flow/key_shortcuts.h) live on "Canvas".
//
// Tests build the same scene, or only the parts they need.

#include <array>

#include "engine/core/scene.h"

namespace engine {
class Camera;
class GameObject;
namespace ui {
class Button;
class Canvas;
class RectTransform;
}  // namespace ui
}  // namespace engine

namespace game {

class ButtonOneCityRepair;
class ButtonScript;
class Drag2;
class GameGoalView;
class GameLevelView;
class GameMoneyView;
class GameTimeView;
class MainCameraScript;
class RailDestroyer;
class RailProjectManager;
class RepairAsker;
class ScreenFader;
class SoundManager;
class TerrainGenerator;
class startup;

struct LevelSceneOptions {
    bool terrain = true;  // the ground and forest (tests of other things may leave them out)
    bool runtime = true;  // startup and the level selector
};

// The scene's parts, for tests and tools; pointers are valid while the scene lives.
struct LevelScene {
    engine::GameObject* mainCamera = nullptr;
    engine::Camera* camera = nullptr;
    MainCameraScript* controller = nullptr;
    engine::ui::Canvas* canvas = nullptr;
    engine::ui::RectTransform* panelRight = nullptr;
    engine::ui::RectTransform* panelLeft = nullptr;
    // Top to bottom: quarter 45, 135, 225, 315, straight 45, 315.
    std::array<ButtonScript*, 6> railButtons{};
    Drag2* quarterGhost = nullptr;
    Drag2* straightGhost = nullptr;
    RailProjectManager* projectManager = nullptr;
    engine::GameObject* railsContainer = nullptr;
    GameGoalView* goal = nullptr;
    GameLevelView* level = nullptr;
    GameMoneyView* money = nullptr;
    GameMoneyView* trains = nullptr;
    GameTimeView* year = nullptr;
    TerrainGenerator* terrain = nullptr;
    startup* runtime = nullptr;
    // The pause button on the left strip, and the fader over everything (scenes/level_panels.h).
    engine::ui::Button* pauseButton = nullptr;
    ScreenFader* fader = nullptr;
    // "SoundManager": the music and the effects (scenes/sound_setup.h).
    SoundManager* sound = nullptr;
    // The rescue tools (scenes/level_rescue_tools.h); with the runtime only.
    RailDestroyer* destroyer = nullptr;
    engine::ui::Button* destroyRailsButton = nullptr;
    engine::ui::Button* repairButton = nullptr;
    RepairAsker* repairAsker = nullptr;
    std::array<ButtonOneCityRepair*, 6> repairCityButtons{};  // colours 1 to 6
    // The left strip's buttons by LeftStripSlot (scenes/level_strips.h); empty slots are null.
    std::array<engine::ui::Button*, 6> leftStripButtons{};
};

// Every template the level scene uses: rails, projects, stations, trains, the rate prompt, the
// game services' panel and screens.
void RegisterLevelScenePrefabs();

// Builds the level scene into s (RegisterLevelScenePrefabs first).
LevelScene BuildLevelScene(engine::Scene& s, const LevelSceneOptions& options = {});

}  // namespace game
