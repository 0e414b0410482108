#pragma once
// The flight of a crashing vehicle (locomotive or carriage): an arc from where it was to the
// crash point, spinning, at 8 units per second along the ground. The height is a parabola that
// rises to the flight's length halfway and comes down at the crash point.

#include "engine/math/math.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

inline constexpr float kCrashFlightSpeed = 8;

// One frame of dt seconds; distance is the flight's length, curdistance the part flown.
void StepCrashFlight(engine::Transform& t, const engine::Vector3& endPoint, float distance,
                     float& curdistance, float dt);

// A crashing vehicle's trigger volume is off while it rises and back on as it comes down, so
// that the site it flies to (made right under it) takes it when it lands, not when it takes off.
void SetVehicleTrigger(engine::GameObject& vehicle, bool on);
bool CrashFlightDescending(float distance, float curdistance);
// Well past the crash point and under the ground: the site it was flying to has gone.
bool CrashFlightSunk(float distance, float curdistance);

}  // namespace game
