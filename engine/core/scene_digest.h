#pragma once
// A fingerprint of the game state: clocks, the random generator and every object's name, tag,
// active flag and pose. Two runs that reach the same state print the same digest; record and
// replay checks rest on it.

#include <cstdint>
#include <string>

#include "engine/core/scene.h"

namespace engine {

uint64_t SceneDigest(const Scene& scene);
// "frames=N time=T objects=K digest=HEX"
std::string SceneDigestLine(const Scene* scene);

}  // namespace engine
