#pragma once
// Writes a Document as a stream the .NET serializer reads back.
//
// The layout follows what .NET itself writes: the header, each library just before its first
// use, a class's member names and types once (later instances point back at them), each distinct
// string once (repeats refer to it), value types (Object::valueType) inside whatever refers to
// them, and every other object by reference, written after the record that first refers to it.
// Only what the root reaches is written, and ids are assigned afresh. Members whose values do not
// fit their declared types are refused with an error naming the member.

#include <cstdint>
#include <vector>

#include "platform/nrbf/document.h"
#include "platform/nrbf/result.h"

namespace nrbf {

Result<std::vector<uint8_t>> Write(const Document& doc);

}  // namespace nrbf
