#pragma once
// "quest_progress.dat": one class record "QuestProgress" with the two dictionaries
// currentProgress and prevProgress (string -> "oneGroupProgress", each with listOfDetail,
// isFinished and mainMedal, in that order), in .NET's Dictionary<string, T> layout. The
// dictionaries' comparer is written as .NET's default string comparer; on reading any comparer
// class is accepted (older files record it under an older name) and keys compare as plain
// strings.

#include "hangar/quest_progress.h"
#include "platform/nrbf/document.h"
#include "platform/nrbf/result.h"

namespace game {

inline constexpr const char* kQuestProgressClass = "QuestProgress";
inline constexpr const char* kGroupProgressClass = "oneGroupProgress";

nrbf::Document QuestProgressToDocument(const QuestProgress& p);
// Fills out from the document; on an error out is left unchanged.
nrbf::Status QuestProgressFromDocument(const nrbf::Document& doc, QuestProgress& out);

}  // namespace game
