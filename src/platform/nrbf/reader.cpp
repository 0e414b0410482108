/*
 * Decodes a save stream in one forward pass over the bytes and then fixes up references. After the
 * header, top-level records are read until the end record; class and array readers call the value
 * reader, which calls them back for nested records, and finished objects and arrays go into the
 * Document under their ids. References stay as plain ids during the pass, because their targets
 * may come later, and a final step swaps in strings and checks the rest. The steps share a read
 * position, a memory tally and the first error message, and a false return stops the parse.
 */
#include "platform/nrbf/reader.h"

#include <algorithm>
#include <bit>
#include <memory>
#include <new>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/nrbf/codec.h"

namespace nrbf {

namespace {

using namespace codec;

// A class's layout as a full class record gives it; ClassWithId records reuse it by id.
struct ClassMeta {
    // Instances of a class share one ClassMeta, so it is constant once read, and names and types
    // are copied out of it into each object.
    std::string className;
    std::string library;  // empty for system classes
    std::vector<std::string> names;
    std::vector<MemberType> types;  // empty when the record carried no types
};

// Good for a single Run, which moves the Document out. Methods that return bool fill their output
// arguments on true; after false those may be half written and must not be used.
class Parser {
  public:
    // The depth limit is forced into 1 to 1000 whatever the caller asks, since nesting is followed
    // by recursion on the call stack. A maxMemory of 0 selects the default budget, which grows
    // with the input size.
    Parser(std::span<const uint8_t> in, const ReadOptions& options)
        : in_(in),
          maxDepth_(std::clamp(options.maxDepth, 1, 1000)),
          budget_(options.maxMemory ? options.maxMemory : DefaultMemoryBudget(in.size())) {}

    // The order matters: ReadHeader sets rootId_, and Resolve needs every string, object and array
    // already collected by ReadTopLevel.
    Result<Document> Run() {
        if (!ReadHeader() || !ReadTopLevel() || !Resolve()) return Error{error_};
        return std::move(doc_);
    }

  private:
    // ---- errors and limits

    bool Fail(const std::string& message) {
        // The first message wins, so callers further up can fail again without hiding the cause.
        // The position is where reading stood at that moment, which is past a tag or count that
        // was read and then refused.
        if (error_.empty()) error_ = "save file: at byte " + std::to_string(pos_) + ": " + message;
        return false;
    }
    // For errors found during Resolve, when pos_ stands at the end of the input and would tell the
    // user nothing.
    bool FailAfterRead(const std::string& message) {
        if (error_.empty()) error_ = "save file: " + message;
        return false;
    }

    // Accounts for memory the Document is about to take.
    bool Charge(size_t bytes) {
        // used_ never exceeds budget_, so the subtraction cannot wrap; testing used_ + bytes >
        // budget_ instead could overflow.
        if (bytes > budget_ - used_) return OverBudget();
        used_ += bytes;
        return true;
    }
    bool ChargeItems(size_t count, size_t itemSize) {
        // Dividing keeps count * itemSize from overflowing before it is tested. With 100 bytes
        // left and items of 16, 100 / 16 is 6, so 6 items pass and 7 fail. itemSize must not be 0.
        if (count > (budget_ - used_) / itemSize) return OverBudget();
        used_ += count * itemSize;
        return true;
    }
    bool OverBudget() {
        return Fail("the file would take more than " + std::to_string(budget_) +
                    " bytes of memory");
    }

    // Strings, objects and arrays draw on one id space, so a reference can never mean two things.
    // Library ids are kept apart in libraries_. Negative ids are accepted here, though a member
    // reference to one is refused.
    bool ClaimId(int32_t id, const char* what) {
        if (id == 0) return Fail(std::string(what) + " has id 0");
        if (!ids_.insert(id).second) {
            return Fail(std::string(what) + " id " + std::to_string(id) + " is used twice");
        }
        return true;
    }

    // ---- bytes

    size_t Left() const { return in_.size() - pos_; }

