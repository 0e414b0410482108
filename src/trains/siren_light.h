#pragma once
// The express's siren (template "SirenaPrefab"): two lamps lit in turn.

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
}

namespace game {

class SirenLight : public engine::Component {
  public:
    engine::Ref<engine::GameObject> lampA, lampB;  // the lit lamps, shown one at a time
    float period = 0.3f;                           // seconds per lamp, game time

    // No per-frame work: a repeating call flips the lamps.
    void Start() override;

  private:
    void Flip();
    bool aLit_ = false;
};

}  // namespace game
