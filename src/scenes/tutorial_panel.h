#pragma once
// The level scene's shared overlay ("Canvas/TutorialPanel"), hidden until a dialog or a level's
// hints use it: a full-screen raw image (the dimming layer; a plain colour unless a user gives it
// a texture, and given back plain) that takes every tap through its Button, whose onClick is the
// one press-handler slot (each user replaces all its handlers and removes them when done), and
// the speech box "PanelTutorialDialog" at the bottom left with its text "TextTutorial"
// (LocalizedTextQuarnel, empty until a line is shown). A character picture placed under the
// panel stands at the bottom right, partly over the box's right end.
//
// Drawn over the HUD and the strips and under the level's other panels and the fader.

namespace engine {
class GameObject;
class Scene;
class Transform;
}  // namespace engine

namespace game {

// The room a line has in the speech box, in reference units: lines are set at kDialogFontSize
// and wrapped in kDialogTextWidth; up to kDialogMaxLines fit its height.
inline constexpr float kDialogTextWidth = 540;
inline constexpr int kDialogFontSize = 26;
inline constexpr int kDialogMaxLines = 4;

engine::GameObject* BuildTutorialPanel(engine::Scene& s, engine::Transform* canvas);

}  // namespace game