    // Compares with what is left rather than adding n to pos_, so a huge n cannot overflow.
    // Callers read in_ directly once this has returned true.
    bool Need(size_t n, const char* what) {
        if (n > Left()) return Fail(std::string("file ends inside ") + what);
        return true;
    }

    bool U8(uint8_t& v, const char* what) {
        if (!Need(1, what)) return false;
        v = in_[pos_++];
        return true;
    }

    // Builds the number from bytes, low byte first, so the result does not depend on the byte
    // order or alignment of the host. The bytes 2C 01 00 00 give 0x2C + (1 << 8) = 300. The work
    // is done in the unsigned type and converted at the end, so FF FF FF FF read as int32_t gives
    // -1.
    template <typename T>
    bool Fixed(T& v, const char* what) {
        if (!Need(sizeof(T), what)) return false;
        std::make_unsigned_t<T> u = 0;
        for (size_t i = 0; i < sizeof(T); ++i) {
            u |= static_cast<std::make_unsigned_t<T>>(in_[pos_ + i]) << (8 * i);
        }
        pos_ += sizeof(T);
        v = static_cast<T>(u);
        return true;
    }

    bool I32(int32_t& v, const char* what) { return Fixed(v, what); }

    // Refusing negatives here lets callers cast the count to size_t without it turning into an
    // enormous number.
    bool Count(int32_t& v, const char* what) {
        if (!I32(v, what)) return false;
        if (v < 0) return Fail(std::string(what) + " is negative (" + std::to_string(v) + ")");
        return true;
    }

    // Length-prefixed UTF-8: the length in 7-bit groups, low group first, at most 5 bytes.
    bool Str(std::string& s, const char* what) {
        // The bytes AC 02 decode as 0x2C | (2 << 7) = 300: the high bit of the first byte says
        // another group follows.
        uint32_t len = 0;
        for (int i = 0;; ++i) {
            uint8_t b = 0;
            if (!U8(b, what)) return false;
            // Four bytes have supplied 28 bits, so the fifth may add just three more, for a
            // largest length of 2^31 - 1. The mask also covers the continuation bit, which is what
            // ends the loop here at the latest.
            if (i == 4 && (b & 0xF8) != 0) return Fail(std::string(what) + ": length too large");
            len |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
            if (!(b & 0x80)) break;
        }
        if (len > Left()) {
            return Fail(std::string(what) + ": length " + std::to_string(len) +
                        " exceeds the bytes left");
        }
        // The length has to pass both the bytes left and the budget before the string is
        // allocated. The text is copied as it stands, without a check that it is valid UTF-8.
        if (!Charge(len)) return false;
        s.assign(reinterpret_cast<const char*>(in_.data() + pos_), len);
        pos_ += len;
        return true;
    }

    // The code is checked before the cast, so a PrimitiveType taken from the file is one that
    // IsPrimitiveCode accepts.
    bool PrimitiveCode(PrimitiveType& t, const char* what) {
        uint8_t code = 0;
        if (!U8(code, what)) return false;
        if (!IsPrimitiveCode(code)) {
            return Fail("unknown primitive type code " + std::to_string(code) + " in " + what);
        }
        t = static_cast<PrimitiveType>(code);
        return true;
    }

    // Takes one to four bytes, as DecodeUtf8 reports; a result of 0 means failure and leaves pos_
    // where it was.
    bool ReadChar(char32_t& cp) {
        size_t n = DecodeUtf8(in_.data() + pos_, Left(), cp);
        if (n == 0) return Fail("char is not valid UTF-8");
        pos_ += n;
        return true;
    }

