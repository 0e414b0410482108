#pragma once
// The track's records in the level save. The level serializer nests them as
// LevelSerializer::RailInfo and LevelSerializer::ActiveSwitchInfo.

#include <cstdint>

namespace game {

// One placed piece that belongs to no city.
struct RailInfo {
    int32_t ceilx = 0;
    int32_t ceilz = 0;
    int32_t rotation = 0;  // degrees
    bool isQuarter = false;
    int32_t iType = 1;  // the piece's railType: 1 rail, 2 bridge
    bool operator==(const RailInfo&) const = default;
};

// One thrown switch: the arrow shown on a piece.
struct ActiveSwitchInfo {
    int32_t iIndex = 0;  // registry key of the piece carrying the arrow
    bool bQuarter = false;
    bool bBeg = false;  // the arrow at the piece's beg side; false for the end side
    bool operator==(const ActiveSwitchInfo&) const = default;
};

}  // namespace game
