#pragma once
// A small network on a patch of ground, under a level-like camera: a junction, a joint with
// traffic lights (one of them red), a bridge over a pond and buffer stops at the open ends. For
// looking at (gallery, visual checks) and for tests that tap its arrows and lights through the
// engine's world pointer events.

#include "engine/core/scene.h"

namespace game {

class Rail;

struct TrackShowcase {
    // The junction at cell (4, 3): trunk straight 315 at (4, 3), branches quarter 45 at (5, 4)
    // (selected at first) and quarter 135 at (3, 2).
    Rail* trunk = nullptr;
    Rail* branchA = nullptr;
    Rail* branchC = nullptr;
    // Quarter 135 at (5, 4): green light at its beg (4, 5), red one at its end (6, 5).
    Rail* curve = nullptr;
    // Straight bridges 315 at (7, 4) and (8, 3) over the pond.
    Rail* bridge1 = nullptr;
    Rail* bridge2 = nullptr;
};

// Registers the rail templates, clears the registry and builds the showcase into scene.
TrackShowcase BuildTrackShowcase(engine::Scene& scene);

// A busy field for benchmarks: lays up to `pieces` pieces over columns 1..13 and rows 1..7 in a
// fixed order, each where the registry allows it, so the network has many joints, junctions and
// lights. Uses the current registry (the caller clears it). Returns the number laid.
int BuildTrackNetwork(engine::Scene& scene, int pieces);

}  // namespace game
