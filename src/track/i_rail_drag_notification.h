#pragma once
// Building events of the track, reported to the level script (or the tutorial). Install with
// ListOfRails::SetDragNotification; the hook must be a component (an engine::Object) and reads as
// none once it is destroyed.

#include <cstdint>

namespace game {

class RailProject;

class IRailDragNotification {
  public:
    virtual ~IRailDragNotification() = default;
    // A project has just been registered; the hook may work on the project's object.
    virtual void OnRailFinishDragProject(int32_t ceilx, int32_t ceilz, int32_t rotation,
                                         bool isQuarter, RailProject*& inNewRail) = 0;
    // A piece has finished building (at once for pieces placed by the level, at the end of the
    // build animation for pieces built from projects).
    virtual void OnRailFinishBuild(int32_t ceilx, int32_t ceilz, int32_t rotation,
                                   bool isQuarter) = 0;
    // A project has just been turned into a piece.
    virtual void OnRailStartBuild(int32_t ceilx, int32_t ceilz, int32_t rotation,
                                  bool isQuarter) = 0;
    // A piece has been taken out of the registry; bType is its railType.
    virtual void OnRailDestroy(int32_t ceilx, int32_t ceilz, int32_t rotation, bool isQuarter,
                               int32_t bType) = 0;
};

}  // namespace game
