#pragma once
// The face a vehicle (locomotive or carriage) shows in a collision.

#include "engine/math/math.h"

namespace game {

class LocomotiveScript;
class Rail;

class ICrashCarriage {
  public:
    virtual ~ICrashCarriage() = default;
    // Makes this vehicle's whole train crash: every vehicle flies to crashPoint (world) and
    // vanishes on the crash site there.
    virtual void SetCrashTrain(engine::Vector3 crashPoint) = 0;
    // True when this vehicle is loco or belongs to its train.
    virtual bool HasLoco(const LocomotiveScript* loco) const = 0;
    // The vehicle is already crashing.
    virtual bool isCrashing() const = 0;
    // The piece the vehicle is on; null when it is on none.
    virtual Rail* GetCurRail() const = 0;
};

}  // namespace game
