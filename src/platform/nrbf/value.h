#pragma once
// The values a save file holds: primitives of every width the format knows, strings, nulls and
// references to objects and arrays; and the declared type of a class member or array element.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace nrbf {

// Type codes as stored in the file. 4 is unused; 17 (null) and 18 (string) never type a value.
enum class PrimitiveType : uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
};
bool IsPrimitiveCode(uint8_t code);
// "Int32" for Int32: the .NET type is System.<name>.
std::string_view PrimitiveName(PrimitiveType type);

// How a member or array element is declared, as stored in the file.
enum class BinaryType : uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

// The library every system class lives in; generic type names spell it out in full.
inline constexpr std::string_view kSystemLibrary =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

struct Null {
    bool operator==(const Null&) const = default;
};

// One UTF-16 code unit, like the .NET char. The file stores it as UTF-8.
struct Char {
    char16_t unit = 0;
    bool operator==(const Char&) const = default;
};

// Kept as the invariant-culture text ("-12.50"), which is how the file stores a decimal.
struct Decimal {
    std::string text;
    bool operator==(const Decimal&) const = default;
};

// 100 ns ticks since 0001-01-01 and the kind (0 not given, 1 UTC, 2 local), packed together
// into 64 bits in the file.
struct DateTime {
    static constexpr uint64_t kTicksMask = (uint64_t{1} << 62) - 1;
    uint64_t ticks = 0;  // below 2^62
    uint8_t kind = 0;    // below 4
    static DateTime FromRaw(uint64_t raw) {
        return {raw & kTicksMask, static_cast<uint8_t>(raw >> 62)};
    }
    uint64_t Raw() const { return (uint64_t{kind} << 62) | ticks; }
    bool operator==(const DateTime&) const = default;
};

struct TimeSpan {
    int64_t ticks = 0;  // 100 ns units
    bool operator==(const TimeSpan&) const = default;
};

// An object or array of the same Document, by id.
struct Ref {
    int32_t id = 0;
    bool operator==(const Ref&) const = default;
};

template <typename T>
inline constexpr bool kIsCharType =
    std::is_same_v<T, char> || std::is_same_v<T, wchar_t> || std::is_same_v<T, char8_t> ||
    std::is_same_v<T, char16_t> || std::is_same_v<T, char32_t>;

class Value {
  public:
    // Order matters to nobody outside; Primitive() maps it to the file's codes.
    using Storage = std::variant<Null, bool, uint8_t, int8_t, Char, int16_t, uint16_t, int32_t,
                                 uint32_t, int64_t, uint64_t, float, double, Decimal, DateTime,
                                 TimeSpan, std::string, Ref>;

    Value() = default;
    Value(Null) {}
    Value(bool v) : v_(v) {}
    // Any integer lands on the fixed-width type of its size and sign: 5 is an Int32, 5u a UInt32.
    template <typename T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !kIsCharType<T>) Value(T v)
        : v_(Exact(v)) {}
    Value(float v) : v_(v) {}
    Value(double v) : v_(v) {}
    Value(Char v) : v_(v) {}
    Value(Decimal v) : v_(std::move(v)) {}
    Value(DateTime v) : v_(v) {}
    Value(TimeSpan v) : v_(v) {}
    Value(std::string v) : v_(std::move(v)) {}
    Value(std::string_view v) : v_(std::string(v)) {}
    Value(const char* v) : v_(std::string(v)) {}
    Value(Ref v) : v_(v) {}

    const Storage& storage() const { return v_; }
    template <typename T>
    const T* Get() const {
        return std::get_if<T>(&v_);
    }
    template <typename T>
    bool Is() const {
        return std::holds_alternative<T>(v_);
    }
    bool IsNull() const { return Is<Null>(); }
    const std::string* AsString() const { return Get<std::string>(); }
    std::optional<Ref> AsRef() const;
    // The primitive this holds; empty for null, strings and references.
    std::optional<PrimitiveType> Primitive() const;
    // "Int32", "String", "null" or "reference", for error messages.
    std::string_view KindName() const;

    bool operator==(const Value&) const = default;

  private:
    template <typename T>
    static auto Exact(T v) {
        if constexpr (sizeof(T) == 1) {
            return static_cast<std::conditional_t<std::is_signed_v<T>, int8_t, uint8_t>>(v);
        } else if constexpr (sizeof(T) == 2) {
            return static_cast<std::conditional_t<std::is_signed_v<T>, int16_t, uint16_t>>(v);
        } else if constexpr (sizeof(T) == 4) {
            return static_cast<std::conditional_t<std::is_signed_v<T>, int32_t, uint32_t>>(v);
        } else {
            static_assert(sizeof(T) == 8);
            return static_cast<std::conditional_t<std::is_signed_v<T>, int64_t, uint64_t>>(v);
        }
    }
    Storage v_;
};

// The primitive code of a C++ scalar type, for the types Value holds.
template <typename T>
constexpr std::optional<PrimitiveType> PrimitiveTypeOf() {
    if constexpr (std::is_same_v<T, bool>) return PrimitiveType::Boolean;
    if constexpr (std::is_same_v<T, uint8_t>) return PrimitiveType::Byte;
    if constexpr (std::is_same_v<T, int8_t>) return PrimitiveType::SByte;
    if constexpr (std::is_same_v<T, Char>) return PrimitiveType::Char;
    if constexpr (std::is_same_v<T, int16_t>) return PrimitiveType::Int16;
    if constexpr (std::is_same_v<T, uint16_t>) return PrimitiveType::UInt16;
    if constexpr (std::is_same_v<T, int32_t>) return PrimitiveType::Int32;
    if constexpr (std::is_same_v<T, uint32_t>) return PrimitiveType::UInt32;
    if constexpr (std::is_same_v<T, int64_t>) return PrimitiveType::Int64;
    if constexpr (std::is_same_v<T, uint64_t>) return PrimitiveType::UInt64;
    if constexpr (std::is_same_v<T, float>) return PrimitiveType::Single;
    if constexpr (std::is_same_v<T, double>) return PrimitiveType::Double;
    if constexpr (std::is_same_v<T, Decimal>) return PrimitiveType::Decimal;
    if constexpr (std::is_same_v<T, DateTime>) return PrimitiveType::DateTime;
    if constexpr (std::is_same_v<T, TimeSpan>) return PrimitiveType::TimeSpan;
    return std::nullopt;
}

// How a member or array element is declared. Only the fields its kind uses are set.
struct MemberType {
    BinaryType kind = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Int32;  // Primitive, PrimitiveArray
    std::string className;                           // SystemClass, Class
    std::string library;                             // Class

    static MemberType Primitive(PrimitiveType type);
    static MemberType String();
    static MemberType Object();
    static MemberType SystemClass(std::string className);
    static MemberType Class(std::string className, std::string library);
    static MemberType PrimitiveArray(PrimitiveType element);
    static MemberType StringArray();
    static MemberType ObjectArray();

    // The declared type a member gets from the value it holds: primitives and strings as
    // themselves, anything else as Object.
    static MemberType ForValue(const Value& value);
    // The type of an array whose elements are declared as `element` (lower bound 0).
    static MemberType ArrayOf(const MemberType& element);

    // The assembly-qualified name used inside generic type names, e.g.
    // "System.Int32, mscorlib, Version=4.0.0.0, ...".
    std::string QualifiedName() const;
    // "Int32", "String", "Railwright.Train" ...: for error messages.
    std::string Describe() const;

    bool operator==(const MemberType&) const = default;
};

}  // namespace nrbf
