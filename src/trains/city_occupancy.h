#pragma once
// A train's count on the city whose pieces it occupies (CityInfo::countTrains): a city with a
// non-zero count sends no train.

#include "track/color_of_train.h"

namespace game {

// Nothing for a colour without a city; the count never goes below 0.
void AddTrainToCity(ColorOfTrain city);
void RemoveTrainFromCity(ColorOfTrain city);

}  // namespace game
