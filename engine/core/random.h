#pragma once
// The one random generator of the game. Every random choice goes through it, so that a run is
// reproduced by its seed and its recorded input.

#include <cstdint>

#include "engine/math/math.h"

namespace engine {

class Random {
  public:
    static void InitState(uint64_t seed);
    static uint64_t seed() { return seed_; }
    // Integer in [lo, hi], both ends included. Returns lo when hi < lo.
    static int32_t Range(int32_t lo, int32_t hi);
    // Float in [lo, hi].
    static float Range(float lo, float hi);
    // Float in [0, 1].
    static float value();
    static Vector3 insideUnitSphere();
    static Vector2 insideUnitCircle();
    static uint64_t NextU64();
    // Integer in [lo, hi] from a second stream, seeded with the first by InitState, for choices
    // that must not shift the game's own draws (the music playlist, which runs only while music
    // is on: a recording replays alike with music on or off).
    static int32_t SideRange(int32_t lo, int32_t hi);
    // A fingerprint of the generator's state (does not advance it).
    static uint64_t StateDigest() { return s_[0] ^ (s_[1] << 1) ^ (s_[2] << 2) ^ (s_[3] << 3); }

  private:
    static inline uint64_t seed_ = 0;
    static inline uint64_t side_ = 0;
    static inline uint64_t s_[4] = {0x9E3779B97F4A7C15ull, 0xBF58476D1CE4E5B9ull,
                                    0x94D049BB133111EBull, 0x2545F4914F6CDD1Dull};
};

}  // namespace engine