    // Reads a bare value with no record tag in front. The caller must know the type already, from
    // a member type, an array element type or a typed primitive record.
    bool ReadPrimitive(PrimitiveType t, Value& out) {
        switch (t) {
            case PrimitiveType::Boolean: {
                uint8_t b = 0;
                if (!U8(b, "Boolean")) return false;
                // Any byte other than 0 counts as true.
                out = b != 0;
                return true;
            }
            case PrimitiveType::Byte:
                return ReadFixed<uint8_t>(out);
            case PrimitiveType::SByte:
                return ReadFixed<int8_t>(out);
            case PrimitiveType::Int16:
                return ReadFixed<int16_t>(out);
            case PrimitiveType::UInt16:
                return ReadFixed<uint16_t>(out);
            case PrimitiveType::Int32:
                return ReadFixed<int32_t>(out);
            case PrimitiveType::UInt32:
                return ReadFixed<uint32_t>(out);
            case PrimitiveType::Int64:
                return ReadFixed<int64_t>(out);
            case PrimitiveType::UInt64:
                return ReadFixed<uint64_t>(out);
            case PrimitiveType::Single: {
                uint32_t bits = 0;
                if (!Fixed(bits, "Single")) return false;
                // Copies the bit pattern rather than converting the number, so 0x3F800000 becomes
                // 1.0f and not 1065353216.0f.
                out = std::bit_cast<float>(bits);
                return true;
            }
            case PrimitiveType::Double: {
                uint64_t bits = 0;
                if (!Fixed(bits, "Double")) return false;
                out = std::bit_cast<double>(bits);
                return true;
            }
            case PrimitiveType::DateTime: {
                uint64_t raw = 0;
                if (!Fixed(raw, "DateTime")) return false;
                out = DateTime::FromRaw(raw);
                return true;
            }
            case PrimitiveType::TimeSpan: {
                int64_t ticks = 0;
                if (!Fixed(ticks, "TimeSpan")) return false;
                out = TimeSpan{ticks};
                return true;
            }
            case PrimitiveType::Char: {
                char32_t cp = 0;
                if (!ReadChar(cp)) return false;
                // A Char holds one UTF-16 unit, and a character above 0xFFFF needs two. Char
                // arrays can split such a character over two items, but a single value has nowhere
                // to put the second half.
                if (cp > 0xFFFF) return Fail("char outside the basic plane");
                out = Char{static_cast<char16_t>(cp)};
                return true;
            }
            case PrimitiveType::Decimal: {
                std::string text;
                // A Decimal travels as length-prefixed text and is kept as that text; its digits
                // are not checked here.
                if (!Str(text, "Decimal")) return false;
                out = Decimal{std::move(text)};
                return true;
            }
        }
        return Fail("unknown primitive type");
    }

    template <typename T>
    bool ReadFixed(Value& out) {
        T v{};
        if (!Fixed(v, "primitive value")) return false;
        out = v;
        return true;
    }

    // ---- records

    bool ReadHeader() {
        uint8_t tag = 0;
        if (!U8(tag, "header")) return false;
        if (tag != kHeader)
            return Fail("not a save stream (first record type " + std::to_string(tag) + ")");
        int32_t headerId = 0, major = 0, minor = 0;
        // headerId is read just to step over its four bytes. rootId_ is kept for Resolve, since
        // the root's own record has not been read yet.
        if (!I32(rootId_, "header") || !I32(headerId, "header") || !I32(major, "header") ||
            !I32(minor, "header")) {
            return false;
        }
        if (major != 1 || minor != 0) {
            return Fail("stream version " + std::to_string(major) + "." + std::to_string(minor) +
                        ", expected 1.0");
        }
        return true;
    }

    // Leaves through the end record or an error; running out of bytes without an end record is an
    // error too. Bytes after the end record are refused rather than ignored.
    bool ReadTopLevel() {
        for (;;) {
            uint8_t tag = 0;
            if (!U8(tag, "record list (no end record)")) return false;
            int32_t id = 0;
            switch (tag) {
                case kMessageEnd:
                    if (Left() != 0) {
                        return Fail(std::to_string(Left()) + " bytes after the end record");
                    }
                    return true;
                case kLibrary:
                    if (!ReadLibrary()) return false;
                    break;
                case kClassWithId:
                case kSystemClassWithMembers:
                case kClassWithMembers:
                case kSystemClassWithMembersAndTypes:
                case kClassWithMembersAndTypes:
                    // Top-level records start at depth 0 and are not nested, so their objects are
                    // not marked as value types. The id that comes back is not needed, because
                    // ReadClass has already put the object into doc_.
                    if (!ReadClass(tag, 0, false, id)) return false;
                    break;
                case kObjectString: {
                    std::string s;
                    // The local copy is dropped: ReadString has filed the text in strings_, where
                    // references find it.
                    if (!ReadString(s)) return false;
                    break;
                }
                case kBinaryArray:
                case kArraySinglePrimitive:
                case kArraySingleObject:
                case kArraySingleString:
                    if (!ReadArray(tag, 0, id)) return false;
                    break;
                case kMethodCall:
                case kMethodReturn:
                    return Fail("remote call records are not supported");
                default:
                    return Fail("record type " + std::to_string(tag) +
                                " cannot stand at the top level");
            }
        }
    }

