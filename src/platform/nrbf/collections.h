#pragma once
// The layouts .NET writes for List<T>, Dictionary<string, T>, enums and arrays: builders that
// add them to a Document, and readers that take them apart again.
//
//   List<T>                  _items (T[], may be longer than the list), _size, _version
//   Dictionary<string, T>    Version, Comparer, HashSize, KeyValuePairs (absent when empty):
//                            an array of KeyValuePair<string, T> value types with key and value
//   enum                     a value type of the enum's name with one member, value__

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/nrbf/convert.h"
#include "platform/nrbf/document.h"
#include "platform/nrbf/result.h"

namespace nrbf {

using StringDictionary = std::vector<std::pair<std::string, Value>>;

std::string ListClassName(const MemberType& element);
std::string StringDictionaryClassName(const MemberType& value);
std::string KeyValuePairClassName(const MemberType& value);
// The comparer .NET records for a dictionary with string keys and the default comparer.
std::string DefaultStringComparerClassName();

// The declared type of a C++ element type: primitives, or std::string as String.
template <typename T>
MemberType MemberTypeOf() {
    if constexpr (std::is_same_v<T, std::string>) {
        return MemberType::String();
    } else {
        static_assert(PrimitiveTypeOf<T>().has_value(), "not a primitive or string type");
        return MemberType::Primitive(*PrimitiveTypeOf<T>());
    }
}

// Each builder adds its nodes to `doc` and returns the reference to put in a member.
Typed MakeArray(Document& doc, const MemberType& element, std::vector<Value> items);
Typed MakeList(Document& doc, const MemberType& element, std::vector<Value> items);
template <typename T>
Typed MakeList(Document& doc, const std::vector<T>& items) {
    return MakeList(doc, MemberTypeOf<T>(), std::vector<Value>(items.begin(), items.end()));
}
template <typename T>
Typed MakeArray(Document& doc, const std::vector<T>& items) {
    return MakeArray(doc, MemberTypeOf<T>(), std::vector<Value>(items.begin(), items.end()));
}
// Keys must be distinct: .NET refuses a file with repeated keys. Without `comparer` the file
// records the default string comparer; pass a reference (doc.Add(Object(...))) to record another.
Typed MakeStringDictionary(Document& doc, const MemberType& value, StringDictionary entries,
                           std::optional<Typed> comparer = std::nullopt);
// `underlying` is the enum's integer, of the enum's underlying type (Int32 unless declared).
Typed MakeEnum(Document& doc, std::string enumName, std::string library, Value underlying);

// Readers: `value` is the member value (a reference); null and other shapes are errors.
// The first _size items of the list.
Result<std::vector<Value>> AsList(const Document& doc, const Value& value);
Result<std::vector<Value>> AsArray(const Document& doc, const Value& value);
// Entries in file order. The comparer is not looked at, whatever class it is.
Result<StringDictionary> AsStringDictionary(const Document& doc, const Value& value);
// The integer of an enum, widened.
Result<int64_t> AsEnum(const Document& doc, const Value& value);

template <typename T>
Result<std::vector<T>> ConvertAll(const Result<std::vector<Value>>& values) {
    if (!values) return Error{values.error()};
    std::vector<T> out;
    out.reserve(values->size());
    for (size_t i = 0; i < values->size(); ++i) {
        Result<T> item = As<T>((*values)[i]);
        if (!item) return Error{"item " + std::to_string(i) + ": " + item.error()};
        out.push_back(std::move(*item));
    }
    return out;
}
template <typename T>
Result<std::vector<T>> AsListOf(const Document& doc, const Value& value) {
    return ConvertAll<T>(AsList(doc, value));
}
template <typename T>
Result<std::vector<T>> AsArrayOf(const Document& doc, const Value& value) {
    return ConvertAll<T>(AsArray(doc, value));
}

}  // namespace nrbf
