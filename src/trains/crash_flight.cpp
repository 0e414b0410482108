/*
 * Works out a crash flight from the distance flown so far, which the caller keeps and passes back
 * each frame.
 */
#include "trains/crash_flight.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"

namespace game {

// With distance 10, the height is 10 at curdistance 5, 0 at 10 and -9.6 at 12, so a vehicle that
// meets no site sinks.
void StepCrashFlight(engine::Transform& t, const engine::Vector3& endPoint, float distance,
                     float& curdistance, float dt) {
    const float step = kCrashFlightSpeed * dt;
    curdistance += step;
    const engine::Vector3 p = t.position();
    const engine::Vector3 ground(p.x, 0, p.z);
    engine::Vector3 to = endPoint - ground;
    const float len = glm::length(to);
    // The last step lands exactly on endPoint instead of overshooting, and a zero len is never
    // divided by.
    engine::Vector3 next = len <= step || len <= 0 ? endPoint : ground + to * (step / len);
    // A flight of no length (the vehicle stood on the crash point) stays on the ground.
    const float y = distance > 1e-4f
                        ? (curdistance * distance - curdistance * curdistance) / distance * 4
                        : -curdistance;
    t.SetPosition(engine::Vector3(next.x, y, next.z));
    t.Rotate(engine::Vector3(0, 5, 0), true);
}

void SetVehicleTrigger(engine::GameObject& vehicle, bool on) {
    if (auto* c = vehicle.GetComponent<engine::Collider>()) c->SetEnabled(on);
}

bool CrashFlightDescending(float distance, float curdistance) {
    return curdistance >= distance * 0.5f;
}

bool CrashFlightSunk(float distance, float curdistance) {
    // For distance 10 the limit is 18; the added 3 also lets a flight of no length last a while.
    return curdistance > distance * 1.5f + 3;
}

}  // namespace game
