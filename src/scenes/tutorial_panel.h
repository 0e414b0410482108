#pragma once
// The hint overlay of the level scene ("Canvas/TutorialPanel"), hidden until a level's hints
// use it: a full-screen picture (the level draws its dimming and holes into it) that takes every
// tap, and a speech box "PanelTutorialDialog" with its localized text "TextTutorial".

namespace engine {
class GameObject;
class Scene;
class Transform;
}  // namespace engine

namespace game {

engine::GameObject* BuildTutorialPanel(engine::Scene& s, engine::Transform* canvas);

}  // namespace game
