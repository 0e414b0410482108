#pragma once
// The level scene's controller. It sits on one scene object with the level script and:
// - starts the level (restores a saved one or lets the level script prepare a fresh one),
// - creates cities, trains, crash sites, explosions and every piece the player does not lay,
// - runs the departure machinery: per city a countdown shown at its station, then the train, or
//   a queue of waiting trains while the city is busy; and keeps a minimum of trains in play,
// - carries the hooks through which the level script shapes its trains.
//
// Templates and scene references are set by the scene builder (or a test fixture). The queue
// counters are static: they outlive a scene, are reset by ClearBisyTrains and overwritten by a
// restored save. Game time is the engine's scaled clock (engine::Time::time), in seconds.

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/math/math.h"
#include "level/i_carriage_getter.h"
#include "level/i_level.h"
#include "level/i_level_scene_controller.h"
#include "level/i_train_color_setupper.h"
#include "level/i_train_setupper.h"
#include "level/i_train_type_getter.h"
#include "level/level_serializer.h"
#include "level/list_of_cities.h"
#include "track/color_of_train.h"
#include "track/list_of_rails.h"

namespace engine {
class Material;
}

namespace game {

class Rail;
class RailDestroyer;

class startup : public engine::Component {
  public:
    engine::Prefab prefabRailQuarter, prefabRailStraight, prefabRailQuarterBridge,
        prefabRailStraightBridge;
    std::vector<engine::Prefab> prefabLocomotives;  // by locomotive type; the year table uses 0-5
    std::vector<engine::Prefab> prefabCarriage;     // the random choice uses 0-13
    std::vector<engine::Prefab> prefabHouse;        // station buildings; the random choice uses 0-2
    engine::Vector3 pos{0};                         // scratch
    bool bHasSave = false;                          // this scene start restored a saved level
    // The level script's departure clock: game time of its next request (staged scripts give it
    // their own meaning while stageNextTrain is not 0).
    float whenNextTrain = 0;
    int32_t stageNextTrain = 0;
    int32_t paramMulticolorExpress = 0;  // expresses sent in this level run
    engine::Ref<ILevel> level;
    engine::Ref<engine::GameObject> HangarButton;
    engine::Ref<ILevelSceneController> mainCameraScript;  // the level scene controller
    engine::Ref<ITrainTypeGetter> trainTypeGetter;
    // Entry c - 1 paints colour c.
    std::array<std::shared_ptr<engine::Material>, 6> StationsColor2;
    engine::Ref<ICarriageGetter> carriagegetter;
    engine::Ref<engine::GameObject> RailsContainer;  // parent of every piece's object
    engine::Prefab crashPrefab;
    engine::Prefab crashExplosion;
    engine::Ref<RailDestroyer> railDestroyer;
    // Waiting trains per city colour (entries 1 to 6; entry 0 stays 0) and their sum.
    static inline std::array<int32_t, 7> listOfBisyTrains{};
    static inline int32_t iCountBisyTrains = 0;
    // Bit c - 1 is set while the station of city c shows its countdown.
    static inline uint8_t bitmaskCurrentTimeSpawnTrain = 0;
    static constexpr std::array<uint8_t, 7> bitmaskTimeSpawnTrainSetup = {0, 1, 2, 4, 8, 16, 32};
    static constexpr std::array<uint8_t, 7> bitmaskTimeSpawnTrainRemove = {255, 254, 253, 251,
                                                                           247, 239, 223};
    int32_t iMinCountTrainsOnField = 1;
    bool bNeedAppendTrainWhenEmptyField = true;
    engine::Ref<ITrainSetupper> trainSetupper;
    bool bAllowMulticolorTrains = true;
    engine::Ref<ITrainColorSetupper> trainColorSetupper;
    engine::Prefab prefabRepair;

    // The level start, in its order; see startup.cpp.
    void Start() override;
    // Waiting trains leave: each city that is not busy sends one.
    void Update() override;
    // Stores what is left of the rate prompt's clock (as the controller keeps it; untouched
    // without a controller or once the player rated) and saves the progress record.
    void OnApplicationQuit() override;

