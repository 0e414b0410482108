#pragma once
// Fixed features some levels set over their track: the tunnel ("Tunnel", a hill with a stone
// portal at either end, over a straight piece's middle; the track runs along its local -Z) and
// the old stone bridge ("BridgeStraight", a whole straight piece with its track, in the straight
// rail's own frame, which it replaces on sight).

namespace game {

inline constexpr const char* kTunnelPrefab = "Tunnel";
inline constexpr const char* kBridgeStraightPrefab = "BridgeStraight";

void RegisterLevelFeaturePrefabs();

}  // namespace game
