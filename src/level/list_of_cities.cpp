/*
 * Holds the running level's cities as shared records keyed by colour. Creating the registry makes
 * it the track's city link and destroying it withdraws that link, so the track does not keep a
 * pointer to a dead registry. The other methods go through one lookup, and a missing colour gives
 * a neutral answer rather than an error.
 */
#include "level/list_of_cities.h"

#include "level/station.h"
#include "track/rail.h"

namespace game {

ListOfCities* ListOfCities::GetInstance() {
    if (!instance) {
        instance.reset(new ListOfCities());
        Rail::SetCityLink(instance.get());
    }
    return instance.get();
}

void ListOfCities::Clear() {
    instance.reset();
    maxExistingCity = 0;
}

ListOfCities::~ListOfCities() {
    // The link is cleared only while it still points here, so a link set by someone else survives.
    if (Rail::GetCityLink() == this) Rail::SetCityLink(nullptr);
}

std::pair<int32_t, int32_t> ListOfCities::CityInfo::CalcFinishPoint(bool bLeft, bool isQuarter,
                                                                    int32_t rotation, int32_t ceilx,
                                                                    int32_t ceilz) {
    if (!bLeft && !isQuarter) return {ceilx, ceilz};
    const int32_t turn = isQuarter ? 225 : 315;
    // A straight high-edge piece at 45 in cell (4, 8) gives (3, 7); a quarter piece at 225 in (4,
    // 7) gives (5, 6).
    const int32_t x = rotation == turn ? ceilx + 1 : ceilx - 1;
    return {x, bLeft ? ceilz - 1 : ceilz + 1};
}

ListOfCities::CityInfo* ListOfCities::GetCity(ColorOfTrain c) const {
    auto it = listCities.find(c);
    return it == listCities.end() ? nullptr : it->second.get();
}

bool ListOfCities::CityIsBisy(ColorOfTrain colorOfCity) const {
    const CityInfo* ci = GetCity(colorOfCity);
    return !ci || ci->blockedCity || ci->countTrains != 0;
}

void ListOfCities::GetListCities(std::vector<LevelSerializer::CityInfo>& list) const {
    for (int i = 1; i <= 6; ++i) {
        const CityInfo* ci = GetCity(static_cast<ColorOfTrain>(i));
        // The records carry no colour: entry i stands for colour i + 1, so the list must have no
        // gaps.
        if (!ci) break;
        LevelSerializer::CityInfo rec;
        rec.bLeft = ci->bLeft;
        rec.bIsQuarter = ci->isQuarter;
        rec.bRotation = ci->rotation;
        rec.ceilx = ci->ceilx;
        rec.ceilz = ci->ceilz;
        rec.blocked = ci->blockedCity;
        rec.countTrains = ci->countTrains;
        rec.fTimeTrain = ci->station ? ci->station->GetPositionTime() : 0.0f;
        list.push_back(rec);
    }
}

uint8_t ListOfCities::GetPlaceOfMaxExistingCity() {
    const CityInfo* ci =
        instance ? instance->GetCity(static_cast<ColorOfTrain>(maxExistingCity)) : nullptr;
    if (!ci) return 7;
    // Columns 9 and up give 1, 4 to 8 give 2, 0 to 3 give 3; column 10 on the low edge gives 1 + 3
    // = 4.
    const uint8_t p = ci->ceilx > 8 ? 1 : (ci->ceilx <= 3 ? 3 : 2);
    return ci->bLeft ? p : static_cast<uint8_t>(p + 3);
}

int8_t ListOfCities::GetDirectionToExit(ColorOfTrain c) const {
    const CityInfo* ci = GetCity(c);
    return ci ? ci->directionToExit : 0;
}

void ListOfCities::SetBlockedCity(ColorOfTrain c, bool blocked) {
    if (CityInfo* ci = GetCity(c)) ci->blockedCity = blocked;
}

}  // namespace game
