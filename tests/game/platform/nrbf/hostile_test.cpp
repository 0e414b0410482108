// Damaged and hostile files: each must fail with an error that says why, never crash, and
// never allocate what the file merely claims.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "engine/core/atomic_file.h"
#include "nrbf_test_util.h"
#include "platform/nrbf/collections.h"

namespace {

using nrbf::MemberType;
using nrbf::PrimitiveType;
using nrbf::Value;
using nrbf_test::Bytes;
using nrbf_test::kLib;

// Root 1: a system class "Box" with one member of the given type code (and its extra info),
// followed by `value` and the end record.
Bytes OneMember(uint8_t code, std::vector<uint8_t> extra, std::vector<uint8_t> value) {
    // The type code comes first, then its extra info, then the value. Code 0 takes one extra byte
    // naming the primitive, so OneMember(0, {3}, ...) is a Char member; code 2 takes none. An
    // empty `value` puts the end record where the value belongs, which the last case in the table
    // relies on.
    Bytes s;
    s.Header().U8(4).I32(1).Str("Box").I32(1).Str("m").U8(code);
    s.b.insert(s.b.end(), extra.begin(), extra.end());
    s.b.insert(s.b.end(), value.begin(), value.end());
    return s.End();
}

// Structs, each holding the next inline.
Bytes Nesting(int levels) {
    // Each pass writes a class record whose single member is filled by the record of the next
    // pass, and the closing null fills the innermost one. The root has id 1 and the inner ones
    // count down, so Nesting(3) uses ids 1, -1 and -2; all are distinct, so the depth is the only
    // possible fault.
    Bytes s;
    s.Header();
    for (int i = 0; i < levels; ++i) {
        s.U8(4).I32(i == 0 ? 1 : -i).Str("Box").I32(1).Str("m").U8(2);
    }
    s.U8(10);
    return s.End();
}

// `error` is a part of the expected message, not the whole of it, so the reader may add context
// around it. `build` runs only when the test reaches the case.
struct Hostile {
    const char* name;
    std::function<Bytes()> build;
    const char* error;
};

// Each stream is sound up to the one fault it is named for, since the reader reports a single
// error and an earlier fault would hide the intended one. Some cases leave off the end record
// because reading has to stop before it.
const Hostile kHostile[] = {
    {"empty", [] { return Bytes(); }, "file ends inside header"},
    {"not a stream", [] { return Bytes().U8(5).I32(1); }, "not a save stream"},
    {"version", [] { return Bytes().U8(0).I32(1).I32(-1).I32(2).I32(0).End(); },
     "stream version 2.0"},
    {"no end record", [] { return Bytes().Header().String(1, "a"); }, "no end record"},
    {"trailing bytes", [] { return Bytes().Header().String(1, "a").End().U8(0); },
     "1 bytes after the end record"},
    {"bad record type", [] { return Bytes().Header().U8(0xFF); },
     "record type 255 cannot stand at the top level"},
    {"remote call", [] { return Bytes().Header().U8(21); }, "remote call records"},
    {"bad member type", [] { return OneMember(9, {}, {}); }, "unknown member type code 9"},
    {"unused primitive code", [] { return OneMember(0, {4}, {0}); },
     "unknown primitive type code 4"},
    {"string primitive code", [] { return OneMember(0, {18}, {0}); },
     "unknown primitive type code 18"},
    {"huge member count",
     [] { return Bytes().Header().U8(4).I32(1).Str("Box").I32(0x7FFFFFFF).End(); },
     "member count 2147483647 exceeds the bytes left"},
    {"negative member count", [] { return Bytes().Header().U8(4).I32(1).Str("Box").I32(-1); },
     "member count is negative"},
    {"huge string",
     [] {
         // The length is stored seven bits a byte, lowest first, with the top bit meaning that
         // more follow: 0x70 + (0x7F << 7) + (0x7F << 14) + (0x7F << 21) = 268435440. No text
         // follows, so the claim must be checked against the bytes left before anything is
         // allocated.
         return Bytes().Header().U8(6).I32(1).Raw({0xF0, 0xFF, 0xFF, 0x7F});
     },
     "length 268435440 exceeds the bytes left"},
    {"string length in six bytes",
     [] {
         // Five groups of seven bits already cover 32 bits, so a fifth byte that still has its top
         // bit set is an error whatever comes after it.
         return Bytes().Header().U8(6).I32(1).Raw({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01});
     },
     "length too large"},
    {"huge primitive array",
     [] { return Bytes().Header().U8(15).I32(1).I32(0x7FFFFFFF).U8(9).End(); },
     "array of 2147483647 Int64 exceeds the bytes left"},
    {"huge null run",
     [] { return Bytes().Header().U8(16).I32(1).I32(0x7FFFFFFF).U8(14).I32(0x7FFFFFFF).End(); },
     "bytes of memory"},
    {"null run overruns", [] { return Bytes().Header().U8(16).I32(1).I32(2).U8(13).U8(3).End(); },
     "run of 3 nulls overruns the array"},
    {"empty null run", [] { return Bytes().Header().U8(16).I32(1).I32(2).U8(13).U8(0).End(); },
     "null run of 0"},
    {"null run in a member",
     [] {
         // Record 13 carries its count in one byte, here 2. In an array it fills two items, but a
         // member has room for exactly one value.
         return OneMember(2, {}, {13, 2});
     },
     "run of nulls outside an array"},
    {"id used twice", [] { return Bytes().Header(5).String(5, "a").String(5, "b").End(); },
     "string id 5 is used twice"},
    {"id 0", [] { return Bytes().Header().String(0, "a").End(); }, "string has id 0"},
    {"undefined class", [] { return Bytes().Header().U8(1).I32(1).I32(99).End(); },
     "refers to undefined class 99"},
    {"unknown library", [] { return Bytes().Header().U8(5).I32(1).Str("Box").I32(0).I32(7).End(); },
     "unknown library id 7"},
    {"library defined twice", [] { return Bytes().Header().Library(2).Library(2).End(); },
     "library id 2 is defined twice"},
    {"dangling reference",
     [] {
         // Record 9 is a reference, followed by its id as four little-endian bytes. The id can
         // only be judged once the whole file is read, since a reference may come before its
         // target.
         return OneMember(2, {}, {9, 77, 0, 0, 0});
     },
     "reference to id 77, which the file never defines"},
    {"negative reference",
     [] {
         // The bytes are 0xFFFFFFFD in little-endian order, which is -3 as a signed 32-bit number.
         return OneMember(2, {}, {9, 0xFD, 0xFF, 0xFF, 0xFF});
     },
     "reference to id -3"},
    {"root not defined", [] { return Bytes().Header(9).String(1, "a").End(); },
     "root id 9 is not defined"},
    {"rank 2", [] { return Bytes().Header().U8(7).I32(1).U8(2).I32(2).I32(1).I32(1).U8(2).End(); },
     "arrays of rank 2 are not supported"},
    {"bad array shape", [] { return Bytes().Header().U8(7).I32(1).U8(9).I32(1); },
     "unknown array shape 9"},
    {"overlong char",
     [] {
         // C0 80 spells U+0000 in two bytes although it fits in one, and UTF-8 allows only the
         // shortest form.
         return OneMember(0, {3}, {0xC0, 0x80});
     },
     "char is not valid UTF-8"},
    {"surrogate char",
     [] {
         // ED A0 80 follows the three-byte pattern but decodes to U+D800, half of a surrogate
         // pair, which UTF-8 may not encode.
         return OneMember(0, {3}, {0xED, 0xA0, 0x80});
     },
     "char is not valid UTF-8"},
    {"char outside the plane",
     [] {
         // These four bytes are valid UTF-8 for U+1F682, but that needs two UTF-16 units and a
         // Char member holds one.
         return OneMember(0, {3}, {0xF0, 0x9F, 0x9A, 0x82});
     },
     "char outside the basic plane"},
    {"char array splits a pair",
     [] {
         // Array length counts UTF-16 units. U+1F682 becomes D83D DE82, so an array of one would
         // end after the first half.
         return Bytes().Header().U8(15).I32(1).I32(1).U8(3).Raw({0xF0, 0x9F, 0x9A, 0x82}).End();
     },
     "ends inside a surrogate pair"},
    {"deep nesting", [] { return Nesting(100); }, "records nested deeper than 64"},
    {"end record as a value", [] { return OneMember(2, {}, {}); },
     "record type 11 cannot hold a value"},
};

TEST(NrbfHostile, EachFaultFailsWithItsReason) {
    for (const Hostile& h : kHostile) {
        Bytes bytes = h.build();
        auto doc = nrbf::Read(bytes.b);
        // This has to be an ASSERT because the lines below need an error to look at. A wrong
        // message, in contrast, is only noted and the remaining cases still run.
        ASSERT_FALSE(doc.ok()) << h.name;
        EXPECT_NE(doc.error().find(h.error), std::string::npos)
            << h.name << ": got \"" << doc.error() << "\"";
        // Errors must stay on one line, whatever the file contained.
        EXPECT_EQ(doc.error().find('\n'), std::string::npos) << h.name;
    }
}

// A file using most record kinds: class metadata and its reuse, libraries, strings and their
// references, nested value types, null runs, every array form.
std::vector<uint8_t> RichFile() {
    nrbf::Document doc;
    const MemberType small = MemberType::Class("Railwright.Check.Small", kLib);
    std::vector<Value> smalls;
    for (int i = 0; i < 3; ++i) {
        nrbf::Object s("Railwright.Check.Small", kLib);
        // The three objects get "s0", "s1" and null. The type is passed explicitly because an
        // empty Value has none to offer.
        s.Add("id", MemberType::String(), i == 2 ? Value() : Value(i % 2 ? "s1" : "s0"));
        s.Add("count", i);
        smalls.push_back(doc.Add(std::move(s)).value);
    }
    // The dictionary reuses two objects that are also in the list, so the file must hold
    // references to them and not only definitions.
    nrbf::StringDictionary entries{{"a", smalls[0]}, {"b", smalls[1]}};
    // The repeated "x" gives a string reference, and the nulls come as a run of two and a single
    // one.
    std::vector<Value> names{"x", Value(), Value(), "x", Value()};
    nrbf::Object root("Railwright.Check.Rich", kLib);
    // The last two chars are the halves of U+1F682, which are valid only because they are
    // neighbours in one array.
    root.Add("list", nrbf::MakeList(doc, small, smalls))
        .Add("dict", nrbf::MakeStringDictionary(doc, small, entries))
        .Add("names", nrbf::MakeList(doc, MemberType::String(), names))
        .Add("mode", nrbf::MakeEnum(doc, "Railwright.Check.Mode", kLib, int16_t{3}))
        .Add("chars",
             nrbf::MakeArray(doc, MemberType::Primitive(PrimitiveType::Char),
                             {nrbf::Char{u'\u00E9'}, nrbf::Char{0xD83D}, nrbf::Char{0xDE82}}))
        .Add("money", nrbf::Decimal{"-12.75"})
        .Add("boxed", MemberType::Object(), 2.5)
        .Add("offset", doc.Add(nrbf::Array{MemberType::String(), 1, {"o"}}));
    doc.SetRoot(doc.Add(std::move(root)));
    // A failed write gives an empty vector, which EveryTruncationFails checks for.
    return nrbf::Write(doc).value_or({});
}

// Ours, and Mono's when the test data is at hand.
std::vector<std::vector<uint8_t>> RealFiles() {
    std::vector<std::vector<uint8_t>> files{RichFile()};
    if (const char* data = std::getenv("RW_TEST_DATA")) {
        for (const char* name : {"mono_shop.bin", "mono_holder_full.bin", "mono_flat.bin"}) {
            auto path = std::filesystem::path(data) / "nrbf_corpus" / name;
            // A file that cannot be read is left out without failing, so the test may run on our
            // file alone.
            if (auto bytes = engine::ReadFileBytes(path.string())) files.push_back(*bytes);
        }
    }
    return files;
}

TEST(NrbfHostile, EveryTruncationFails) {
    for (const auto& file : RealFiles()) {
        ASSERT_FALSE(file.empty());
        // The complete file must read first; otherwise the prefixes could all fail for some
        // unrelated reason.
        ASSERT_TRUE(nrbf::Read(file).ok()) << nrbf::Read(file).error();
        // This tries every proper prefix, from no bytes up to one that lacks just the final end
        // record. Each is parsed from the start, so the time grows with the square of the file
        // size and the files should stay small.
        for (size_t n = 0; n < file.size(); ++n) {
            auto doc = nrbf::Read(std::span(file.data(), n));
            EXPECT_FALSE(doc.ok()) << "truncated to " << n << " of " << file.size();
        }
    }
}

// What a file may cost is capped: a tight budget refuses a file that a default one reads.
// The limits are the caller's to set: a tight budget refuses a file a default one reads, and
// so does a shallow depth.
TEST(NrbfHostile, LimitsFollowTheOptions) {
    Bytes s;
    // These 32 bytes ask for 100,000 items through one null run, so the length of a file says
    // little about the memory it needs.
    s.Header().U8(16).I32(1).I32(100000).U8(14).I32(100000).End();
    auto doc = nrbf::Read(s.b);
    ASSERT_TRUE(doc.ok()) << doc.error();
    EXPECT_EQ(doc->FindArray(1)->items.size(), 100000u);
    nrbf::ReadOptions tight;
    // One MiB leaves about 10 bytes for each of the 100,000 items, and the test counts on an item
    // being charged more than that.
    tight.maxMemory = 1 << 20;
    EXPECT_NE(nrbf::Read(s.b, tight).error().find("bytes of memory"), std::string::npos);

    nrbf::ReadOptions shallow;
    shallow.maxDepth = 2;
    EXPECT_TRUE(nrbf::Read(Nesting(3).b, shallow).ok());  // the root is level 0
    // The fourth record stands at level 3, one past the limit of 2, while the three records above
    // end exactly on it.
    EXPECT_FALSE(nrbf::Read(Nesting(4).b, shallow).ok());
}

}  // namespace
