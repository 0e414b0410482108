#pragma once
// The kinds the bonus half of the level scene controller works with.

#include <cstdint>

namespace game {

// The bonus a rewarded advert was started for.
enum class TypeOfBonus : int32_t {
    CallTrain = 0,
    IncreaseSpeed = 1,
    SpeedUp = 2,
};

// The kind of a pending advert result, applied on the frame after the advert ends.
enum class TypeOfCalledAdv : uint8_t {
    Nothing = 0,
    CallTrain = 1,
    IncreaseSpeed = 2,
    RestartLevel = 3,
    SpeedUp = 4,
    Plus7Years = 5,
};

}  // namespace game