    // Library records may stand at the top level or just ahead of a value, and both places end up
    // here. A library must be defined before a class names it, because LibraryName looks it up at
    // once.
    bool ReadLibrary() {
        int32_t id = 0;
        std::string name;
        if (!I32(id, "library record") || !Str(name, "library name")) return false;
        if (!libraries_.emplace(id, std::move(name)).second) {
            return Fail("library id " + std::to_string(id) + " is defined twice");
        }
        return true;
    }

    bool LibraryName(int32_t id, std::string& name) {
        auto it = libraries_.find(id);
        if (it == libraries_.end()) return Fail("unknown library id " + std::to_string(id));
        name = it->second;
        // Charged on each use, as each class or member type gets its own copy of the name.
        return Charge(name.size());
    }

    bool ReadString(std::string& s) {
        int32_t id = 0;
        if (!I32(id, "string record") || !Str(s, "string")) return false;
        if (!ClaimId(id, "string")) return false;
        // This second charge is for the copy kept in strings_; Str has already charged for the one
        // handed to the caller.
        if (!Charge(s.size())) return false;
        strings_.emplace(id, s);
        return true;
    }

    // The type information a member or an array element type carries after its code.
    bool ReadTypeInfo(uint8_t code, MemberType& type, const char* what) {
        // PrimitiveArray is the highest code, so this test makes the cast below yield a named
        // BinaryType.
        if (code > static_cast<uint8_t>(BinaryType::PrimitiveArray)) {
            return Fail("unknown member type code " + std::to_string(code) + " in " + what);
        }
        switch (static_cast<BinaryType>(code)) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray: {
                PrimitiveType p{};
                if (!PrimitiveCode(p, what)) return false;
                // The two cases share the same extra byte, and code 0 is the one for a plain
                // primitive.
                type = code == 0 ? MemberType::Primitive(p) : MemberType::PrimitiveArray(p);
                return true;
            }
            case BinaryType::SystemClass: {
                std::string name;
                if (!Str(name, "class name")) return false;
                type = MemberType::SystemClass(std::move(name));
                return true;
            }
            case BinaryType::Class: {
                std::string name, library;
                int32_t libraryId = 0;
                if (!Str(name, "class name") || !I32(libraryId, "library id") ||
                    !LibraryName(libraryId, library)) {
                    return false;
                }
                type = MemberType::Class(std::move(name), std::move(library));
                return true;
            }
            case BinaryType::String:
                type = MemberType::String();
                return true;
            case BinaryType::Object:
                type = MemberType::Object();
                return true;
            case BinaryType::StringArray:
                type = MemberType::StringArray();
                return true;
            case BinaryType::ObjectArray:
                type = MemberType::ObjectArray();
                return true;
        }
        return false;
    }

