#pragma once
// Whether a level save read from disk describes a level the game can rebuild whole: at most six
// cities, every city and piece on a field cell with a rotation its kind has and a key of its own,
// pieces of type rail or bridge, locomotive and carriage templates that exist, and every train
// and carriage standing on a piece the restore builds (the cities' two pieces each, in colour
// order, then the listed pieces). Codes in reservation and removal sets may name missing pieces:
// those are skipped on restore. A file that fails this is not restored at all.

#include <cstddef>
#include <string>

#include "level/level_serializer.h"

namespace game {

// Cells a saved piece may use: the key (rotation * 1000 + ceilx * 10 + ceilz) stays unique.
inline constexpr int32_t kSavedCellMaxX = 99;
inline constexpr int32_t kSavedCellMaxZ = 9;
inline constexpr int32_t kRepairTemplate = 50;

// Empty when the record can be rebuilt; otherwise one line saying what is wrong.
std::string LevelSaveProblem(const LevelSerializer::Serial& s, size_t locomotiveTemplates,
                             size_t carriageTemplates);

}  // namespace game
