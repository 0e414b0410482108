#pragma once
// The settings screen "PanelSettings", opened from the pause menu: a dimming layer that takes
// every tap with a cream box holding
//   "ToggleMusic", "ToggleSound"       the mute switches of the music and the effects (a note and
//                                      a speaker, struck through in red while set), with
//                                      InitToggleSound, bound to the scene's SoundManager;
//   "ToggleEnglish", "ToggleRussian"   the language switches, one toggle group under "Languages",
//                                      bound to LangManager on the panel's root (green while set);
//   "GameServicesSlot"                 the game-services sign-in panel ("GooglePlayPrefab");
//   "UiSizes"                          the size of buttons and text: "ToggleUiSmall",
//                                      "ToggleUiNormal", "ToggleUiLarge", one toggle group
//                                      (progress/ui_size.h), applied at once;
//   "KeyLegend"                        what the keys do (Space, 1-6, Enter, Esc, F11, the wheel);
//   "ButtonCloseSettings"              hides the screen again.
// Sound, language and the game services stand in the left column, the size and the keys in the
// right one. It starts hidden. Every label is a phrase, so the screen follows the language it
// switches to.

#include "engine/core/scene.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class SoundManager;

// Builds the screen under parent (a canvas) and returns its root; the switches call `sound`
// while it lives.
engine::GameObject* BuildSettingsScreen(engine::Scene& s, engine::Transform* parent,
                                        SoundManager* sound);

}  // namespace game
