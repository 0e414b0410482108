#pragma once
// The pictures on the rail buttons: each piece drawn as it lies on the field seen from the level
// camera (the camera looks along +X, so world -Z is to the right and +X is up), slightly
// flattened like the field, in ballast, sleepers and rails. Made once and shared.

#include <cstdint>
#include <memory>

namespace engine {
struct Sprite;
}

namespace game {

std::shared_ptr<engine::Sprite> RailButtonIcon(bool isQuarter, int32_t rotation);

}  // namespace game