    // Follows the order of the record: id, class name, member count, names, type codes, type
    // details, library id. The id is handed back unclaimed, and ReadClass claims it.
    bool ReadClassMeta(uint8_t tag, int32_t& id, std::shared_ptr<const ClassMeta>& out) {
        auto meta = std::make_shared<ClassMeta>();
        int32_t count = 0;
        if (!I32(id, "class record") || !Str(meta->className, "class name") ||
            !Count(count, "member count")) {
            return false;
        }
        // Every member name takes at least its length byte.
        if (static_cast<size_t>(count) > Left()) {
            return Fail("member count " + std::to_string(count) + " exceeds the bytes left");
        }
        // Charged before the resize, because a name costs as little as one byte in the file but a
        // whole std::string and MemberType in memory.
        if (!ChargeItems(static_cast<size_t>(count), sizeof(std::string) + sizeof(MemberType))) {
            return false;
        }
        meta->names.resize(static_cast<size_t>(count));
        for (std::string& name : meta->names) {
            if (!Str(name, "member name")) return false;
        }
        if (tag == kSystemClassWithMembersAndTypes || tag == kClassWithMembersAndTypes) {
            const size_t n = static_cast<size_t>(count);
            if (!Need(n, "member types")) return false;
            // All the codes come first, then the extra information of those that have some.
            std::vector<uint8_t> codes(in_.data() + pos_, in_.data() + pos_ + n);
            // Steps over the whole block of codes, so the ReadTypeInfo calls below start at the
            // first detail. For the codes Primitive, String, Primitive the details are just two
            // primitive type bytes, one after the other.
            pos_ += n;
            meta->types.resize(codes.size());
            for (size_t i = 0; i < codes.size(); ++i) {
                if (!ReadTypeInfo(codes[i], meta->types[i], "member type")) return false;
            }
        }
        // The library id comes after all the member types, so it can't be read any earlier. System
        // class records have none, and library stays empty.
        if (tag == kClassWithMembers || tag == kClassWithMembersAndTypes) {
            int32_t libraryId = 0;
            if (!I32(libraryId, "library id") || !LibraryName(libraryId, meta->library)) {
                return false;
            }
        }
        out = std::move(meta);
        return true;
    }

    // Reads a class record whose type code has been read. `nested` says it stands inside
    // another record, which is how .NET writes value types.
    bool ReadClass(uint8_t tag, int depth, bool nested, int32_t& id) {
        // The limit itself is allowed: with maxDepth_ at 2, depths 0, 1 and 2 pass and 3 fails.
        if (depth > maxDepth_)
            return Fail("records nested deeper than " + std::to_string(maxDepth_));
        std::shared_ptr<const ClassMeta> meta;
        if (tag == kClassWithId) {
            int32_t metadataId = 0;
            if (!I32(id, "class record") || !I32(metadataId, "class record")) return false;
            // metadataId is the id of an earlier object whose record spelled out the layout, so
            // that record must come first in the stream.
            auto it = metas_.find(metadataId);
            if (it == metas_.end()) {
                return Fail("class record refers to undefined class " + std::to_string(metadataId));
            }
            // Sharing ownership keeps the layout at hand while nested records below add entries to
            // metas_.
            meta = it->second;
            if (!ClaimId(id, "object")) return false;
        } else {
            if (!ReadClassMeta(tag, id, meta) || !ClaimId(id, "object")) return false;
            // Registered before the members are read, so that an object nested in this one can
            // already reuse the layout through a ClassWithId record. ClaimId has just proved the
            // id new, so the insertion cannot collide.
            metas_.emplace(id, meta);
        }

        Object obj(meta->className, meta->library);
        obj.valueType = nested;
        const size_t count = meta->names.size();
        // Every member value takes at least one byte.
        if (count > Left()) return Fail("class members exceed the bytes left");
        // A ClassWithId record is a few bytes long but may repeat a layout with very many members,
        // so each instance is charged in full before space is reserved.
        if (!Charge(sizeof(Node) + meta->className.size() + meta->library.size()) ||
            !ChargeItems(count, sizeof(Member))) {
            return false;
        }
        obj.members.reserve(count);
        for (size_t i = 0; i < count; ++i) {
            // A record without member types leaves .NET to look them up in the assembly, which
            // we cannot: its values must then be records of their own, as Object members are.
            MemberType type = meta->types.empty() ? MemberType::Object() : meta->types[i];
            Value value;
            // A primitive member is stored bare, while any other starts with a record tag. Passing
            // no nullRun makes a run of nulls an error, since a member holds exactly one value.
            bool ok = type.kind == BinaryType::Primitive ? ReadPrimitive(type.primitive, value)
                                                         : ReadValueRecord(depth, value, nullptr);
            if (!ok ||
                !Charge(meta->names[i].size() + type.className.size() + type.library.size())) {
                return false;
            }
            // The name is copied because the layout is shared; type is already a private copy and
            // can be moved.
            obj.members.push_back(Member{meta->names[i], std::move(type), std::move(value)});
        }
        // Inserted after its members, so nested objects enter the Document before the one that
        // holds them. Cycles still work, because members refer to objects by id.
        doc_.Insert(id, std::move(obj));
        return true;
    }

