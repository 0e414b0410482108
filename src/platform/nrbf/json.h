#pragma once
// A readable dump of a save file, for tools and bug reports.
//
// Objects show as JSON objects with "$type" and their members under their stored names; lists
// show as arrays and string dictionaries as objects. An object reached a second time (a shared
// reference or a cycle) shows as {"$ref": id}, and the first showing of anything referred to more
// than once carries "$id" (arrays: {"$id": id, "$values": [...]}). Very deep chains are cut
// into {"$root": ..., "$deferred": {id: ...}}. Decimals, dates and times show as text.

#include <string>

#include "platform/nrbf/document.h"

namespace nrbf {

std::string ToJson(const Document& doc);

}  // namespace nrbf
