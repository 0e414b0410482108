#pragma once
// Train events for the level script (and the first-level tutorial), relayed by ListOfTrains.
// The receiver must be an engine::Object (a component); it reads as none once destroyed.

#include <cstdint>
#include <vector>

#include "track/color_of_train.h"

namespace game {

class ITrainNotification {
  public:
    virtual ~ITrainNotification() = default;
    // Declared for level scripts; nothing raises it.
    virtual void OnTrainOut() = 0;
    // A crash site was created (a collision, or an express stopped at a dead end).
    virtual void OnTrainCrashed() = 0;
    // A train reached a city and was removed. clr is its colour (multicolor for an express,
    // repair for a repair train); listOfTypeCarriages the iPrefabNum of its carriages, nearest
    // first, or null for a repair train (valid during the call only); clr_station the city's.
    virtual void OnTrainArchieved(ColorOfTrain clr, const std::vector<int32_t>* listOfTypeCarriages,
                                  ColorOfTrain clr_station) = 0;
    // A repair train cleared a crash site.
    virtual void OnCrashFixed() = 0;
};

}  // namespace game
