#pragma once
// Reading game records out of a Document by member name.
//
//   auto root = nrbf::RootObject(doc);
//   if (!root) return root.error();
//   nrbf::FieldReader f(*root);
//   progress.money = f.Get<int32_t>("money");
//   progress.unlocked = f.List<int32_t>("unlocked").value_or(std::vector<int32_t>{});
//   if (!f.ok()) return f.error();

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/nrbf/collections.h"
#include "platform/nrbf/result.h"

namespace nrbf {

class ObjectView {
  public:
    ObjectView(const Document& doc, const Object& obj) : doc_(&doc), obj_(&obj) {}

    const Document& document() const { return *doc_; }
    const Object& object() const { return *obj_; }
    const std::string& className() const { return obj_->className; }

    const Member* Find(std::string_view name) const { return obj_->Find(name); }
    // The member's value; a missing member is an error.
    Result<Value> ValueOf(std::string_view name) const;
    // True when the member exists and is null.
    bool IsNull(std::string_view name) const;

    // T as for As<T>: an exact primitive type, std::string, std::optional<std::string>.
    template <typename T>
    Result<T> Get(std::string_view name) const {
        return Then<T>(name, [](const Value& v) { return As<T>(v); });
    }
    Result<bool> GetBool(std::string_view name) const { return Get<bool>(name); }
    Result<int32_t> GetInt32(std::string_view name) const { return Get<int32_t>(name); }
    Result<int64_t> GetInt64(std::string_view name) const { return Get<int64_t>(name); }
    Result<float> GetFloat(std::string_view name) const { return Get<float>(name); }
    Result<double> GetDouble(std::string_view name) const { return Get<double>(name); }
    Result<std::string> GetString(std::string_view name) const { return Get<std::string>(name); }

    Result<int64_t> GetEnum(std::string_view name) const;
    Result<ObjectView> GetObject(std::string_view name) const;
    Result<std::vector<Value>> GetList(std::string_view name) const;
    Result<std::vector<Value>> GetArray(std::string_view name) const;
    Result<StringDictionary> GetStringDictionary(std::string_view name) const;
    template <typename T>
    Result<std::vector<T>> GetListOf(std::string_view name) const {
        auto items = GetList(name);
        if (!items) return Error{items.error()};
        return Prefixed(name, ConvertAll<T>(items));
    }
    template <typename T>
    Result<std::vector<T>> GetArrayOf(std::string_view name) const {
        auto items = GetArray(name);
        if (!items) return Error{items.error()};
        return Prefixed(name, ConvertAll<T>(items));
    }

  private:
    // Reads the member and applies f; f's errors are prefixed with the class and member.
    template <typename T, typename F>
    Result<T> Then(std::string_view name, F&& f) const {
        Result<Value> v = ValueOf(name);
        if (!v) return Error{v.error()};
        return Prefixed(name, f(*v));
    }
    template <typename T>
    Result<T> Prefixed(std::string_view name, Result<T> r) const {
        if (r) return r;
        return Error{Prefix(name) + r.error()};
    }
    std::string Prefix(std::string_view name) const;

    const Document* doc_;
    const Object* obj_;
};

// The object a value refers to.
Result<ObjectView> AsObject(const Document& doc, const Value& value);
// The root, which must be an object.
Result<ObjectView> RootObject(const Document& doc);

// Fails when the object holds a member whose name is not among names, or a name twice. A record
// of an older version only lacks members; an unknown name is a changed byte, and reading past it
// would leave that member at its default without a word.
Status OnlyKnownMembers(const ObjectView& view, const std::vector<std::string_view>& names);

// Reads members of one object and keeps the first error, so a record maps in one line a field.
// After an error every call returns a default value; check ok() at the end.
class FieldReader {
  public:
    explicit FieldReader(ObjectView view) : view_(view) {}

    template <typename T>
    T Get(std::string_view name) {
        return Take(view_.Get<T>(name));
    }
    int64_t Enum(std::string_view name) { return Take(view_.GetEnum(name)); }
    // A null member gives nullopt; a missing one is an error.
    std::optional<std::string> NullableString(std::string_view name) {
        return Take(view_.Get<std::optional<std::string>>(name));
    }
    std::optional<ObjectView> Child(std::string_view name);
    template <typename T>
    std::optional<std::vector<T>> List(std::string_view name) {
        if (!ok() || view_.IsNull(name)) return std::nullopt;
        return TakeOptional(view_.GetListOf<T>(name));
    }
    template <typename T>
    std::optional<std::vector<T>> PlainArray(std::string_view name) {
        if (!ok() || view_.IsNull(name)) return std::nullopt;
        return TakeOptional(view_.GetArrayOf<T>(name));
    }
    std::optional<std::vector<Value>> ListValues(std::string_view name);
    std::optional<StringDictionary> Dictionary(std::string_view name);

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    const ObjectView& view() const { return view_; }
    // Records an error found by the caller (a value out of the game's range, say).
    void Fail(std::string message) {
        if (error_.empty()) error_ = std::move(message);
    }

  private:
    template <typename T>
    std::optional<T> TakeOptional(Result<T> r) {
        if (!r) {
            error_ = r.error();
            return std::nullopt;
        }
        return std::move(*r);
    }
    template <typename T>
    T Take(Result<T> r) {
        if (!ok()) return T{};
        if (!r) {
            error_ = r.error();
            return T{};
        }
        return std::move(*r);
    }

    ObjectView view_;
    std::string error_;
};

}  // namespace nrbf
