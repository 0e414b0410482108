#pragma once
// The soak's invariants: what must hold at every moment of any level, whatever the player does.
// Each check returns an empty string when everything holds, else one line naming the first
// broken invariant with the figures that show it.
//
// Every second of game time (Check):
//   - money equals its starting value plus every change recorded in MoneyLog;
//   - no city counts more trains on its pieces than there are trains, and a blocked city has a
//     train; waiting-train counters are not negative and add up;
//   - every train and crash site the registry lists still exists;
//   - no switch lock on a piece without a live train that holds it, and no removal count on a
//     piece beyond what its live trains and crash sites (and the level's own fixed holds) take;
//   - every entry of the track registry is filed under its own piece's key, and every piece of
//     the scene (but a city's hidden piece and a removed piece falling away) is registered.
// At each scene change (SceneChanged): no object of the last scene outlives it, counted in the
// engine's table of live objects.

#include <cstdint>
#include <map>
#include <string>

namespace engine {
class Scene;
}

namespace game {

class Rail;

class SoakChecks {
  public:
    std::string Check(engine::Scene& s);
    // Call on the first frame of each new scene.
    std::string SceneChanged(engine::Scene& s);
    uint64_t checks() const { return checks_; }

    // Live engine objects that belong to no object of scene s (its objects and their
    // components).
    static int64_t ObjectsOutside(const engine::Scene& s);

  private:
    std::string CheckLevel(engine::Scene& s);
    std::string CheckTrack(engine::Scene& s);
    uint64_t checks_ = 0;
    // Per piece, the removal holds that no train or crash site explains when it is first
    // seen: the level's own fixed holds. Keyed by instance id; cleared with the scene.
    std::map<uint64_t, int32_t> fixedHolds_;
    int64_t outsideAtFirstScene_ = -1;
};

}  // namespace game
