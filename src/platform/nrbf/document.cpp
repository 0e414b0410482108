/*
 * Keeps the graph as nodes in a map ordered by id and derives the type that a member referring to
 * a node declares. Document::Add picks an id and returns it together with that type, while Insert
 * stores under an id the caller chose. Members name other nodes only by id, and nothing here
 * checks that such an id exists. Pointers from Document's lookups survive the adding of other
 * nodes, because std::map does not move its elements.
 */
#include "platform/nrbf/document.h"

#include <limits>

namespace nrbf {

Object::Object(std::string className_, std::string library_)
    : className(std::move(className_)), library(std::move(library_)) {}

Object& Object::Add(std::string name, Value value) {
    // Derived in a statement of its own, so that value is read before the next line moves it away.
    MemberType type = MemberType::ForValue(value);
    return Add(std::move(name), std::move(type), std::move(value));
}

Object& Object::Add(std::string name, MemberType type, Value value) {
    members.push_back(Member{std::move(name), std::move(type), std::move(value)});
    return *this;
}

Object& Object::Add(std::string name, Typed typed) {
    return Add(std::move(name), std::move(typed.type), std::move(typed.value));
}

// The pointer goes into the members vector, so a later Add to the same object can invalidate it.
const Member* Object::Find(std::string_view name) const {
    for (const Member& m : members) {
        if (m.name == name) return &m;
    }
    return nullptr;
}

Member* Object::Find(std::string_view name) {
    return const_cast<Member*>(static_cast<const Object*>(this)->Find(name));
}

MemberType DeclaredTypeOf(const Object& obj) {
    return obj.library.empty() ? MemberType::SystemClass(obj.className)
                               : MemberType::Class(obj.className, obj.library);
}

MemberType DeclaredTypeOf(const Array& arr) {
    if (arr.lowerBound == 0) return MemberType::ArrayOf(arr.element);
    // .NET names an array that does not start at 0 "T[*]".
    MemberType t = MemberType::ArrayOf(arr.element);
    if (t.kind == BinaryType::SystemClass || t.kind == BinaryType::Class) {
        // Swaps the trailing "[]" for "[*]", so "Foo[]" becomes "Foo[*]".
        t.className.replace(t.className.size() - 2, 2, "[*]");
        return t;
    }
    std::string name = t.QualifiedName();
    // Whatever follows the first "[]" in the qualified name is cut off before "[*]" is appended.
    return MemberType::SystemClass(name.substr(0, name.find("[]")) + "[*]");
}

MemberType DeclaredTypeOf(const Node& node) {
    return std::visit([](const auto& n) { return DeclaredTypeOf(n); }, node);
}

int32_t Document::FreeId() const {
    if (nodes_.empty()) return 1;
    int32_t last = nodes_.rbegin()->first;
    // Gaps are not filled while there is room above: ids 1, 2 and 7 give 8.
    if (last >= 0 && last < std::numeric_limits<int32_t>::max()) return last + 1;
    // The top id is taken (or all ids are negative): find the lowest free positive one.
    int32_t want = 1;
    // Walks up while the ids have no gap. With 1, 2 and the largest int32 it stops at 3; with
    // negative ids alone it gives 1 at once.
    for (auto it = nodes_.lower_bound(1); it != nodes_.end() && it->first == want; ++it)
        ++want;
    return want;
}

Typed Document::Add(Object object) {
    int32_t id = FreeId();
    // The type must be read before the object is moved into the map.
    MemberType type = DeclaredTypeOf(object);
    nodes_.emplace(id, std::move(object));
    return Typed{std::move(type), Ref{id}};
}

Typed Document::Add(Array array) {
    int32_t id = FreeId();
    MemberType type = DeclaredTypeOf(array);
    nodes_.emplace(id, std::move(array));
    return Typed{std::move(type), Ref{id}};
}

bool Document::Insert(int32_t id, Node node) {
    if (id == 0) return false;
    // emplace leaves an existing node untouched, so the first node under an id wins. Negative ids
    // are accepted, which is why FreeId allows for them.
    return nodes_.emplace(id, std::move(node)).second;
}

const Node* Document::Find(int32_t id) const {
    auto it = nodes_.find(id);
    return it == nodes_.end() ? nullptr : &it->second;
}

Node* Document::Find(int32_t id) {
    auto it = nodes_.find(id);
    return it == nodes_.end() ? nullptr : &it->second;
}

const Object* Document::FindObject(int32_t id) const {
    const Node* n = Find(id);
    // Null means either that the id is unknown or that it belongs to an array.
    return n ? std::get_if<Object>(n) : nullptr;
}

Object* Document::FindObject(int32_t id) {
    Node* n = Find(id);
    return n ? std::get_if<Object>(n) : nullptr;
}

const Array* Document::FindArray(int32_t id) const {
    const Node* n = Find(id);
    return n ? std::get_if<Array>(n) : nullptr;
}

}  // namespace nrbf
