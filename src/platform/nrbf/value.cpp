/*
 * Classifies stored values and builds, names and describes the declared types of members and array
 * elements. A Value's primitive code follows from the C++ type its variant currently holds, and
 * the kind names and the type derived from a value both build on that code. The MemberType
 * factories start from a default object and set just the fields their kind uses, which matters
 * because equality compares all fields. One set of names is qualified with a library, the other is
 * short and meant for messages.
 */
#include "platform/nrbf/value.h"

namespace nrbf {

// Accepts exactly the codes that have a PrimitiveType enumerator, so a raw byte that passes can be
// cast to the enum.
bool IsPrimitiveCode(uint8_t code) {
    return code >= 1 && code <= 16 && code != 4;
}

std::string_view PrimitiveName(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean:
            return "Boolean";
        case PrimitiveType::Byte:
            return "Byte";
        case PrimitiveType::Char:
            return "Char";
        case PrimitiveType::Decimal:
            return "Decimal";
        case PrimitiveType::Double:
            return "Double";
        case PrimitiveType::Int16:
            return "Int16";
        case PrimitiveType::Int32:
            return "Int32";
        case PrimitiveType::Int64:
            return "Int64";
        case PrimitiveType::SByte:
            return "SByte";
        case PrimitiveType::Single:
            return "Single";
        case PrimitiveType::TimeSpan:
            return "TimeSpan";
        case PrimitiveType::DateTime:
            return "DateTime";
        case PrimitiveType::UInt16:
            return "UInt16";
        case PrimitiveType::UInt32:
            return "UInt32";
        case PrimitiveType::UInt64:
            return "UInt64";
    }
    // Reached only by a value cast from a code without an enumerator; the switch has no default,
    // so compilers can warn about a missing case.
    return "?";
}

std::optional<Ref> Value::AsRef() const {
    if (const Ref* r = Get<Ref>()) return *r;
    return std::nullopt;
}

// The lambda is instantiated for each alternative of the variant, and decay_t strips the const
// reference to get the bare type. Null, std::string and Ref match no entry of PrimitiveTypeOf and
// give nullopt.
std::optional<PrimitiveType> Value::Primitive() const {
    return std::visit(
        [](const auto& v) -> std::optional<PrimitiveType> {
            return PrimitiveTypeOf<std::decay_t<decltype(v)>>();
        },
        v_);
}

// The tests run from primitive to null to string, so what is left at the end can only be a Ref.
std::string_view Value::KindName() const {
    if (auto p = Primitive()) return PrimitiveName(*p);
    if (IsNull()) return "null";
    if (AsString()) return "String";
    return "reference";
}

MemberType MemberType::Primitive(PrimitiveType type) {
    MemberType t;
    t.kind = BinaryType::Primitive;
    t.primitive = type;
    return t;
}

MemberType MemberType::String() {
    MemberType t;
    t.kind = BinaryType::String;
    return t;
}

// A default MemberType already has kind Object, so nothing needs setting.
MemberType MemberType::Object() {
    return MemberType();
}

MemberType MemberType::SystemClass(std::string className) {
    MemberType t;
    t.kind = BinaryType::SystemClass;
    t.className = std::move(className);
    return t;
}

MemberType MemberType::Class(std::string className, std::string library) {
    MemberType t;
    t.kind = BinaryType::Class;
    t.className = std::move(className);
    t.library = std::move(library);
    return t;
}

MemberType MemberType::PrimitiveArray(PrimitiveType element) {
    MemberType t;
    t.kind = BinaryType::PrimitiveArray;
    t.primitive = element;
    return t;
}

MemberType MemberType::StringArray() {
    MemberType t;
    t.kind = BinaryType::StringArray;
    return t;
}

MemberType MemberType::ObjectArray() {
    MemberType t;
    t.kind = BinaryType::ObjectArray;
    return t;
}

// Null and Ref both end up as Object: a null says nothing about its type, and a Ref carries only
// an id, with no Document here to look it up in.
MemberType MemberType::ForValue(const Value& value) {
    if (auto p = value.Primitive()) return Primitive(*p);
    if (value.AsString()) return String();
    return Object();
}

// Only primitives, strings and objects have an array kind of their own; other arrays are named as
// classes. Int32 gives PrimitiveArray of Int32, and applying the function again gives the system
// class "System.Int32[][]". A Class element keeps its library, so the array type is looked up
// where the element lives.
MemberType MemberType::ArrayOf(const MemberType& element) {
    switch (element.kind) {
        case BinaryType::Primitive:
            return PrimitiveArray(element.primitive);
        case BinaryType::String:
            return StringArray();
        case BinaryType::Object:
            return ObjectArray();
        case BinaryType::SystemClass:
            return SystemClass(element.className + "[]");
        case BinaryType::Class:
            return Class(element.className + "[]", element.library);
        case BinaryType::PrimitiveArray:
            return SystemClass("System." + std::string(PrimitiveName(element.primitive)) + "[][]");
        case BinaryType::StringArray:
            return SystemClass("System.String[][]");
        case BinaryType::ObjectArray:
            return SystemClass("System.Object[][]");
    }
    return Object();
}

// System kinds get kSystemLibrary appended, while Class uses its own library. A PrimitiveArray of
// Byte becomes "System.Byte[], " followed by the full system library name.
std::string MemberType::QualifiedName() const {
    const std::string system = ", " + std::string(kSystemLibrary);
    switch (kind) {
        case BinaryType::Primitive:
            return "System." + std::string(PrimitiveName(primitive)) + system;
        case BinaryType::String:
            return "System.String" + system;
        case BinaryType::Object:
            return "System.Object" + system;
        case BinaryType::SystemClass:
            return className + system;
        case BinaryType::Class:
            return className + ", " + library;
        case BinaryType::PrimitiveArray:
            return "System." + std::string(PrimitiveName(primitive)) + "[]" + system;
        case BinaryType::StringArray:
            return "System.String[]" + system;
        case BinaryType::ObjectArray:
            return "System.Object[]" + system;
    }
    return {};
}

// Leaves out the library and, for built-in kinds, the "System." prefix; class names stay as
// stored.
std::string MemberType::Describe() const {
    switch (kind) {
        case BinaryType::Primitive:
            return std::string(PrimitiveName(primitive));
        case BinaryType::String:
            return "String";
        case BinaryType::Object:
            return "Object";
        case BinaryType::SystemClass:
        case BinaryType::Class:
            return className;
        case BinaryType::PrimitiveArray:
            return std::string(PrimitiveName(primitive)) + "[]";
        case BinaryType::StringArray:
            return "String[]";
        case BinaryType::ObjectArray:
            return "Object[]";
    }
    return "?";
}

}  // namespace nrbf
