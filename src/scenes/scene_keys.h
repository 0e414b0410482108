#pragma once
// The keyboard's shortcuts of the two scenes (flow/key_shortcuts.h), bound once the scene's
// buttons exist: Space to the pause button, then the pause menu's "ButtonResume"; in the level,
// the number keys 1 to 6 to the left strip's slots, then to the repair row's city buttons.
//
// Return (and the keypad's Enter) presses the main button of the panel in front: the one drawn
// as the panel's first choice, or the only button of a panel that has one. In the level: the
// pause menu's resume, the settings screen's close, the restart confirmation's yes, the
// level-complete panel's next level, the game-over panel's restart, the advert-skipped panel's
// watch-again (its give-up while no advert is ready), the rate prompt's rate-now, the game
// services' screens' close, and the removal tool's sign's OK. In the hangar: the title's start,
// the pause menu's resume, the settings' close, the medal book's and the game services' screens'
// close, the lesson's large buy button, the start-level button once the story is told, and
// otherwise the story dialog's next line (a tap on "PanelDialog"). A panel whose button a finger
// could not tap now (hidden, not responding, covered, still fading in) takes no key either.

namespace engine {
class GameObject;
}

namespace game {

struct LevelScene;
class KeyShortcuts;

// Binds the level scene's keys on its canvas; call it after every button is built.
KeyShortcuts* BindLevelKeys(const LevelScene& out);
// Binds the hangar's keys on its canvas: Space to its pause button and the pause menu's resume
// button, and Return.
KeyShortcuts* BindHangarKeys(engine::GameObject* canvas, engine::GameObject* pausePanel);

}  // namespace game
