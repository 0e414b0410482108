#pragma once
// What a running train's watching vehicle (the locomotive, or the last carriage) does when its
// trigger volume touches something; shared by both kinds of vehicle.

#include "engine/math/math.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

namespace game {

class ICrashCarriage;
class LocomotiveScript;
class startup;

// `other` is a vehicle. Unless it belongs to the train of ownLoco, is already crashing, or the
// touch is the harmless one of two branches of a junction, both trains crash at the point of
// `other` nearest to `position` (on the ground), where the level runtime makes the crash site.
void CrashIntoVehicle(ICrashCarriage& self, const LocomotiveScript* ownLoco,
                      const engine::Vector3& position, engine::Collider& other, startup* st);

// `site` is a crash site: the train explodes into it, and the piece under `self` joins the
// pieces the site blocks.
void RunIntoCrashSite(ICrashCarriage& self, engine::GameObject& site, startup* st);

}  // namespace game
