/*
 * Looks up members of a stored object by name, converts them and reports failures with the class
 * and member they came from. ObjectView returns a Result for each lookup, passing the Document
 * along because enums, objects and collections may have to be resolved through it. FieldReader
 * sits on top and remembers the first error, so a run of reads needs one check at the end.
 */
#include "platform/nrbf/view.h"

#include <algorithm>
#include <set>

namespace nrbf {

// For class "Train" and member "speed" this gives "Train.speed: ", which goes in front of a
// conversion error.
std::string ObjectView::Prefix(std::string_view name) const {
    return obj_->className + "." + std::string(name) + ": ";
}

// Returns a copy of the value. The error already names class and member, so Then passes it on
// without the prefix.
Result<Value> ObjectView::ValueOf(std::string_view name) const {
    if (const Member* m = Find(name)) return m->value;
    return Error{obj_->className + " has no member '" + std::string(name) + "'"};
}

// A missing member gives false, not true. FieldReader relies on this: the read goes ahead and
// ValueOf reports the missing member instead of passing it off as null.
bool ObjectView::IsNull(std::string_view name) const {
    const Member* m = Find(name);
    return m && m->value.IsNull();
}

Result<int64_t> ObjectView::GetEnum(std::string_view name) const {
    return Then<int64_t>(name, [&](const Value& v) { return AsEnum(*doc_, v); });
}

Result<ObjectView> ObjectView::GetObject(std::string_view name) const {
    return Then<ObjectView>(name, [&](const Value& v) { return AsObject(*doc_, v); });
}

Result<std::vector<Value>> ObjectView::GetList(std::string_view name) const {
    return Then<std::vector<Value>>(name, [&](const Value& v) { return AsList(*doc_, v); });
}

Result<std::vector<Value>> ObjectView::GetArray(std::string_view name) const {
    return Then<std::vector<Value>>(name, [&](const Value& v) { return AsArray(*doc_, v); });
}

Result<StringDictionary> ObjectView::GetStringDictionary(std::string_view name) const {
    return Then<StringDictionary>(name,
                                  [&](const Value& v) { return AsStringDictionary(*doc_, v); });
}

// Both null and plain values fail here, since AsRef gives nothing for them; a caller that allows
// null has to test for it first. The returned view points into doc and must not outlive it.
Result<ObjectView> AsObject(const Document& doc, const Value& value) {
    auto ref = value.AsRef();
    if (!ref) return Error{"expected an object, found " + std::string(value.KindName())};
    const Object* obj = doc.FindObject(ref->id);
    if (!obj) return Error{"expected an object, found an array"};
    return ObjectView(doc, *obj);
}

Result<ObjectView> RootObject(const Document& doc) {
    auto root = AsObject(doc, doc.root);
    if (!root) return Error{"save file root: " + root.error()};
    return root;
}

// Returns nullopt for a null member, a failed read and any call after an earlier error; ok() tells
// null from failure. Testing ok() first also keeps a later error from replacing the first one,
// because TakeOptional overwrites error_.
std::optional<ObjectView> FieldReader::Child(std::string_view name) {
    if (!ok() || view_.IsNull(name)) return std::nullopt;
    return TakeOptional(view_.GetObject(name));
}

std::optional<std::vector<Value>> FieldReader::ListValues(std::string_view name) {
    if (!ok() || view_.IsNull(name)) return std::nullopt;
    return TakeOptional(view_.GetList(name));
}

std::optional<StringDictionary> FieldReader::Dictionary(std::string_view name) {
    if (!ok() || view_.IsNull(name)) return std::nullopt;
    return TakeOptional(view_.GetStringDictionary(name));
}

Status OnlyKnownMembers(const ObjectView& view, const std::vector<std::string_view>& names) {
    // Holds views of the member names, not copies; they stay valid because the object is not
    // changed during the call.
    std::set<std::string_view> seen;
    for (const Member& m : view.object().members) {
        if (std::find(names.begin(), names.end(), m.name) == names.end())
            return Error{view.className() + " has no member named \"" + m.name + "\""};
        // insert reports false in .second when the name was already there, which makes this the
        // second occurrence.
        if (!seen.insert(m.name).second)
            return Error{view.className() + " holds \"" + m.name + "\" twice"};
    }
    return Status::Ok();
}

}  // namespace nrbf
