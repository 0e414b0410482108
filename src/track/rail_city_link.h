#pragma once
// What a rail piece needs of the city registry: while a train stands on the joint at the far end
// of a city's output piece, that city sends no train. The city registry installs itself with
// Rail::SetCityLink when it is created and removes itself when it is dropped.

#include <cstdint>

#include "track/color_of_train.h"

namespace game {

class IRailCityLink {
  public:
    virtual ~IRailCityLink() = default;
    // directionToExit of the city of colour c (+1 or -1); 0 when there is no such city.
    virtual int8_t GetDirectionToExit(ColorOfTrain c) const = 0;
    // Sets blockedCity of the city of colour c; nothing when there is no such city.
    virtual void SetBlockedCity(ColorOfTrain c, bool blocked) = 0;
};

}  // namespace game
