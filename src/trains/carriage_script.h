#pragma once
// A carriage. It has no per-frame work of its own while its train runs (the creator disables
// it): the locomotive moves it with MoveCarriage. The last carriage watches the rear of the
// train for collisions; when the train crashes every carriage flies to the crash point on its
// own (its per-frame work is enabled) and vanishes on the crash site there.
//
// Set by the creator: locomotive, st, position_on_rail, cur_rail, direction_onrail, isLast;
// iPrefabNum and length_of_end_point come from the template, num from
// LocomotiveScript::SetColorOfAllTrain.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "level/level_serializer.h"
#include "track/i_rail_for_movement.h"
#include "track/rail.h"
#include "trains/i_crash_carriage.h"

namespace engine {
class MeshRenderer;
}

namespace game {

class LocomotiveScript;
class startup;

class CarriageScript : public engine::Component, public ICrashCarriage {
  public:
    engine::Ref<LocomotiveScript> locomotive;
    int32_t iPrefabNum = 0;  // index in startup::prefabCarriage; template value
    float position_on_rail = 0;
    engine::Ref<IRailForMovement> cur_rail;
    int8_t direction_onrail = 1;
    // Reference point to the far end (the one away from the locomotive); template value.
    float length_of_end_point = 3.7f;
    bool isLast = false;
    int32_t num = 1;  // place in the train, 1 next to the locomotive
    engine::Ref<engine::MeshRenderer> colorPartOfCarriage;
    engine::Ref<startup> st;
    engine::Vector3 curPointOfCrash{0}, endPointOfCrash{0};
    float distanceCrash = 0, curdistance = 0;
    bool bCrash = false;

    // The crash flight (only runs while crashing).
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // Travels fDistance along the track behind the locomotive; the last carriage keeps the
    // city count of the train's rear (see LocomotiveScript::MoveAllTrain).
    void MoveCarriage(float fDistance);

    // ICrashCarriage.
    void SetCrashTrain(engine::Vector3 crashPoint) override;
    bool HasLoco(const LocomotiveScript* loco) const override;
    bool isCrashing() const override { return bCrash; }
    Rail* GetCurRail() const override { return Rail::AsRail(cur_rail); }

    // Level save. The pose was applied when the carriage was created.
    LevelSerializer::CarriageInfo Serialize() const;
    void UnSerialize(const LevelSerializer::CarriageInfo& ci);
};

}  // namespace game
