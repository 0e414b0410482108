#pragma once
// The level scene's bonus buttons under the pause button on the left strip, and the panel shown
// when a rewarded advert was closed before its end.

namespace engine {
class Scene;
class Transform;
}  // namespace engine

namespace game {

struct LevelScene;
class MainCameraScript;

// "ButtonCallTrain", "ButtonIncreaseSpeed" and "ButtonSpeedUp", bound to the controller.
void BuildBonusButtons(engine::Scene& s, LevelScene& out);
// "PanelSkipAdvert" with "ButtonWatchAgain" and "ButtonSkipCancel", hidden.
void BuildSkipAdvertPanel(engine::Scene& s, engine::Transform* canvas, MainCameraScript* c);

}  // namespace game
