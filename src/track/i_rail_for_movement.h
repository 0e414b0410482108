#pragma once
// How movers (locomotives, carriages) see a rail piece. A mover keeps (piece, position, direction):
// position is the distance from the piece's beg point, direction +1 travels towards the end and
// -1 towards the beg (any value other than -1 counts as forwards). Distances are world units.

#include <cstdint>

#include "engine/core/object.h"

namespace engine {
class Transform;
}

namespace game {

class IRailForMovement {
  public:
    virtual ~IRailForMovement() = default;

    // Whether the mover's leading end, length_of_end_point ahead of position_on_rail, reaches a
    // dead end, a switch set against it (7 units before it) or a red light within
    // LengthForNextSecond. When true the distance is clipped to what remains; the mover travels it
    // and reverses. False leaves the distance unchanged.
    virtual bool CheckNeedInvertTrain(float position_on_rail, int8_t direction_on_rail,
                                      float length_of_end_point, float& LengthForNextSecond,
                                      bool bIgnoreSvetofor) const = 0;
    // Carries a mover that has run off this piece (position < 0 or > length) onto the active link
    // of that side, rewriting all three values. At most one change of piece per call.
    virtual bool MoveToNewRailIfNeed(float& position_on_rail, int8_t& direction_on_rail,
                                     engine::Ref<IRailForMovement>& newRail) const = 0;
    // Places objTransform at a position on this piece, facing the direction of travel along its
    // local +X, at the bobbing ride height.
    virtual void GetMovement(float position, engine::Transform* objTransform, int8_t direction,
                             float verticalposition, float max_speed_for_vertical_pos) = 0;
    // Position and direction on this piece for a mover arriving from from_rail with position
    // already travelled past the shared end point.
    virtual float GetNewPos(const IRailForMovement* from_rail, float position,
                            int8_t& new_direction) const = 0;
    // True when this piece would not lead back to rfm (its switch is set to another branch).
    virtual bool IsSwitchLocked(const IRailForMovement* rfm) const = 0;
    virtual void SetSwitcher(const IRailForMovement* rail, bool bSwitch) = 0;
    virtual void SetSwitcherOffWithCollider(const IRailForMovement* rail) = 0;
};

}  // namespace game
