#pragma once
// A count of the changes that may show on screen: transforms moving, meshes and textures edited,
// renderers and other drawn components switched on or off. The frame loop compares it between
// frames to know whether a paused scene needs drawing again; nothing else depends on its value.

#include <cstdint>

namespace engine {

struct ChangeCount {
    static inline uint64_t value = 0;
    static void Bump() { ++value; }
};

}  // namespace engine
