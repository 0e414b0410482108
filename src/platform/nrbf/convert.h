#pragma once
// Typed access to a single Value.

#include <optional>
#include <string>
#include <type_traits>

#include "platform/nrbf/result.h"
#include "platform/nrbf/value.h"

namespace nrbf {

// What As<T> expects, for error messages.
template <typename T>
std::string TypeLabel() {
    if constexpr (std::is_same_v<T, std::string>) {
        return "String";
    } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
        return "String or null";
    } else if constexpr (std::is_same_v<T, Ref>) {
        return "reference";
    } else {
        static_assert(PrimitiveTypeOf<T>().has_value(), "As<T> needs a type a Value holds");
        return std::string(PrimitiveName(*PrimitiveTypeOf<T>()));
    }
}

// The value as T, which must match exactly: an Int16 is not an Int32. T is a primitive type,
// std::string (null is an error), std::optional<std::string> (null is empty), Ref or Value.
template <typename T>
Result<T> As(const Value& v) {
    if constexpr (std::is_same_v<T, Value>) {
        return v;
    } else {
        if constexpr (std::is_same_v<T, std::optional<std::string>>) {
            if (v.IsNull()) return std::optional<std::string>();
            if (const std::string* s = v.AsString()) return std::optional<std::string>(*s);
        } else {
            if (const T* p = v.Get<T>()) return *p;
        }
        return Error{"expected " + TypeLabel<T>() + ", found " + std::string(v.KindName())};
    }
}

}  // namespace nrbf
