#pragma once
// Level hook: where a departing train is bound.

#include "track/color_of_train.h"

namespace game {

class ITrainColorSetupper {
  public:
    virtual ~ITrainColorSetupper() = default;
    // Destination of a train leaving the city colorOfCity; ColorOfTrain::unknown leaves the
    // choice to the controller's random draw.
    virtual ColorOfTrain GetColorOfDestination(ColorOfTrain colorOfCity) = 0;
};

}  // namespace game
