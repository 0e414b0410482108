/*
 * Serialises a Document into one byte stream that opens with a header and closes with an end
 * record. A first walk from the root counts references and rejects dangling ones. A queue then
 * emits nodes one by one: a node met inside another is written as a reference and queued, except
 * that value-type objects are nested in place. Objects, arrays, strings and libraries draw ids
 * from one counter, and strings, libraries and class metadata already written are reused by id.
 * The first failure becomes the result and the partial output is dropped.
 */
#include "platform/nrbf/writer.h"

#include <bit>
#include <deque>
#include <limits>
#include <new>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/nrbf/codec.h"
#include "platform/nrbf/reader.h"

namespace nrbf {

namespace {

using namespace codec;

// DateTime.MaxValue; anything above it makes .NET refuse the whole file.
constexpr uint64_t kMaxDateTimeTicks = 3155378975999999999ull;

void PutU8(std::vector<uint8_t>& out, uint8_t v) {
    out.push_back(v);
}

// Writes the low byte first whatever the host's byte order: the int32_t 0x01020304 becomes 04 03
// 02 01. Signed values go through their unsigned counterpart, so -1 comes out as all FF bytes.
template <typename T>
void PutFixed(std::vector<uint8_t>& out, T v) {
    auto u = static_cast<std::make_unsigned_t<T>>(v);
    for (size_t i = 0; i < sizeof(T); ++i)
        out.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

void PutI32(std::vector<uint8_t>& out, int32_t v) {
    PutFixed(out, v);
}

// Accepts an optional minus, digits, and at most one point with digits on both sides. point holds
// the number of digits before the point and doubles as the "seen" flag, which works because a
// point needs a digit first. "-12.50" ends with digits 4 and point 2 and passes; "12." ends with 2
// and 2 and fails, as do ".5", "-" and the empty string.
bool IsDecimalText(const std::string& s) {
    size_t i = s.empty() || s[0] != '-' ? 0 : 1;
    size_t digits = 0, point = 0;
    for (; i < s.size(); ++i) {
        if (s[i] >= '0' && s[i] <= '9') {
            ++digits;
        } else if (s[i] == '.' && point == 0 && digits > 0) {
            point = digits;
        } else {
            return false;
        }
    }
    return digits > 0 && (point == 0 || digits > point);
}

// Covers the kinds that are arrays by themselves. Arrays declared through a class name are
// recognised by its suffix in WriteArray.
bool IsArrayKind(BinaryType kind) {
    return kind == BinaryType::PrimitiveArray || kind == BinaryType::StringArray ||
           kind == BinaryType::ObjectArray;
}

// Holds the state of one write. It refers to the Document without copying it and gives its buffer
// away at the end of Run, so one Writer serves one call.
class Writer {
  public:
    explicit Writer(const Document& doc) : doc_(doc) {}

    Result<std::vector<uint8_t>> Run() {
        if (!WriteAll()) return Error{error_};
        return std::move(out_);
    }

  private:
    // Keeps the first message and returns false, so callers can write "return Fail(...)" and later
    // failures cannot hide the cause.
    bool Fail(const std::string& message) {
        if (error_.empty()) error_ = "save file: " + message;
        return false;
    }

    // Ids start at 1 and stop before the largest int32_t, so next_++ cannot overflow and an id can
    // always be negated, as WriteRef may do.
    bool NewId(int32_t& id) {
        if (next_ == std::numeric_limits<int32_t>::max()) return Fail("too many objects");
        id = next_++;
        return true;
    }

    // Writes the byte length in groups of seven bits, lowest first, with the top bit set while
    // more follow, then the bytes. Length 300 gives AC 02: the low seven bits are 2C, plus 80 for
    // "more", and 300 >> 7 is 2. The do-while makes an empty string still write its single 0
    // length byte.
    bool Str(std::vector<uint8_t>& out, std::string_view s) {
        if (s.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
            return Fail("string too long");
        }
        auto len = static_cast<uint32_t>(s.size());
        do {
            uint8_t b = len & 0x7F;
            len >>= 7;
            if (len) b |= 0x80;
            out.push_back(b);
        } while (len);
        out.insert(out.end(), s.begin(), s.end());
        return true;
    }

    bool WriteAll() {
        PutU8(out_, kHeader);
        // A string root is the only record between header and end, so the fixed id 1 is enough and
        // the counter is not used.
        if (const std::string* s = doc_.root.AsString()) {
            PutI32(out_, 1);
            WriteHeaderTail();
            PutU8(out_, kObjectString);
            PutI32(out_, 1);
            if (!Str(out_, *s)) return false;
            PutU8(out_, kMessageEnd);
            return true;
        }
        auto root = doc_.root.AsRef();
        if (!root) return Fail("the root must be an object, an array or a string");
        // Has to run before any node is written: WriteRef reads the counts to choose the sign of
        // an id, and the loop below dereferences Find without a test because dangling references
        // were refused here.
        if (!CountReferences(root->id)) return false;

        int32_t rootId = 0;
        if (!NewId(rootId)) return false;
        // The root gets its id before it is written, so a reference back to it from inside the
        // graph finds that id.
        fileIds_[root->id] = rootId;
        queue_.push_back(root->id);
        PutI32(out_, rootId);
        WriteHeaderTail();
        // Nodes are written first in, first out, and writing one may queue more. Each is queued
        // when it first gets an id, so none is written twice. A reference may therefore come
        // earlier in the file than its target.
        while (!queue_.empty()) {
            int32_t docId = queue_.front();
            queue_.pop_front();
            const Node& node = *doc_.Find(docId);
            const int32_t fileId = fileIds_.at(docId);
            bool ok = std::holds_alternative<Object>(node)
                          ? WriteObject(std::get<Object>(node), fileId, 0)
                          : WriteArray(std::get<Array>(node), fileId, 0);
            if (!ok) return false;
        }
        PutU8(out_, kMessageEnd);
        return true;
    }

    // Completes the header after the caller has written the record code and the root id.
    void WriteHeaderTail() {
        PutI32(out_, -1);  // no remoting headers
        PutI32(out_, 1);   // version 1.0
        PutI32(out_, 0);
    }

    // How often each reachable node is referred to: a value type referred to more than once is
    // written once and referenced after, so it needs an id a reference may name.
    bool CountReferences(int32_t root) {
        // An explicit stack instead of recursion keeps a long chain of objects from using up the
        // call stack.
        std::vector<int32_t> stack{root};
        std::unordered_set<int32_t> seen{root};
        // The root starts at 1 for the header's mention of it, so one reference from inside the
        // graph makes it 2.
        refCounts_[root] = 1;
        auto visit = [&](const Value& v) {
            auto ref = v.AsRef();
            if (!ref) return true;
            if (!doc_.Find(ref->id)) {
                return Fail("reference to object " + std::to_string(ref->id) +
                            ", which the document does not hold");
            }
            // Every reference counts, also one to a node already seen, but a node is pushed only
            // the first time. That ends cycles and keeps a node's own references from being
            // counted twice.
            ++refCounts_[ref->id];
            if (seen.insert(ref->id).second) stack.push_back(ref->id);
            return true;
        };
        if (!doc_.Find(root)) return Fail("the root object is missing");
        while (!stack.empty()) {
            const Node& node = *doc_.Find(stack.back());
            stack.pop_back();
            if (const auto* obj = std::get_if<Object>(&node)) {
                for (const Member& m : obj->members) {
                    if (!visit(m.value)) return false;
                }
            } else {
                for (const Value& v : std::get<Array>(node).items) {
                    if (!visit(v)) return false;
                }
            }
        }
        return true;
    }

    // Returns the id of a library, writing its record straight to out_ on first use. It must
    // therefore be called before the record that needs it is begun, never in the middle of that
    // record's header.
    bool LibraryId(const std::string& name, int32_t& id) {
        if (auto it = libraries_.find(name); it != libraries_.end()) {
            id = it->second;
            return true;
        }
        if (!NewId(id)) return false;
        PutU8(out_, kLibrary);
        PutI32(out_, id);
        if (!Str(out_, name)) return false;
        libraries_.emplace(name, id);
        return true;
    }

    // Writes the libraries a type names, so they precede the record using them.
    bool Libraries(const MemberType& type) {
        if (type.kind != BinaryType::Class) return true;
        if (type.library.empty()) return Fail("class type " + type.className + " has no library");
        int32_t unused = 0;
        return LibraryId(type.library, unused);
    }

    // The code and extra information of a type; its libraries must be written already.
    bool TypeInfo(std::vector<uint8_t>& out, const MemberType& type) {
        switch (type.kind) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                PutU8(out, static_cast<uint8_t>(type.primitive));
                return true;
            case BinaryType::SystemClass:
                return Str(out, type.className);
            case BinaryType::Class:
                if (!Str(out, type.className)) return false;
                PutI32(out, libraries_.at(type.library));
                return true;
            default:
                return true;
        }
    }

    // `where` names the member or item for the error; it is only called on a mismatch.
    template <typename Where>
    bool Check(const MemberType& type, const Value& v, Where&& where) {
        auto mismatch = [&] {
            return Fail(where() + " is declared " + type.Describe() + " but holds " +
                        std::string(v.KindName()));
        };
        switch (type.kind) {
            case BinaryType::Primitive:
                if (v.Primitive() != type.primitive) return mismatch();
                return true;
            case BinaryType::String:
                if (!v.IsNull() && !v.AsString()) return mismatch();
                return true;
            case BinaryType::PrimitiveArray:
            case BinaryType::StringArray:
            case BinaryType::ObjectArray:
                if (v.IsNull()) return true;
                // Only asks that the reference leads to an array; the element type of that array
                // is not compared.
                if (auto ref = v.AsRef(); ref && doc_.FindArray(ref->id)) return true;
                return mismatch();
            default:
                return true;  // Object, or a class that may be an interface
        }
    }

    bool WriteObject(const Object& obj, int32_t fileId, int depth) {
        // All members are checked and their libraries written before the first byte of this
        // record, because library records have to stand in front of it.
        for (const Member& m : obj.members) {
            auto where = [&] { return "member '" + m.name + "' of " + obj.className; };
            if (!Check(m.type, m.value, where) || !Libraries(m.type)) {
                return false;
            }
        }
        int32_t libraryId = 0;
        if (!obj.library.empty() && !LibraryId(obj.library, libraryId)) return false;

        const uint8_t tag =
            obj.library.empty() ? kSystemClassWithMembersAndTypes : kClassWithMembersAndTypes;
        // Builds the class description apart from out_ so that it can serve as a lookup key:
        // record code, class name, member count, names, kinds, type details and library id.
        // Objects share a description only when all of these match, so the same class with a
        // member declared differently gets its own.
        std::vector<uint8_t> meta{tag};
        if (!Str(meta, obj.className)) return false;
        PutI32(meta, static_cast<int32_t>(obj.members.size()));
        for (const Member& m : obj.members) {
            if (!Str(meta, m.name)) return false;
        }
        for (const Member& m : obj.members)
            PutU8(meta, static_cast<uint8_t>(m.type.kind));
        for (const Member& m : obj.members) {
            if (!TypeInfo(meta, m.type)) return false;
        }
        if (!obj.library.empty()) PutI32(meta, libraryId);

        // An object whose description is already in the file names the record that carried it and
        // goes straight on to its values. The id is that of the earlier object, not of a separate
        // class record.
        if (auto it = metas_.find(meta); it != metas_.end()) {
            PutU8(out_, kClassWithId);
            PutI32(out_, fileId);
            PutI32(out_, it->second);
        } else {
            PutU8(out_, tag);
            PutI32(out_, fileId);
            // Skips the record code at the front of meta, since it was just written and the
            // object's id has to come between it and the rest.
            out_.insert(out_.end(), meta.begin() + 1, meta.end());
            // Registered before the members are written, so a nested value type with the same
            // description can already refer to it. meta is moved from here and must not be used
            // afterwards.
            metas_.emplace(std::move(meta), fileId);
        }
        for (const Member& m : obj.members) {
            // Decided by the declared type, not the value: an Int32 in an Int32 member is four
            // bare bytes, while in an Object member it becomes a record with its own type code.
            bool ok = m.type.kind == BinaryType::Primitive ? WritePrimitive(m.value)
                                                           : WriteRecord(m.value, depth);
            if (!ok) return false;
        }
        return true;
    }

    // Chooses the shortest record that fits. Zero-based arrays of primitives, strings or objects
    // have compact records; the rest need the general one, which spells out shape, rank, element
    // type and, if not zero, the lower bound.
    bool WriteArray(const Array& arr, int32_t fileId, int depth) {
        const MemberType& element = arr.element;
        for (size_t i = 0; i < arr.items.size(); ++i) {
            if (!Check(element, arr.items[i], [i] { return "array item " + std::to_string(i); })) {
                return false;
            }
        }
        // Makes the cast to int32_t below lossless, and with it the null run lengths in
        // WriteItems.
        if (arr.items.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
            return Fail("array too long");
        }
        const auto length = static_cast<int32_t>(arr.items.size());
        const bool zeroBased = arr.lowerBound == 0;
        if (zeroBased && element.kind == BinaryType::Primitive) {
            PutU8(out_, kArraySinglePrimitive);
            PutI32(out_, fileId);
            PutI32(out_, length);
            PutU8(out_, static_cast<uint8_t>(element.primitive));
            return WritePrimitiveItems(arr.items);
        }
        if (zeroBased &&
            (element.kind == BinaryType::String || element.kind == BinaryType::Object)) {
            PutU8(out_,
                  element.kind == BinaryType::String ? kArraySingleString : kArraySingleObject);
            PutI32(out_, fileId);
            PutI32(out_, length);
            return WriteItems(arr.items, depth);
        }
        // Has to come before the array's record code, since a new library writes a record of its
        // own.
        if (!Libraries(element)) return false;
        // Arrays of arrays; generic names end in "]]", array names in "[]" or "[*]".
        const bool jagged = IsArrayKind(element.kind) || element.className.ends_with("[]") ||
                            element.className.ends_with("[*]");
        // Field order is fixed: id, shape, rank, length, lower bound, element kind, type details.
        // An element class named "System.Int32[]" makes the array jagged, and the offset shapes
        // tell a reader that a lower bound follows.
        PutU8(out_, kBinaryArray);
        PutI32(out_, fileId);
        PutU8(out_, jagged ? (zeroBased ? kJagged : kJaggedOffset)
                           : (zeroBased ? kSingle : kSingleOffset));
        PutI32(out_, 1);  // rank
        PutI32(out_, length);
        if (!zeroBased) PutI32(out_, arr.lowerBound);
        PutU8(out_, static_cast<uint8_t>(element.kind));
        if (!TypeInfo(out_, element)) return false;
        return element.kind == BinaryType::Primitive ? WritePrimitiveItems(arr.items)
                                                     : WriteItems(arr.items, depth);
    }

    // Array items as records; runs of nulls shrink to one record, as .NET writes them.
    bool WriteItems(const std::vector<Value>& items, int depth) {
        for (size_t i = 0; i < items.size();) {
            if (!items[i].IsNull()) {
                if (!WriteRecord(items[i], depth)) return false;
                ++i;
                continue;
            }
            size_t run = 1;
            while (i + run < items.size() && items[i + run].IsNull())
                ++run;
            // One null takes 1 byte, 2 to 255 take 2 bytes, and longer runs take 5. The one-byte
            // count cannot hold 256, so a run of 300 uses the int32 form.
            if (run == 1) {
                PutU8(out_, kObjectNull);
            } else if (run < 256) {
                PutU8(out_, kNullMultiple256);
                PutU8(out_, static_cast<uint8_t>(run));
            } else {
                PutU8(out_, kNullMultiple);
                PutI32(out_, static_cast<int32_t>(run));
            }
            i += run;
        }
        return true;
    }

    // Writes items back to back without tags. Everything except surrogates goes through
    // WritePrimitive, which refuses them one at a time; pairs can be joined only here, where the
    // next item is in sight.
    bool WritePrimitiveItems(const std::vector<Value>& items) {
        for (size_t i = 0; i < items.size(); ++i) {
            const Char* c = items[i].Get<Char>();
            if (!c || !IsSurrogate(c->unit)) {
                if (!WritePrimitive(items[i])) return false;
                continue;
            }
            // A char array is written as UTF-8 text, so a surrogate pair becomes one character.
            const Char* low = i + 1 < items.size() ? items[i + 1].Get<Char>() : nullptr;
            if (!IsHighSurrogate(c->unit) || !low || !IsLowSurrogate(low->unit)) {
                return Fail("char array item " + std::to_string(i) + " is a lone surrogate");
            }
            // Each half supplies ten bits on top of 0x10000. D83D DE00 gives 0x10000 + (0x3D <<
            // 10) + 0x200 = 0x1F600, written as four UTF-8 bytes. The array length written earlier
            // still counts both units.
            char32_t cp = 0x10000 + ((char32_t{c->unit} - 0xD800) << 10) + (low->unit - 0xDC00);
            std::string utf8;
            AppendUtf8(utf8, cp);
            out_.insert(out_.end(), utf8.begin(), utf8.end());
            // Steps over the low half, which has just been written together with the high one.
            ++i;
        }
        return true;
    }

    // A value in a place that takes a record: anything but an untyped primitive.
    bool WriteRecord(const Value& v, int depth) {
        if (v.IsNull()) {
            PutU8(out_, kObjectNull);
            return true;
        }
        if (const std::string* s = v.AsString()) {
            // Equal strings share one record: the first is written with an id and later ones refer
            // to it. Sharing goes by content, so two separate members with the same text point to
            // the same record.
            if (auto it = strings_.find(*s); it != strings_.end()) {
                PutU8(out_, kMemberReference);
                PutI32(out_, it->second);
                return true;
            }
            int32_t id = 0;
            if (!NewId(id)) return false;
            PutU8(out_, kObjectString);
            PutI32(out_, id);
            if (!Str(out_, *s)) return false;
            strings_.emplace(*s, id);
            return true;
        }
        if (auto p = v.Primitive()) {
            PutU8(out_, kMemberPrimitiveTyped);
            PutU8(out_, static_cast<uint8_t>(*p));
            return WritePrimitive(v);
        }
        // Null, strings and primitives are handled above, so the value must hold a Ref and Get
        // cannot return null.
        return WriteRef(v.Get<Ref>()->id, depth);
    }

    bool WriteRef(int32_t docId, int depth) {
        // A node with an id is already written, being written or waiting in the queue, so a
        // reference is enough in all three cases.
        if (auto it = fileIds_.find(docId); it != fileIds_.end()) {
            PutU8(out_, kMemberReference);
            PutI32(out_, it->second);
            return true;
        }
        const Node* node = doc_.Find(docId);
        if (!node) return Fail("reference to missing object " + std::to_string(docId));
        int32_t id = 0;
        if (!NewId(id)) return false;
        const auto* obj = std::get_if<Object>(node);
        // Deeper than a reader accepts, a value type goes by reference like any object.
        if (obj && obj->valueType && depth + 1 <= ReadOptions{}.maxDepth) {
            // Ids of value types nobody else refers to are negative, as .NET writes them.
            if (refCounts_[docId] <= 1) id = -id;
            // Set before WriteObject, so a cycle that leads back to this value type meets its id
            // and ends in a reference instead of endless nesting.
            fileIds_[docId] = id;
            return WriteObject(*obj, id, depth + 1);
        }
        fileIds_[docId] = id;
        queue_.push_back(docId);
        PutU8(out_, kMemberReference);
        PutI32(out_, id);
        return true;
    }

    // The untyped bytes of a primitive value.
    bool WritePrimitive(const Value& v) {
        switch (*v.Primitive()) {
            case PrimitiveType::Boolean:
                PutU8(out_, *v.Get<bool>() ? 1 : 0);
                return true;
            case PrimitiveType::Byte:
                PutU8(out_, *v.Get<uint8_t>());
                return true;
            case PrimitiveType::SByte:
                PutFixed(out_, *v.Get<int8_t>());
                return true;
            case PrimitiveType::Int16:
                PutFixed(out_, *v.Get<int16_t>());
                return true;
            case PrimitiveType::UInt16:
                PutFixed(out_, *v.Get<uint16_t>());
                return true;
            case PrimitiveType::Int32:
                PutFixed(out_, *v.Get<int32_t>());
                return true;
            case PrimitiveType::UInt32:
                PutFixed(out_, *v.Get<uint32_t>());
                return true;
            case PrimitiveType::Int64:
                PutFixed(out_, *v.Get<int64_t>());
                return true;
            case PrimitiveType::UInt64:
                PutFixed(out_, *v.Get<uint64_t>());
                return true;
            case PrimitiveType::Single:
                // Copies the bit pattern, so NaN payloads and negative zero are kept.
                PutFixed(out_, std::bit_cast<uint32_t>(*v.Get<float>()));
                return true;
            case PrimitiveType::Double:
                PutFixed(out_, std::bit_cast<uint64_t>(*v.Get<double>()));
                return true;
            case PrimitiveType::TimeSpan:
                PutFixed(out_, v.Get<TimeSpan>()->ticks);
                return true;
            case PrimitiveType::DateTime: {
                const DateTime& t = *v.Get<DateTime>();
                // The tick limit lies below 2^62, so a value that passes leaves the top two bits
                // free for the kind that Raw() puts there.
                if (t.ticks > kMaxDateTimeTicks || t.kind > 3) {
                    return Fail("DateTime out of range (ticks " + std::to_string(t.ticks) +
                                ", kind " + std::to_string(t.kind) + ")");
                }
                PutFixed(out_, t.Raw());
                return true;
            }
            case PrimitiveType::Char: {
                char16_t unit = v.Get<Char>()->unit;
                // UTF-8 has no form for half a pair, and a single Char has no neighbour to join
                // with.
                if (IsSurrogate(unit)) return Fail("a lone surrogate cannot be written as a char");
                std::string utf8;
                AppendUtf8(utf8, unit);
                out_.insert(out_.end(), utf8.begin(), utf8.end());
                return true;
            }
            case PrimitiveType::Decimal: {
                const std::string& text = v.Get<Decimal>()->text;
                if (!IsDecimalText(text)) return Fail("'" + text + "' is not a decimal");
                return Str(out_, text);
            }
        }
        return Fail("unknown primitive");
    }

    const Document& doc_;
    std::vector<uint8_t> out_;
    std::string error_;
    // Next id to hand out, shared by everything that gets one, so ids of different sorts of record
    // never clash.
    int32_t next_ = 1;
    std::unordered_map<int32_t, int32_t> fileIds_;  // document id -> id in the file
    // Filled completely by CountReferences and only read afterwards.
    std::unordered_map<int32_t, int> refCounts_;
    std::deque<int32_t> queue_;
    std::unordered_map<std::string, int32_t> libraries_;
    std::unordered_map<std::string, int32_t> strings_;

    // std::hash has no version for byte vectors, so the bytes are hashed as a string_view. The map
    // still compares whole vectors, so a hash collision cannot mix up two classes.
    struct BytesHash {
        size_t operator()(const std::vector<uint8_t>& v) const {
            return std::hash<std::string_view>()(
                std::string_view(reinterpret_cast<const char*>(v.data()), v.size()));
        }
    };
    // A class's metadata bytes (record type first) -> id of the record that carried them.
    std::unordered_map<std::vector<uint8_t>, int32_t, BytesHash> metas_;
};

}  // namespace

// Running out of memory while the buffer or the maps grow becomes an ordinary error here; the
// Writer and its partial output are destroyed on the way out.
Result<std::vector<uint8_t>> Write(const Document& doc) {
    try {
        return Writer(doc).Run();
    } catch (const std::bad_alloc&) {
        return Error{"save file: out of memory"};
    }
}

}  // namespace nrbf
