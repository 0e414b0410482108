#pragma once
// Level hook: which locomotive model a departing train gets.

#include <cstdint>

namespace game {

class ITrainTypeGetter {
  public:
    virtual ~ITrainTypeGetter() = default;
    // Index into startup::prefabLocomotives; asked once per train sent by the departure
    // machinery.
    virtual int32_t getTrainType() = 0;
};

}  // namespace game
