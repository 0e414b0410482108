#pragma once
// The smoke of a locomotive, on its child "Particle System": the plume tilts with the speed.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class SmokeFromLoco : public engine::Component {
  public:
    // Shape rotation of the emitter in degrees; y and z are the template's, x follows the speed.
    engine::Vector3 rotat{0};
    engine::Ref<engine::ParticleSystem> smoke;

    // No per-frame work.
    void Start() override;
    // rotat.x = newSpeed * 5 * direction, applied to the emitter's shape.
    void SetSpeedLoco(float newSpeed, int8_t direction);
};

}  // namespace game
