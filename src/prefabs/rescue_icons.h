#pragma once
// The pictures of the level's rescue tools, painted in code once and shared: the repair button's
// wrench (white on an orange disc), the removal button's crossed-out track, and the six city
// symbols (white, to stand on the city's colour) of the repair panel's buttons, drawn like the
// stations' roof badges: circle, triangle, square, diamond, cross, star.

#include <memory>

#include "track/color_of_train.h"

namespace engine {
struct Sprite;
}

namespace game {

std::shared_ptr<engine::Sprite> WrenchSprite();
std::shared_ptr<engine::Sprite> RemoveTrackSprite();
// Colours 1 to 6; null for any other.
std::shared_ptr<engine::Sprite> CitySymbolSprite(ColorOfTrain colour);

}  // namespace game
