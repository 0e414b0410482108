#pragma once
// Asked by a drag ghost before it moves from cell (ceilx, ceilz) to (ceilxnew, ceilznew).

#include <cstdint>

namespace game {

class INeedRailStick {
  public:
    virtual ~INeedRailStick() = default;
    // True keeps the ghost where it is.
    virtual bool NeedRailStick(int32_t ceilx, int32_t ceilz, int32_t ceilxnew,
                               int32_t ceilznew) = 0;
};

}  // namespace game
