#include "trains/city_occupancy.h"

#include "level/list_of_cities.h"

namespace game {

void AddTrainToCity(ColorOfTrain city) {
    if (auto* ci = ListOfCities::GetInstance()->GetCity(city)) ++ci->countTrains;
}

void RemoveTrainFromCity(ColorOfTrain city) {
    // A count that is already 0 would wrap to 255 and close the city for good.
    if (auto* ci = ListOfCities::GetInstance()->GetCity(city); ci && ci->countTrains > 0)
        --ci->countTrains;
}

}  // namespace game
