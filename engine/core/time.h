#pragma once
// The game's clocks. The frame loop advances them once per frame; nothing else writes them
// except timeScale. Game time is scaled and capped: no frame advances it by more than
// maximumDeltaTime, so a stall never makes trains jump.

#include <cstdint>

namespace engine {

struct Time {
    static inline double time = 0;          // scaled game clock, seconds since start
    static inline double unscaledTime = 0;  // real clock, seconds since start
    static inline float deltaTime = 0;      // scaled step of this frame
    static inline float unscaledDeltaTime = 0;
    static inline float timeScale = 1;  // 0 pauses the game clock, 2 doubles it
    static inline float maximumDeltaTime = 0.1f;
    static inline int64_t frameCount = 0;

    // Advances the clocks by one frame of real duration dt (seconds).
    static void Advance(float dt);
    // Moves the real clock on by time the loop spent waiting while nothing ran (the game clock
    // was stopped): no step of anything covers it, so a tween begun after the wait starts
    // smoothly, while real-time waits still end on time.
    static void Skip(double seconds);
    static void Reset();
};

}  // namespace engine
