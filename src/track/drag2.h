#pragma once
// The drag ghost. For now only the grid-to-world mapping that the whole track uses.

#include <cstdint>

#include "engine/core/component.h"

namespace game {

class Drag2 : public engine::Component {
  public:
    // World X of grid column inCeilx and world Z of grid row inCeilz. The pitch is 14.14, a little
    // less than the 20-unit cell diagonal over sqrt(2), so piece ends meet within 0.003.
    static float GetXFromCeilNum(int32_t inCeilx) {
        return 14.14f * static_cast<float>(inCeilx) - 1.91f;
    }
    static float GetZFromCeilNum(int32_t inCeilz) {
        return 14.14f * static_cast<float>(inCeilz) - 6.56f;
    }
};

}  // namespace game
