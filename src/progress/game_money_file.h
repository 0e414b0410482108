#pragma once
// "save.dat": the progress record as an MS-NRBF stream with one class record "GameMoney", its 24
// members in declaration order.

#include <string>

#include "platform/nrbf/document.h"
#include "platform/nrbf/result.h"
#include "progress/game_money.h"

namespace game {

inline constexpr const char* kGameMoneyClass = "GameMoney";
inline constexpr const char* kGameLibrary =
    "Railwright, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

nrbf::Document GameMoneyToDocument(const GameMoney& g);
// Fills g from the document. A member missing from an older file keeps g's value; a member the
// record does not have, a member of the wrong type, or a restrictions array that is not six
// entries, is an error and g is left unchanged.
nrbf::Status GameMoneyFromDocument(const nrbf::Document& doc, GameMoney& g);

}  // namespace game
