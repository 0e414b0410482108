#pragma once
// "save_level.dat": one LevelSerializer+Serial record as an MS-NRBF stream. The records are
// classes of the game's library named as .NET names nested types ("LevelSerializer+RailInfo"),
// with their fields in declaration order; the five lists of Serial are List<T>, the carriages
// and the piece-code sets are arrays, listOfBisyTrains is an int array that may be null, and the
// two colours are the one-byte enum "LocomotiveScript+ColorOfTrain".
//
// Reading checks the shape only: every member present with its declared type, the class names,
// colours that exist, directions of +1 or -1, finite numbers and seven waiting-train entries.
// Whether the level the record describes can be built is the serializer's check.

#include "level/level_serializer.h"
#include "platform/nrbf/document.h"
#include "platform/nrbf/result.h"

namespace game {

inline constexpr const char* kLevelSaveClass = "LevelSerializer+Serial";
inline constexpr const char* kColorOfTrainEnum = "LocomotiveScript+ColorOfTrain";
// Entries of listOfBisyTrains: one per city colour, entry 0 unused.
inline constexpr size_t kBisyTrainsEntries = 7;

nrbf::Document LevelSaveToDocument(const LevelSerializer::Serial& s);
nrbf::Result<LevelSerializer::Serial> LevelSaveFromDocument(const nrbf::Document& doc);

}  // namespace game
