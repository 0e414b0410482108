#pragma once
// Rules that several campaign levels share, as small pieces a level script inherits or calls:
// the hooks with a table-given effect (special carriages and their counting, train lengths,
// building anywhere the ground allows) and the city rules on pairs and on delivered trains.

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "level/i_carriage_getter.h"
#include "level/i_train_setupper.h"
#include "levels/campaign_level.h"
#include "track/i_additional_check_rails_build_level.h"
#include "track/i_rail_drag_notification.h"
#include "trains/i_train_notification.h"

namespace game {

// Train events a script does not care about.
class TrainEvents : public ITrainNotification {
  public:
    void OnTrainOut() override {}
    void OnTrainCrashed() override {}
    void OnTrainArchieved(ColorOfTrain, const std::vector<int32_t>*, ColorOfTrain) override {}
    void OnCrashFixed() override {}
};

// Building events a script does not care about.
class RailEvents : public IRailDragNotification {
  public:
    void OnRailFinishDragProject(int32_t, int32_t, int32_t, bool, RailProject*&) override {}
    void OnRailFinishBuild(int32_t, int32_t, int32_t, bool) override {}
    void OnRailStartBuild(int32_t, int32_t, int32_t, bool) override {}
    void OnRailDestroy(int32_t, int32_t, int32_t, bool, int32_t) override {}
};

// A level's special carriages: with probability num/den a new carriage is one of the models
// lo..hi, otherwise any of the 14; every delivered carriage of lo..hi counts towards the goal.
struct CarriageMix {
    int32_t num, den, lo, hi;
};
class CountedCarriages : public TrainEvents, public ICarriageGetter {
  public:
    explicit CountedCarriages(CarriageMix mix) : mix(mix) {}
    int32_t getNumCarriage() override;
    void OnTrainArchieved(ColorOfTrain clr, const std::vector<int32_t>* listOfTypeCarriages,
                          ColorOfTrain clr_station) override;
    const CarriageMix mix;
};

// Trains of lo..hi carriages.
class CarriageCount : public ITrainSetupper {
  public:
    CarriageCount(int32_t lo, int32_t hi) : lo(lo), hi(hi) {}
    int32_t GetCountOfCarriages() override;
    const int32_t lo, hi;
};

// Every piece the ground allows may be built, bridges included.
class BuildAnywhere : public IAdditionalCheckRailsBuildLevel {
  public:
    bool CanRailBuild(int32_t, int32_t, int32_t, bool, ListOfRails::TypeOfRails) override {
        return true;
    }
};

// Two new cities once the year is past `after` while at most maxCities stand, told by the
// level dialog `prefix`.
struct YearPair {
    int32_t after, maxCities;
    CitySpot a, b;
    const char* prefix;
};

// One or two new cities once more than `trains` trains were delivered in this level while at
// most maxCities stand, told by the level dialog `prefix`; the departures may speed up with them.
struct TrainsCities {
    int32_t trains, maxCities;
    CitySpot a;
    std::optional<CitySpot> b;
    const char* prefix;
    std::optional<std::pair<float, float>> timing;  // the new minTime and maxTime
};

// Campaign level helpers over the shared rule tables.
class RuleLevel : public CampaignLevel {
  public:
    using CampaignLevel::CampaignLevel;

  protected:
    // The first pair rule that holds adds its cities; true when a city was added (then the
    // dialog was asked for).
    bool GrowPairsByYear(startup& s, std::span<const YearPair> rules, const char* character,
                         float timeout);
    // Every rule that holds acts, in order, each on the city count as it then stands.
    void GrowByTrains(startup& s, std::span<const TrainsCities> rules, const char* character,
                      float timeout);
};

// A puzzle on counted pieces: a removed piece goes back to its button.
class GiveBackLevel : public RuleLevel, public RailEvents {
  public:
    using RuleLevel::RuleLevel;
    void OnRailDestroy(int32_t ceilx, int32_t ceilz, int32_t rotation, bool isQuarter,
                       int32_t bType) override;
};

}  // namespace game
