#pragma once
// The keyboard's shortcuts of the two scenes (flow/key_shortcuts.h), bound once the scene's
// buttons exist: Space to the pause button, then the pause menu's "ButtonResume"; in the level,
// the number keys 1 to 6 to the left strip's slots, then to the repair row's city buttons.

namespace engine {
class GameObject;
}

namespace game {

struct LevelScene;
class KeyShortcuts;

// Binds the level scene's keys on its canvas; call it after every button is built.
KeyShortcuts* BindLevelKeys(const LevelScene& out);
// Binds the hangar's Space to its pause button and the pause menu's resume button.
KeyShortcuts* BindHangarKeys(engine::GameObject* canvas, engine::GameObject* pausePanel);

}  // namespace game
