#pragma once
// The explosion effect of a crash: removes its object once its particles have played.

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class Explosion : public engine::Component {
  public:
    engine::Ref<engine::ParticleSystem> ps;  // found on first use (on the object or a child)

    void Update() override;

  private:
    bool looked_ = false;
};

}  // namespace game
