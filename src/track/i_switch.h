#pragma once
// The tap target of a switch arrow.

#include <cstdint>

namespace game {

class ISwitch {
  public:
    virtual ~ISwitch() = default;
    // The player tapped the arrow: throw the junction it belongs to.
    virtual void ClickSwitch() = 0;
    // 0 while the arrow is hidden; 1 for a shown beg-side arrow, 2 for a shown end-side arrow.
    virtual int32_t isSwitched() = 0;
};

}  // namespace game
