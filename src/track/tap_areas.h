#pragma once
// Lights and switch arrows take taps through their colliders; the removal tool and the tutorials
// switch those tap areas off while a tap on them would get in the way, and on again after.

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {

// Every collider of g on or off (nothing for a null object).
void SetTapAreas(engine::GameObject* g, bool on);
// The same for every object of the scene with the tag ("Svetofor", "Switch").
void SetTapAreasOfTagged(engine::Scene& s, const char* tag, bool on);

}  // namespace game
