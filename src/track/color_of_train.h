#pragma once
// The colour of a city, of the train bound for it and of the rail pieces that belong to it.
// Stored in one byte (level save). The six city colours are numbered in the order in which the
// cities are created. The locomotive nests this type as LocomotiveScript::ColorOfTrain.

#include <cstdint>

namespace game {

enum class ColorOfTrain : uint8_t {
    Red = 1,
    Yellow = 2,
    Green = 3,
    Blue = 4,
    Brown = 5,
    Gray = 6,
    repair = 50,
    multicolor = 75,
    // A piece laid by the player or a level; from a hook, "no preference".
    unknown = 100,
};

}  // namespace game
