#pragma once
// The soak: the autoplay player over the campaign, with the invariants checked every second of
// game time (autoplay/soak_checks.h) and at every scene change.
//
// The player rarely wins a level, so after levelSeconds of game time on a level the run counts
// the level as won, as the goal check does when a goal is met (the level-complete panel), and
// the player goes on as after any win: the panel's button, the hangar (its story, the shop, the
// start button), the next level. Level 30 leads to the endless level, which then comes round
// again until the run ends.
//
// The memory the process holds is sampled at each arrival in the hangar: after a level played
// before it may not have grown by more than memoryRoomMiB since the first time.
//
// A replay runs the same rules without the player (its input comes from the recording), so a
// failure recorded with --record shows again at the same frame.

#include <cstdint>

namespace engine {
class App;
class HeadlessBackend;
}  // namespace engine

namespace game {

struct AutoplayOptions {
    uint64_t seed = 1;          // the player's own choices
    double gameSeconds = 3600;  // the run ends after this much game time
    double levelSeconds = 120;  // game time on a level before it counts as won
    // Growth of the resident memory allowed between the first arrival in the hangar after a
    // level and any later arrival after the same level, in MiB.
    double memoryRoomMiB = 16;
};

// Runs the soak; `input` is where the player's gestures go (null: a replay, checks only).
// Prints a summary line to stdout; returns 0 when every invariant held, else 1 after a report
// on stderr naming the broken invariant, the game time, the frame, the level and the scene.
int RunAutoplay(engine::App& app, engine::HeadlessBackend* input, const AutoplayOptions& o);

}  // namespace game
