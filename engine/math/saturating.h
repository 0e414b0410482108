#pragma once
// Integer arithmetic that stops at the ends of int32 instead of overflowing, for values that come
// from the player's files and may hold anything.

#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

inline int32_t SaturateToInt32(int64_t v) {
    constexpr int64_t lo = std::numeric_limits<int32_t>::min();
    constexpr int64_t hi = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(v < lo ? lo : v > hi ? hi : v);
}
// NaN gives 0; values beyond int32 give its ends.
inline int32_t SaturateToInt32(double v) {
    if (std::isnan(v)) return 0;
    if (v <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    if (v >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(v);
}
inline int32_t SatAdd(int32_t a, int32_t b) {
    return SaturateToInt32(int64_t{a} + b);
}
inline int32_t SatSub(int32_t a, int32_t b) {
    return SaturateToInt32(int64_t{a} - b);
}

}  // namespace engine
