#pragma once
// A save file as a graph: class instances and arrays by id, the root, and the declared type of
// every member. Ids are the file's own after a read; the writer numbers everything afresh.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/nrbf/value.h"

namespace nrbf {

struct Member {
    std::string name;
    MemberType type;
    Value value;
    bool operator==(const Member&) const = default;
};

// A value with the type a member holding it is declared as; what the builders return, ready
// for Object::Add.
struct Typed {
    MemberType type;
    Value value;
};

struct Object {
    std::string className;
    std::string library;  // empty for system classes
    std::vector<Member> members;
    // Structs and enums: written inside whatever refers to them, as .NET writes value types.
    bool valueType = false;

    Object() = default;
    explicit Object(std::string className, std::string library = {});

    // Declared from the value: primitives and strings as themselves, anything else as Object.
    Object& Add(std::string name, Value value);
    Object& Add(std::string name, MemberType type, Value value);
    Object& Add(std::string name, Typed typed);
    // First member of that name, or null.
    const Member* Find(std::string_view name) const;
    Member* Find(std::string_view name);

    bool operator==(const Object&) const = default;
};

struct Array {
    MemberType element;
    int32_t lowerBound = 0;
    std::vector<Value> items;
    bool operator==(const Array&) const = default;
};

using Node = std::variant<Object, Array>;

// The type a member referring to this node is declared as: the class itself, or the array type.
MemberType DeclaredTypeOf(const Object& object);
MemberType DeclaredTypeOf(const Array& array);
MemberType DeclaredTypeOf(const Node& node);

class Document {
  public:
    // A Ref to the root object or array, or a string.
    Value root;

    // Stores the node under a fresh id and returns a reference to it, typed for a member.
    Typed Add(Object object);
    Typed Add(Array array);
    void SetRoot(const Typed& typed) { root = typed.value; }

    // Stores a node under a given id. False when the id is taken or 0.
    bool Insert(int32_t id, Node node);

    const Node* Find(int32_t id) const;
    Node* Find(int32_t id);
    const Object* FindObject(int32_t id) const;
    Object* FindObject(int32_t id);
    const Array* FindArray(int32_t id) const;

    const std::map<int32_t, Node>& nodes() const { return nodes_; }
    std::map<int32_t, Node>& nodes() { return nodes_; }

  private:
    int32_t FreeId() const;
    std::map<int32_t, Node> nodes_;
};

}  // namespace nrbf
