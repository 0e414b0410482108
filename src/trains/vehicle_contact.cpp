/*
 * Turns a vehicle's trigger contact into a crash, either with another train's vehicle or with an
 * existing crash site. Both paths report to the level runtime when there is one, then set the
 * train crashing through ICrashCarriage.
 */
#include "trains/vehicle_contact.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "level/startup.h"
#include "track/rail.h"
#include "trains/crash_info.h"
#include "trains/i_crash_carriage.h"

namespace game {

void CrashIntoVehicle(ICrashCarriage& self, const LocomotiveScript* ownLoco,
                      const engine::Vector3& position, engine::Collider& other, startup* st) {
    auto* vehicle = other.gameObject()->GetComponent<ICrashCarriage>();
    if (!vehicle || vehicle->HasLoco(ownLoco) || vehicle->isCrashing()) return;
    Rail* mine = self.GetCurRail();
    Rail* theirs = vehicle->GetCurRail();
    // Vehicles on two branches of a junction touch without meeting.
    if (theirs && theirs->AdditionalCheckForCrash(mine)) return;
    engine::Vector3 point = other.ClosestPointOnBounds(position);
    // Flattened to the ground, (12, 1.5, 30) becomes (12, 0, 30); the report and both trains get
    // this same point.
    point.y = 0;
    if (st) st->AppendCrash(point, true, mine, theirs);
    vehicle->SetCrashTrain(point);
    self.SetCrashTrain(point);
}

void RunIntoCrashSite(ICrashCarriage& self, engine::GameObject& site, startup* st) {
    const engine::Vector3 at = site.transform()->position();
    if (st) st->AppendOnlyExplosion(at);
    self.SetCrashTrain(at);
    if (auto* info = site.GetComponent<CrashInfo>()) info->AddBlockedRail(self.GetCurRail());
}

}  // namespace game
