#pragma once
// The registry of the running level's cities, keyed by colour. A city is a station building at
// the edge of the field with two pieces of its own: a hidden straight piece (length 500, far
// outside the grid) that trains come from and leave by, and the visible output piece on the grid
// where the player's track joins.
//
// The registry owns the city records (shared with each city's Station) but not the scene
// objects they name: pieces and stations are weak references. It lives from the first
// GetInstance() after Clear() to the next Clear(), which the level scene controller calls before
// the scene is left or reloaded; maxExistingCity is reset with it. While it lives it is the
// track's city link (Rail::SetCityLink). Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "level/level_serializer.h"
#include "track/color_of_train.h"
#include "track/rail_city_link.h"

namespace game {

class Rail;
class Station;

class ListOfCities : public IRailCityLink {
  public:
    class CityInfo {
      public:
        int32_t ceilx = 0, ceilz = 0;  // cell of the output piece
        int32_t rotation = 0;          // yaw of the output piece: 45, 135, 225 or 315
        bool isQuarter = false;
        ColorOfTrain clr = ColorOfTrain::unknown;
        // The city lies on the high-Z edge (rows 7 and 8, hidden piece towards +Z); false for
        // the low-Z edge (row 1, hidden piece towards -Z).
        bool bLeft = false;
        std::pair<int32_t, int32_t> finishPoint{0, 0};  // (x, z) reference cell, keeps cities apart
        engine::Ref<Rail> cityRail;                     // the hidden piece
        engine::Ref<Rail> outputRail;                   // the visible piece on the grid
        // Direction of travel along cityRail that leads away from the field (+1 or -1).
        int8_t directionToExit = 1;
        // The field side of the output piece is reserved by a train (the track's locks set it).
        bool blockedCity = false;
        uint8_t countTrains = 0;  // trains on the city's pieces
        engine::Ref<Station> station;
        bool isShowingTime = false;  // the departure countdown runs

        // Reference cell of a city placed with these AppendNewCity arguments.
        static std::pair<int32_t, int32_t> CalcFinishPoint(bool bLeft, bool isQuarter,
                                                           int32_t rotation, int32_t ceilx,
                                                           int32_t ceilz);
    };

    static ListOfCities* GetInstance();
    // Drops the registry (and its city link) and sets maxExistingCity to 0.
    static void Clear();

    ~ListOfCities() override;

    // Colours 1 to maxExistingCity, without gaps.
    std::map<ColorOfTrain, std::shared_ptr<CityInfo>> listCities;
    // Number of cities, which is also the colour of the newest one; 0 when none, at most 6.
    static inline uint8_t maxExistingCity = 0;

    // The city of colour c; null when there is none.
    CityInfo* GetCity(ColorOfTrain c) const;
    // True when no city has colour c, or it is blocked, or trains stand on its pieces. A busy
    // city sends no train.
    bool CityIsBisy(ColorOfTrain colorOfCity) const;
    // Level save: the cities in colour order, with the seconds left on each countdown.
    void GetListCities(std::vector<LevelSerializer::CityInfo>& list) const;
    // Screen place of the newest city for the dialog that introduces it: 1 to 3 along the
    // high-Z edge, 4 to 6 along the low-Z edge (by column), 7 when there is no city.
    static uint8_t GetPlaceOfMaxExistingCity();

    // IRailCityLink.
    int8_t GetDirectionToExit(ColorOfTrain c) const override;
    void SetBlockedCity(ColorOfTrain c, bool blocked) override;

  private:
    ListOfCities() = default;
    static inline std::unique_ptr<ListOfCities> instance;
};

}  // namespace game
