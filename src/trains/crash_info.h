#pragma once
// A crash site: it stays on the track until a repair train drives into it, keeps its pieces from
// being removed (one count each) and wrecks every other train that runs into it. The object
// carries the tag "Crash" and a trigger volume. Destroying the object gives every held piece its
// count back.

#include "engine/core/component.h"
#include "level/level_serializer.h"
#include "track/rail.h"

namespace game {

class CrashInfo : public engine::Component {
  public:
    RailSet blocked_rails;  // pieces this site keeps from being removed

    // No per-frame work.
    void Start() override;
    void OnDestroy() override;

    // Takes one removal count on rail the first time it is added; null is ignored.
    void AddBlockedRail(Rail* rail);

    // Level save: position and the piece codes of blocked_rails. UnSerialize moves the site and
    // takes the stored pieces that exist.
    LevelSerializer::CrashInfo Serialize() const;
    void UnSerialize(const LevelSerializer::CrashInfo& ci);
};

}  // namespace game