    // A record standing for a member value or an array element. Runs of nulls are only allowed
    // in arrays, which pass `nullRun` to learn their length.
    bool ReadValueRecord(int depth, Value& out, int32_t* nullRun) {
        // Goes round again just for library records, which may come ahead of a value but are not
        // one themselves.
        for (;;) {
            uint8_t tag = 0;
            if (!U8(tag, "member value")) return false;
            int32_t id = 0;
            switch (tag) {
                case kLibrary:
                    if (!ReadLibrary()) return false;
                    continue;
                case kObjectString: {
                    std::string s;
                    if (!ReadString(s)) return false;
                    out = std::move(s);
                    return true;
                }
                case kMemberReference:
                    if (!I32(id, "reference")) return false;
                    if (id <= 0) return Fail("reference to id " + std::to_string(id));
                    // The target may not have been read yet, so its existence is checked later in
                    // ResolveValue.
                    out = Ref{id};
                    return true;
                case kObjectNull:
                    out = Null{};
                    return true;
                case kNullMultiple256:
                case kNullMultiple: {
                    if (!nullRun) return Fail("run of nulls outside an array");
                    int32_t count = 0;
                    if (tag == kNullMultiple256) {
                        uint8_t small = 0;
                        if (!U8(small, "null run")) return false;
                        count = small;
                    } else if (!I32(count, "null run")) {
                        return false;
                    }
                    // A run of 0 must not get through: ReadElements takes 0 to mean an ordinary
                    // value and would add one null for it.
                    if (count <= 0) return Fail("null run of " + std::to_string(count));
                    *nullRun = count;
                    out = Null{};
                    return true;
                }
                case kMemberPrimitiveTyped: {
                    PrimitiveType t{};
                    // Here the value names its own type in a byte, which is how a primitive can
                    // sit in a member or element declared as Object.
                    return PrimitiveCode(t, "typed primitive") && ReadPrimitive(t, out);
                }
                case kClassWithId:
                case kSystemClassWithMembers:
                case kClassWithMembers:
                case kSystemClassWithMembersAndTypes:
                case kClassWithMembersAndTypes:
                    if (!ReadClass(tag, depth + 1, true, id)) return false;
                    // The nested object lives in doc_ like any other, and its holder keeps just
                    // its id. The Document thus stays flat however deep the records nest.
                    out = Ref{id};
                    return true;
                case kBinaryArray:
                case kArraySinglePrimitive:
                case kArraySingleObject:
                case kArraySingleString:
                    if (!ReadArray(tag, depth + 1, id)) return false;
                    out = Ref{id};
                    return true;
                default:
                    return Fail("record type " + std::to_string(tag) + " cannot hold a value");
            }
        }
    }

