#pragma once
// Piece codes, as the level save names pieces: the registry key (rotation * 1000 + ceilx * 10 +
// ceilz), plus 1,000,000 for a quarter piece.

#include <cstdint>
#include <vector>

#include "track/rail.h"

namespace game {

inline constexpr int32_t kQuarterCodeOffset = 1000000;

int32_t RailCode(const Rail& r);
// The placed piece of that code in the rail registry; null when there is none.
Rail* RailFromCode(int32_t code);
// The codes of the live pieces of a set, in its order.
std::vector<int32_t> RailCodes(const RailSet& set);

}  // namespace game
