#pragma once
// The tutorials' guide ("questImages/prefabDialogTutorial"): Henry pointing, a picture standing on
// the bottom edge of the overlay and anchored to its right edge, made off-screen at anchored
// (600, 0) and slid in (1 s, ease-in-out-back, real time) when a tutorial opens, to x -330:
// just left of the rail buttons' strip, which the lessons point into, and right of the speech
// box at every window shape.

namespace engine {
class GameObject;
class Scene;
class Transform;
}  // namespace engine

namespace game {

inline constexpr const char* kTutorialCharacterPrefab = "questImages/prefabDialogTutorial";
inline constexpr float kTutorialCharacterStartX = 600;
inline constexpr float kTutorialCharacterSpeakingX = -330;

void RegisterTutorialCharacterPrefab();
// The picture under parent (the overlay), off-screen.
engine::GameObject* CreateTutorialCharacter(engine::Scene& s, engine::Transform* parent);
// Slides it to where it speaks; nothing for a null picture.
void SlideInTutorialCharacter(engine::GameObject* character);

}  // namespace game