    // Reads the array's own header, which depends on the tag, then the elements in one common way.
    // A general array record gives shape, rank, length, perhaps a lower bound, then the element
    // type; the three short forms give the length and at most a primitive type.
    bool ReadArray(uint8_t tag, int depth, int32_t& id) {
        if (depth > maxDepth_)
            return Fail("records nested deeper than " + std::to_string(maxDepth_));
        int32_t length = 0;
        Array arr;
        if (!I32(id, "array record")) return false;
        if (tag == kBinaryArray) {
            uint8_t shape = 0, code = 0;
            int32_t rank = 0;
            if (!U8(shape, "array shape") || !I32(rank, "array rank")) return false;
            if (shape > kRectangularOffset)
                return Fail("unknown array shape " + std::to_string(shape));
            // With rank 1 there is exactly one length and one optional lower bound to read.
            // Rectangular shapes are refused even when they claim rank 1.
            if (shape == kRectangular || shape == kRectangularOffset || rank != 1) {
                return Fail("arrays of rank " + std::to_string(rank) + " are not supported");
            }
            if (!Count(length, "array length")) return false;
            if ((shape == kSingleOffset || shape == kJaggedOffset) &&
                !I32(arr.lowerBound, "array lower bound")) {
                return false;
            }
            if (!U8(code, "array element type") ||
                !ReadTypeInfo(code, arr.element, "array element type")) {
                return false;
            }
        } else {
            if (!Count(length, "array length")) return false;
            if (tag == kArraySinglePrimitive) {
                PrimitiveType t{};
                if (!PrimitiveCode(t, "array element type")) return false;
                arr.element = MemberType::Primitive(t);
            } else {
                arr.element =
                    tag == kArraySingleString ? MemberType::String() : MemberType::Object();
            }
        }
        // Claimed before the elements are read, so a nested record that repeats this id is the one
        // reported.
        if (!ClaimId(id, "array")) return false;
        if (!Charge(sizeof(Node) + arr.element.className.size() + arr.element.library.size()) ||
            !ReadElements(arr.element, static_cast<size_t>(length), depth, arr.items)) {
            return false;
        }
        doc_.Insert(id, std::move(arr));
        return true;
    }

    bool ReadElements(const MemberType& element, size_t length, int depth,
                      std::vector<Value>& items) {
        if (element.kind == BinaryType::Primitive) {
            const size_t width = FixedWidth(element.primitive);
            // Refuses a length the file cannot hold before memory is set aside. With 20 bytes left
            // and 8-byte elements, 20 / 8 is 2, so a length of 3 fails. A width of 0 is treated as
            // one byte, which also avoids dividing by zero.
            if (length > Left() / std::max<size_t>(width, 1)) {
                return Fail("array of " + std::to_string(length) + " " +
                            std::string(PrimitiveName(element.primitive)) +
                            " exceeds the bytes left");
            }
            if (!ChargeItems(length, sizeof(Value))) return false;
            items.reserve(length);
            if (element.primitive == PrimitiveType::Char) return ReadCharArray(length, items);
            for (size_t i = 0; i < length; ++i) {
                Value v;
                if (!ReadPrimitive(element.primitive, v)) return false;
                items.push_back(std::move(v));
            }
            return true;
        }
        // Elements are records of a byte or more, except runs of nulls: the memory budget is
        // what bounds those.
        if (!ChargeItems(length, sizeof(Value))) return false;
        // The declared length may be far larger than the file, so the reservation is held to the
        // bytes left. A length of 1000000 with 6 bytes left reserves 6 slots, and the vector grows
        // if runs of nulls do fill it.
        items.reserve(std::min(length, Left()));
        while (items.size() < length) {
            Value v;
            int32_t run = 0;
            if (!ReadValueRecord(depth, v, &run)) return false;
            if (run > 0) {
                // The loop condition keeps items.size() below length, so the subtraction cannot
                // wrap. In an array of 5 with 3 items read, a run of 2 fits and a run of 3 fails.
                if (static_cast<size_t>(run) > length - items.size()) {
                    return Fail("run of " + std::to_string(run) + " nulls overruns the array");
                }
                items.insert(items.end(), static_cast<size_t>(run), Value());
            } else {
                items.push_back(std::move(v));
            }
        }
        return true;
    }

    // A char array is UTF-8 text of `length` UTF-16 units: characters outside the basic plane
    // take two.
    bool ReadCharArray(size_t length, std::vector<Value>& items) {
        while (items.size() < length) {
            char32_t cp = 0;
            if (!ReadChar(cp)) return false;
            if (cp <= 0xFFFF) {
                items.push_back(Char{static_cast<char16_t>(cp)});
                continue;
            }
            // Both halves must fit, or the array would end up one item longer than declared.
            if (length - items.size() < 2) return Fail("char array ends inside a surrogate pair");
            // Splits the character into a surrogate pair. For U+1F600 the remainder is 0xF600: its
            // upper bits, 0x3D, give 0xD83D, and its low ten bits, 0x200, give 0xDE00.
            cp -= 0x10000;
            items.push_back(Char{static_cast<char16_t>(0xD800 + (cp >> 10))});
            items.push_back(Char{static_cast<char16_t>(0xDC00 + (cp & 0x3FF))});
        }
        return true;
    }

