/*
 * Tilts a locomotive's smoke by its signed speed: speed 2 with direction -1 gives rotat.x = -10.
 */
#include "trains/smoke_from_loco.h"

#include "engine/render/particle_system.h"

namespace game {

void SmokeFromLoco::Start() {
    SetEnabled(false);
}

void SmokeFromLoco::SetSpeedLoco(float newSpeed, int8_t direction) {
    rotat.x = newSpeed * 5 * static_cast<float>(direction);
    if (engine::ParticleSystem* p = smoke.get()) p->shapeRotation = rotat;
}

}  // namespace game
