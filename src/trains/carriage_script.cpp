/*
 * Moves one carriage on its locomotive's call and flies it by itself once it crashes. MoveCarriage
 * does the work in normal running, while Update acts only when bCrash is set. SetCrashTrain hands
 * a crash up to the locomotive, whose curRailColor the last carriage also keeps up to date.
 */
#include "trains/carriage_script.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "level/startup.h"
#include "trains/city_occupancy.h"
#include "trains/crash_flight.h"
#include "trains/crash_info.h"
#include "trains/locomotive_script.h"
#include "trains/rail_code.h"
#include "trains/vehicle_contact.h"

namespace game {

void CarriageScript::Update() {
    if (!bCrash) return;
    StepCrashFlight(*transform(), endPointOfCrash, distanceCrash, curdistance,
                    engine::Time::deltaTime);
    // Both tests need the curdistance that the step above has just advanced. The trigger is
    // switched on again in every frame of the descent, which changes nothing after the first.
    if (CrashFlightDescending(distanceCrash, curdistance)) SetVehicleTrigger(*gameObject(), true);
    if (CrashFlightSunk(distanceCrash, curdistance)) scene()->Destroy(gameObject());
}

void CarriageScript::MoveCarriage(float fDistance) {
    position_on_rail += static_cast<float>(direction_onrail) * fDistance;
    LocomotiveScript* loco = locomotive.get();
    if (!cur_rail || !loco) return;
    // isLast is tested after the call, so every carriage can change pieces but only the last goes
    // on to the city count.
    if (cur_rail->MoveToNewRailIfNeed(position_on_rail, direction_onrail, cur_rail) && isLast) {
        // The rear of the train: it leaves a city running forwards, enters one backwards.
        const Rail* now = GetCurRail();
        const ColorOfTrain cl = now ? now->cl : ColorOfTrain::unknown;
        if (loco->direction == 1 && cl == ColorOfTrain::unknown &&
            loco->curRailColor != ColorOfTrain::unknown) {
            // The count goes down before the colour is cleared, because the colour names the city.
            // Once it is unknown, further pieces outside the city take nothing more off.
            RemoveTrainFromCity(loco->curRailColor);
            loco->curRailColor = ColorOfTrain::unknown;
        } else if (loco->direction == -1 && cl != ColorOfTrain::unknown &&
                   loco->curRailColor == ColorOfTrain::unknown) {
            loco->curRailColor = cl;
            AddTrainToCity(cl);
        }
    }
    // Tested again because the change of piece may have left cur_rail empty. The distance passed
    // on is shifted by place: with fMaxSpeed 3, carriage 2 is 24 ahead of full_distance.
    if (!cur_rail) return;
    // Each place in the train bobs out of step with the one before.
    cur_rail->GetMovement(
        position_on_rail, transform(), static_cast<int8_t>(direction_onrail * loco->direction),
        loco->full_distance + loco->fMaxSpeed * 4 * static_cast<float>(num), loco->fMaxSpeed);
}

bool CarriageScript::HasLoco(const LocomotiveScript* loco) const {
    return locomotive.get() == loco;
}

// Does not set bCrash itself; without a locomotive nothing happens.
void CarriageScript::SetCrashTrain(engine::Vector3 crashPoint) {
    if (bCrash) return;
    if (LocomotiveScript* loco = locomotive.get()) loco->SetCrashTrain(crashPoint);
}

void CarriageScript::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject* og = other.gameObject();
    const bool isSite = og->CompareTag("Crash");
    // Only the rear of a running train watches; middle carriages are only ever the other party.
    if (!bCrash && isLast) {
        if (og->CompareTag("Carriage")) {
            CrashIntoVehicle(*this, locomotive.get(), transform()->position(), other, st.get());
        } else if (isSite) {
            RunIntoCrashSite(*this, *og, st.get());
        }
    }
    // bCrash is read afresh, as the branch above may have changed it. This applies to middle
    // carriages too.
    if (bCrash && isSite) scene()->Destroy(gameObject());
}

LevelSerializer::CarriageInfo CarriageScript::Serialize() const {
    LevelSerializer::CarriageInfo ci;
    ci.iPrefabNum = iPrefabNum;
    ci.position_on_rail = position_on_rail;
    if (const Rail* r = GetCurRail()) ci.cur_rail = RailCode(*r);
    ci.direction_onrail = direction_onrail;
    ci.length_of_end_point = length_of_end_point;
    RecordPose(*transform(), ci);
    return ci;
}

// Leaves locomotive, st, isLast and num as they are; the creator sets those links.
void CarriageScript::UnSerialize(const LevelSerializer::CarriageInfo& ci) {
    iPrefabNum = ci.iPrefabNum;
    position_on_rail = ci.position_on_rail;
    cur_rail = RailFromCode(ci.cur_rail);
    direction_onrail = ci.direction_onrail;
    length_of_end_point = ci.length_of_end_point;
}

}  // namespace game
