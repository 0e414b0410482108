#pragma once
// The dialog-character template ("questImages/PersonDialog"): a UI picture standing on the bottom
// edge of its parent and anchored to the parent's right edge, so that an anchored x of 350 puts it
// just off the right of the screen and -450 well inside it. Whoever places it gives it its
// character: PersonPicture("Father") is the sprite "questImages/Father", shown at its own size.

#include <memory>
#include <string>

namespace engine {
struct Sprite;
class GameObject;
class Scene;
class Transform;
}  // namespace engine

namespace game {

inline constexpr const char* kPersonDialogPrefab = "questImages/PersonDialog";
// Anchored x of a character off the right of the screen, and where it stands while it speaks.
inline constexpr float kPersonOffScreenX = 350;
inline constexpr float kPersonSpeakingX = -450;

void RegisterPersonDialogPrefab();
// The picture of a character ("Father", "Unkle", "Henry", "LadyM", "Rosa", "Son").
std::shared_ptr<engine::Sprite> PersonPicture(const std::string& person);
// The template under parent, showing person's picture at its native size, at x off-screen.
engine::GameObject* CreatePerson(engine::Scene& s, engine::Transform* parent,
                                 const std::string& person);

}  // namespace game
