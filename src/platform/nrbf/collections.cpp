/*
 * Builds .NET collection layouts as nodes of a Document and takes them apart again. Builders add
 * the inner nodes first, because a member can only hold the reference that Document::Add returns,
 * and hand back a typed reference to the outermost node. Readers go the other way: they follow a
 * reference, check the class name or the shape, and return copies of the values. References among
 * those copies still need the same document to be resolved.
 */
#include "platform/nrbf/collections.h"

#include <unordered_set>

namespace nrbf {

namespace {

const std::string kListPrefix = "System.Collections.Generic.List`1[[";
// Ends after the comma that follows the key type, so a dictionary with any value type matches
// while one with another key type does not.
const std::string kStringDictionaryPrefix =
    "System.Collections.Generic.Dictionary`2[[System.String, ";

// The qualified name contains a comma, so it needs brackets of its own to count as one generic
// argument.
std::string StringArg() {
    std::string arg(1, '[');
    arg += MemberType::String().QualifiedName();
    arg += ']';
    return arg;
}

// Smallest prime at or above n: the bucket count recorded as HashSize. .NET only needs it to
// be at least the entry count; it rebuilds the table on load.
int32_t HashSizeFor(size_t n) {
    auto isPrime = [](size_t v) {
        if (v < 2) return false;
        for (size_t d = 2; d * d <= v; ++d) {
            if (v % d == 0) return false;
        }
        return true;
    };
    // Starting at 3 gives one or two entries a size of 3. With 8 entries the search passes 8, 9
    // and 10 and stops at 11.
    size_t v = n < 3 ? 3 : n;
    while (!isPrime(v))
        ++v;
    return static_cast<int32_t>(v);
}

// The result points into doc, so it is valid only while that node stays there. `what` serves the
// error message alone; the class name is left for the caller to check.
Result<const Object*> Deref(const Document& doc, const Value& value, const char* what) {
    auto ref = value.AsRef();
    if (!ref)
        return Error{std::string("expected a ") + what + ", found " +
                     std::string(value.KindName())};
    const Object* obj = doc.FindObject(ref->id);
    if (!obj) return Error{std::string("expected a ") + what + ", found an array"};
    return obj;
}

}  // namespace

std::string ListClassName(const MemberType& element) {
    return kListPrefix + element.QualifiedName() + "]]";
}

std::string StringDictionaryClassName(const MemberType& value) {
    return "System.Collections.Generic.Dictionary`2[" + StringArg() + ",[" + value.QualifiedName() +
           "]]";
}

std::string KeyValuePairClassName(const MemberType& value) {
    return "System.Collections.Generic.KeyValuePair`2[" + StringArg() + ",[" +
           value.QualifiedName() + "]]";
}

std::string DefaultStringComparerClassName() {
    return "System.Collections.Generic.GenericEqualityComparer`1[" + StringArg() + "]";
}

Typed MakeArray(Document& doc, const MemberType& element, std::vector<Value> items) {
    // The lower bound of 0 makes DeclaredTypeOf give the plain array type instead of the "[*]"
    // form.
    return doc.Add(Array{element, 0, std::move(items)});
}

Typed MakeList(Document& doc, const MemberType& element, std::vector<Value> items) {
    // Taken before items is moved into the array below. The array gets no spare slots, so _size
    // equals its length.
    const auto size = static_cast<int32_t>(items.size());
    Typed array = MakeArray(doc, element, std::move(items));
    Object list(ListClassName(element));
    list.Add("_items", std::move(array));
    list.Add("_size", size);
    list.Add("_version", size);
    return doc.Add(std::move(list));
}

Typed MakeStringDictionary(Document& doc, const MemberType& value, StringDictionary entries,
                           std::optional<Typed> comparer) {
    // The default comparer node is added only when the caller gave none, so a custom comparer
    // leaves no unused node in the document.
    if (!comparer) comparer = doc.Add(Object(DefaultStringComparerClassName()));
    const auto count = static_cast<int32_t>(entries.size());
    const std::string pairName = KeyValuePairClassName(value);
    std::vector<Value> pairs;
    pairs.reserve(entries.size());
    for (auto& [key, v] : entries) {
        Object pair(pairName);
        pair.valueType = true;
        pair.Add("key", MemberType::String(), std::move(key));
        pair.Add("value", value, std::move(v));
        // Only the reference is kept, since the array's element type already declares what each
        // pair is.
        pairs.push_back(doc.Add(std::move(pair)).value);
    }
    Object dict(StringDictionaryClassName(value));
    dict.Add("Version", count);
    dict.Add("Comparer", std::move(*comparer));
    // HashSizeFor never returns less than 3, so the empty dictionary needs its own case to record
    // 0.
    dict.Add("HashSize", count == 0 ? 0 : HashSizeFor(entries.size()));
    // .NET leaves the pairs out of an empty dictionary.
    if (count > 0) {
        // The pairs are built without a library, so SystemClass is also the type DeclaredTypeOf
        // gives each of them.
        dict.Add("KeyValuePairs",
                 MakeArray(doc, MemberType::SystemClass(pairName), std::move(pairs)));
    }
    return doc.Add(std::move(dict));
}

Typed MakeEnum(Document& doc, std::string enumName, std::string library, Value underlying) {
    Object e(std::move(enumName), std::move(library));
    e.valueType = true;
    // The member's type is derived from the value itself, so an enum based on Byte needs a Byte
    // value here, not an Int32.
    e.Add("value__", std::move(underlying));
    return doc.Add(std::move(e));
}

Result<std::vector<Value>> AsArray(const Document& doc, const Value& value) {
    auto ref = value.AsRef();
    // FindArray also gives null when the id belongs to an object, so a list passed here is an
    // error and is not unwrapped. The array's lower bound is not reported: index 0 of the result
    // is the first stored item.
    const Array* arr = ref ? doc.FindArray(ref->id) : nullptr;
    if (!arr) return Error{"expected an array, found " + std::string(value.KindName())};
    return arr->items;
}

Result<std::vector<Value>> AsList(const Document& doc, const Value& value) {
    auto obj = Deref(doc, value, "List");
    if (!obj) return Error{obj.error()};
    const Object& list = **obj;
    if (!list.className.starts_with(kListPrefix)) {
        return Error{"expected a List, found " + list.className};
    }
    const Member* items = list.Find("_items");
    const Member* size = list.Find("_size");
    if (!items || !size || !size->value.Get<int32_t>()) {
        return Error{"List without _items and an Int32 _size"};
    }
    const int32_t n = *size->value.Get<int32_t>();
    // Returns before _items is resolved, so an empty list is accepted even when its _items is
    // null.
    if (n == 0) return std::vector<Value>();
    auto ref = items->value.AsRef();
    const Array* arr = ref ? doc.FindArray(ref->id) : nullptr;
    if (!arr) return Error{"List _items is not an array"};
    // This must hold before begin() + n is formed below. With 4 slots and a _size of 3, the last
    // slot is spare capacity and is dropped; a _size of 5 is an error.
    if (n < 0 || static_cast<size_t>(n) > arr->items.size()) {
        return Error{"List _size " + std::to_string(n) + " does not fit its " +
                     std::to_string(arr->items.size()) + " slots"};
    }
    return std::vector<Value>(arr->items.begin(), arr->items.begin() + n);
}

Result<StringDictionary> AsStringDictionary(const Document& doc, const Value& value) {
    auto obj = Deref(doc, value, "Dictionary");
    if (!obj) return Error{obj.error()};
    const Object& dict = **obj;
    if (!dict.className.starts_with(kStringDictionaryPrefix)) {
        return Error{"expected a Dictionary with String keys, found " + dict.className};
    }
    StringDictionary out;
    const Member* pairs = dict.Find("KeyValuePairs");
    // A dictionary without pairs counts as empty, which is the form MakeStringDictionary writes
    // for no entries.
    if (!pairs || pairs->value.IsNull()) return out;
    auto ref = pairs->value.AsRef();
    const Array* arr = ref ? doc.FindArray(ref->id) : nullptr;
    if (!arr) return Error{"Dictionary KeyValuePairs is not an array"};
    std::unordered_set<std::string> seen;
    out.reserve(arr->items.size());
    for (size_t i = 0; i < arr->items.size(); ++i) {
        // The pair's class name is not checked; having a String "key" and a "value" is enough.
        auto pair = Deref(doc, arr->items[i], "KeyValuePair");
        if (!pair) return Error{"Dictionary entry " + std::to_string(i) + ": " + pair.error()};
        const Member* key = (*pair)->Find("key");
        const Member* val = (*pair)->Find("value");
        if (!key || !val || !key->value.AsString()) {
            return Error{"Dictionary entry " + std::to_string(i) + " has no String key and value"};
        }
        const std::string& k = *key->value.AsString();
        // The set only detects repeats, while the vector keeps the file's order. A repeat fails
        // the whole read, so neither entry silently wins.
        if (!seen.insert(k).second) return Error{"Dictionary key '" + k + "' appears twice"};
        out.emplace_back(k, val->value);
    }
    return out;
}

Result<int64_t> AsEnum(const Document& doc, const Value& value) {
    auto obj = Deref(doc, value, "enum");
    if (!obj) return Error{obj.error()};
    const Object& e = **obj;
    // An enum can have any class name, so it is recognized by its single member. The valueType
    // flag is not consulted.
    if (e.members.size() != 1 || e.members[0].name != "value__") {
        return Error{e.className + " is not an enum (no single value__ member)"};
    }
    return std::visit(
        [&](const auto& v) -> Result<int64_t> {
            using T = std::decay_t<decltype(v)>;
            // C++ counts bool as an integral type, so it has to be excluded by name to reach the
            // error branch.
            if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
                if constexpr (std::is_same_v<T, uint64_t>) {
                    // Of the integer types only UInt64 can exceed the result: INT64_MAX passes and
                    // the next value up is refused. Signed types keep their sign, so an SByte of
                    // -1 becomes -1.
                    if (v > static_cast<uint64_t>(INT64_MAX)) {
                        return Error{e.className + " value does not fit 64 signed bits"};
                    }
                }
                return static_cast<int64_t>(v);
            } else {
                return Error{e.className + " value__ is " +
                             std::string(e.members[0].value.KindName())};
            }
        },
        e.members[0].value.storage());
}

}  // namespace nrbf