    // ---- references

    // Strings become values; every other reference must name an object or array.
    bool ResolveValue(Value& v) {
        const Ref* ref = v.Get<Ref>();
        if (!ref) return true;
        if (auto it = strings_.find(ref->id); it != strings_.end()) {
            // Each reference gets its own copy of the text, so each is charged: a thousand
            // references to one string of 1 MB cost 1000 MB, though the file holds it once.
            if (!Charge(it->second.size())) return false;
            // Overwrites the Ref that ref points to, so ref must not be used after this.
            v = it->second;
            return true;
        }
        // Objects and arrays keep their Ref, which preserves shared objects and cycles.
        if (!doc_.Find(ref->id)) {
            return FailAfterRead("reference to id " + std::to_string(ref->id) +
                                 ", which the file never defines");
        }
        return true;
    }

    // Changes values in place and adds no nodes, so walking doc_ while resolving is sound. Runs
    // once, after the whole stream has been read.
    bool Resolve() {
        for (auto& [id, node] : doc_.nodes()) {
            if (auto* obj = std::get_if<Object>(&node)) {
                for (Member& m : obj->members) {
                    if (!ResolveValue(m.value)) return false;
                }
            } else {
                for (Value& v : std::get<Array>(node).items) {
                    if (!ResolveValue(v)) return false;
                }
            }
        }
        // The root may be a plain string, which has no node in the Document and so is stored as a
        // value. Ids are unique across strings and nodes, so the order of the two lookups doesn't
        // change the result.
        if (auto it = strings_.find(rootId_); it != strings_.end()) {
            doc_.root = it->second;
        } else if (doc_.Find(rootId_)) {
            doc_.root = Ref{rootId_};
        } else {
            return FailAfterRead("root id " + std::to_string(rootId_) + " is not defined");
        }
        return true;
    }

    // A view of the caller's bytes, which must outlive the Parser. Text is copied out of it, so
    // the strings in the Document do not depend on it.
    std::span<const uint8_t> in_;
    // Moves forward only, and never past in_.size(), which keeps Left() from wrapping.
    size_t pos_ = 0;
    const int maxDepth_;
    const size_t budget_;
    // Never goes down, even when a temporary copy is freed, so it counts all that was charged and
    // not what is in use at the moment.
    size_t used_ = 0;
    std::string error_;

    int32_t rootId_ = 0;
    Document doc_;
    std::unordered_map<int32_t, std::string> libraries_;
    // Keyed by the id of the object whose record defined the layout, not by class name.
    std::unordered_map<int32_t, std::shared_ptr<const ClassMeta>> metas_;
    // Holds string records until Resolve copies them into the values that refer to them.
    std::unordered_map<int32_t, std::string> strings_;
    std::unordered_set<int32_t> ids_;
};

}  // namespace

// Allows 256 bytes of memory per input byte plus 16 MiB, so small files are not squeezed: an input
// of 1 MiB gets 272 MiB. Where the sum would overflow size_t it returns SIZE_MAX, which in effect
// means no limit.
size_t DefaultMemoryBudget(size_t inputSize) {
    constexpr size_t kFloor = size_t{16} << 20;
    if (inputSize > (SIZE_MAX - kFloor) / 256) return SIZE_MAX;
    return inputSize * 256 + kFloor;
}

// Malformed input comes back as an Error through the Parser's own checks. The handlers turn
// exceptions from the standard library, such as a failed allocation, into the same kind of result.
// bad_alloc is caught first because it derives from std::exception, whose handler would otherwise
// take it.
Result<Document> Read(std::span<const uint8_t> bytes, const ReadOptions& options) {
    try {
        return Parser(bytes, options).Run();
    } catch (const std::bad_alloc&) {
        return Error{"save file: out of memory"};
    } catch (const std::exception& e) {
        return Error{std::string("save file: ") + e.what()};
    }
}

}  // namespace nrbf
