#pragma once
// The level scene's modal panels, built under "Canvas" and wired into the scene's
// MainCameraScript:
//   "PanelInterfaceLeft/ButtonPause"  opens the pause menu (ToSettings);
//   "PanelPause"         the pause menu: "ButtonResume", "ButtonRestart" (opens the restart
//                        confirmation), "ButtonToHangar" (hidden on the first four levels),
//                        "ButtonSettings" (opens the settings screen), "ButtonExit", and the
//                        advert marks and note shown when an advert is ready;
//   "PanelRestartLevel"  "Restart the level?": "ButtonRestartYes", "ButtonRestartNo" and the
//                        stored-extension button (RestartLevelConfirmPanel);
//   "PanelNextLevel"     the level-complete message and "ButtonNextLevel";
//   "PanelGameOver"      the game-over message, "ButtonRestartGameover", the +7-years advert
//                        offer and the stored-extension button (GameOverPanel);
//   "PanelSettings"      the settings screen (scenes/settings_screen.h), over the pause menu;
//   "FaderPanel"         the full-screen fader, the last child of "Canvas" so that it covers
//                        everything; it starts black.
// Every panel starts hidden. Each panel's root is a full-screen dimming layer that takes every tap
// (nothing behind a panel can be pressed), with a centred cream box on it. Sizes are reference
// units of the 1280 x 720 canvas; every box fits 720 units of height, so it also fits the taller
// canvas of 4:3 screens and the half-and-half match of very wide ones.

#include "engine/core/scene.h"

namespace game {

struct LevelScene;

// Builds the panels, the pause button and the fader, and sets the controller's panel fields,
// railDestroyer and startupComponent (when the scene has them); adds GamePause to "Main Camera".
// Call it last in the scene builder, so that the fader stays the canvas's last child.
void BuildLevelPanels(engine::Scene& s, LevelScene& out);

}  // namespace game