    // Creates a train at city colorOfCity now, bound for colorOfTrain, on the city's hidden
    // piece. False (nothing created) when the city is busy or missing, or the model is unknown.
    bool AppendTrain(ColorOfTrain colorOfCity, ColorOfTrain colorOfTrain,
                     int32_t count_of_carriages, int32_t LocomotiveType);
    // A train at a random city / at colorOfCity, through the countdown and the queue.
    void AddTaskToSpawnTrain();
    void AddTaskToSpawnTrain(ColorOfTrain colorOfCity);
    // A train at a random city / at colorOfCity without countdown (queued while it is busy).
    void AddTaskToSpawnTrainImmidiate();
    void AddTaskToSpawnTrainImmidiate(ColorOfTrain colorOfCity);
    ColorOfTrain GetRandomColorTrain(ColorOfTrain colorOfCity);
    int32_t GetNumPrefabLoco();
    int32_t GetMinCountTrainsOnField() const;
    // The feature tutorials due on this level: the speed-up one from level 3, the removal one
    // from level 4, each until its preference says it was shown. A kind already on this object
    // is not added again; a removal tutorial still waiting is put 5 s from now once the speed-up
    // tutorial has been shown (its end calls this again).
    void CheckTutorials();
    // Every second from 5 s after the start: asks for a train while fewer than the minimum are
    // in play (or waiting) and no countdown runs.
    void CheckEmptyField();

    // Creates, registers, links and finishes a piece, without any check of terrain, level rules
    // or money. Null when the registry already holds a piece of that kind under that key (the
    // new object is destroyed again).
    Rail* AppendRail(int32_t ceilx, int32_t ceilz, int32_t rotation, bool isQuarter,
                     ListOfRails::TypeOfRails iType);

    // The next city at the given place, after clearing at most one piece in the way. Nothing
    // when six cities exist or both pieces in the way carry trains.
    void AppendNewCity(bool bLeft, bool bIsQuarter, int32_t bRotation, int32_t ceilx,
                       int32_t ceilz);
    // The next city at a random place clear of the others.
    void AppendNewCity();
    // Whether the year calls for one more city.
    bool ShouldBuildCity() const;
    // Some city's finishPoint lies within 2 cells of finishPoint.
    bool IsNearCities(const std::pair<int32_t, int32_t>& finishPoint) const;
    // Places ci's station building painted with texture and links it to ci.
    void AppendHouseForCity(const std::shared_ptr<ListOfCities::CityInfo>& ci,
                            std::shared_ptr<engine::Material> texture);

    // A crash site at pos holding rail1 and rail2 (either may be null), with an explosion when
    // asked.
    void AppendCrash(engine::Vector3 pos, bool bNeedExplosion, Rail* rail1, Rail* rail2);
    void AppendOnlyExplosion(engine::Vector3 pos);
    void SpawnRepair(ColorOfTrain outputCity);

    // Rebuilders of the level save. A train is refused whole (nothing created, false) when it
    // or one of its carriages stands on no placed piece or names no template.
    bool UnserializeTrain(const LevelSerializer::LocomotiveInfo& locoInfo);
    bool UnserializeCrash(const LevelSerializer::CrashInfo& crashInfo);

    // Empties the queues and countdown bits and disables the level script.
    void ClearBisyTrains();
    void SetTrainSetupper(ITrainSetupper* inTrainSetupper);
    // Refreshes the goal and year texts ("TextGoal", "TextYear") when they exist.
    void UpdateGoalAndYearView();

  private:
    // One more waiting train at city c (counter, station badge, fines).
    void AddBisyTrain(ColorOfTrain c);
    int32_t CountOfCarriagesForDeparture();
    ColorOfTrain RandomCity() const;
    engine::Prefab LocomotivePrefab(ColorOfTrain colorOfTrain, int32_t LocomotiveType) const;
    std::shared_ptr<engine::Material> ColorMaterial(ColorOfTrain k) const;
};

}  // namespace game
