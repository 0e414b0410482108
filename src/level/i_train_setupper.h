#pragma once
// Level hook: how many carriages a departing train gets.

#include <cstdint>

namespace game {

class ITrainSetupper {
  public:
    virtual ~ITrainSetupper() = default;
    // Asked once per train sent by the departure machinery (not for repair trains, nor for
    // trains created with startup::AppendTrain directly).
    virtual int32_t GetCountOfCarriages() = 0;
};

}  // namespace game
