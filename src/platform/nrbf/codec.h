#pragma once
// Record codes and small encodings shared by the reader, the writer and the JSON dump.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/nrbf/value.h"

namespace nrbf::codec {

enum Record : uint8_t {
    kHeader = 0,
    kClassWithId = 1,
    kSystemClassWithMembers = 2,
    kClassWithMembers = 3,
    kSystemClassWithMembersAndTypes = 4,
    kClassWithMembersAndTypes = 5,
    kObjectString = 6,
    kBinaryArray = 7,
    kMemberPrimitiveTyped = 8,
    kMemberReference = 9,
    kObjectNull = 10,
    kMessageEnd = 11,
    kLibrary = 12,
    kNullMultiple256 = 13,
    kNullMultiple = 14,
    kArraySinglePrimitive = 15,
    kArraySingleObject = 16,
    kArraySingleString = 17,
    kMethodCall = 21,
    kMethodReturn = 22,
};

enum ArrayShape : uint8_t {
    kSingle = 0,
    kJagged = 1,
    kRectangular = 2,
    kSingleOffset = 3,
    kJaggedOffset = 4,
    kRectangularOffset = 5,
};

// Bytes a primitive takes in the file; 0 for Char and Decimal, whose size varies.
size_t FixedWidth(PrimitiveType type);

// Decodes one UTF-8 sequence (shortest form, no surrogates). Returns the bytes it took, or 0
// when the bytes are not valid or run out.
size_t DecodeUtf8(const uint8_t* p, size_t left, char32_t& codePoint);
// Appends the UTF-8 form of a code point (not a surrogate, at most U+10FFFF).
void AppendUtf8(std::string& out, char32_t codePoint);

inline bool IsSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}
inline bool IsHighSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
inline bool IsLowSurrogate(char32_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

}  // namespace nrbf::codec
