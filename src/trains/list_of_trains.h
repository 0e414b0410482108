#pragma once
// The registry of the running trains and the crash sites of the level, and the relay of train
// events to the level script. It refers to scene objects (entries read as none once their object
// is gone) and owns nothing but its lists. It lives from the first GetInstance() after Clear() to
// the next Clear(), which the level scene controller calls before the scene is left or reloaded.
// Main thread only. Lists keep insertion order.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "level/level_serializer.h"
#include "track/color_of_train.h"
#include "trains/i_train_notification.h"

namespace game {

class CrashInfo;
class LocomotiveScript;

class ListOfTrains {
  public:
    static ListOfTrains* GetInstance();
    // Destroys every registered train (with its carriages) and every crash site (end of frame),
    // and drops the instance.
    static void Clear();

    engine::Ref<ITrainNotification> trainNotify;
    std::vector<engine::Ref<CrashInfo>> listOfCrashes;
    std::vector<engine::Ref<LocomotiveScript>> listOfTrains;

    // Each train at most once.
    void AddTrain(LocomotiveScript* loco);
    void RemoveTrain(LocomotiveScript* loco);
    // Registered trains, plus 1 when at least one crash site exists.
    int32_t IsEmptyField() const;
    void SetTrainNotification(ITrainNotification* notify);

    // A new crash site: tells the receiver, then files it.
    void OnTrainCrashed(CrashInfo* site);
    // A restored crash site: files it without telling anyone.
    void AppendTrainCrashedWithoutNotify(CrashInfo* site);
    // A repair train cleared the site: tells the receiver, then forgets it.
    void OnCrashFixed(CrashInfo* site);
    void OnTrainArchieved(ColorOfTrain clr, const std::vector<int32_t>* listOfTypeCarriages,
                          ColorOfTrain clr_station);
    void OnTrainOut();

    // Level save collectors: appends the record of every live site / registered train.
    void GetListCrashes(std::vector<LevelSerializer::CrashInfo>& list) const;
    void GetListTrains(std::vector<LevelSerializer::LocomotiveInfo>& list) const;

  private:
    ListOfTrains() = default;
    static inline std::unique_ptr<ListOfTrains> instance;
};

}  // namespace game
