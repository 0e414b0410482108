#pragma once
// Level hook: which carriage model each new carriage gets.

#include <cstdint>

namespace game {

class ICarriageGetter {
  public:
    virtual ~ICarriageGetter() = default;
    // Index into startup::prefabCarriage; asked once per carriage of every train created.
    virtual int32_t getNumCarriage() = 0;
};

}  // namespace game
