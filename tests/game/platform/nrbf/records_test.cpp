// Record kinds: exact bytes of a small file, class metadata reuse, strings written once,
// references in both directions, null runs, value types, array forms and graph shapes.

#include <gtest/gtest.h>

#include <algorithm>

#include "nrbf_test_util.h"
#include "platform/nrbf/collections.h"
#include "platform/nrbf/json.h"

namespace {

using nrbf::MemberType;
using nrbf::PrimitiveType;
using nrbf::Ref;
using nrbf::Value;
using nrbf_test::Bytes;
using nrbf_test::kLib;
using nrbf_test::RoundTrip;

nrbf::Object Small(const std::string& id, int32_t count) {
    nrbf::Object o("Railwright.Check.Small", kLib);
    o.Add("id", MemberType::String(), id).Add("count", count);
    return o;
}

const nrbf::Object& RootOf(const nrbf::Document& doc) {
    return *doc.FindObject(doc.root.AsRef()->id);
}

bool Contains(const std::vector<uint8_t>& haystack, const std::vector<uint8_t>& needle) {
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) !=
           haystack.end();
}

// Pair { Small first; Small second; string label } with first.id == label: the library once,
// Small's metadata once then ClassWithId, "x" once then a reference to it, objects after the
// record that refers to them, ids in the order things are first met.
TEST(NrbfRecords, SmallFileHasExactBytes) {
    nrbf::Document doc;
    const MemberType small = MemberType::Class("Railwright.Check.Small", kLib);
    nrbf::Object pair("Railwright.Check.Pair", kLib);
    pair.Add("first", doc.Add(Small("x", 1)));
    pair.Add("second", doc.Add(Small("y", 2)));
    pair.Add("label", MemberType::String(), "x");
    doc.SetRoot(doc.Add(std::move(pair)));

    Bytes want;
    want.Header(1).Library(2);
    want.U8(5).I32(1).Str("Railwright.Check.Pair").I32(3).Str("first").Str("second").Str("label");
    want.Raw({4, 4, 1}).Str("Railwright.Check.Small").I32(2).Str("Railwright.Check.Small").I32(2);
    want.I32(2);                     // Pair's library
    want.U8(9).I32(3).U8(9).I32(4);  // first, second: written later
    want.String(5, "x");             // label
    want.U8(5).I32(3).Str("Railwright.Check.Small").I32(2).Str("id").Str("count");
    want.Raw({1, 0, 8}).I32(2);  // String, Int32; library
    want.U8(9).I32(5).I32(1);    // id: the "x" above; count
    want.U8(1).I32(4).I32(3);    // second Small reuses the first's metadata
    want.String(6, "y").I32(2);
    want.End();

    auto bytes = nrbf::Write(doc);
    ASSERT_TRUE(bytes.ok()) << bytes.error();
    EXPECT_EQ(*bytes, want.b);

    auto back = nrbf::Read(want.b);
    ASSERT_TRUE(back.ok()) << back.error();
    const nrbf::Object& root = RootOf(*back);
    EXPECT_EQ(root.className, "Railwright.Check.Pair");
    EXPECT_EQ(root.library, kLib);
    EXPECT_EQ(root.Find("first")->type, small);
    const nrbf::Object* second = back->FindObject(root.Find("second")->value.AsRef()->id);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(*second, Small("y", 2));
    EXPECT_EQ(back->FindObject(3)->Find("id")->value, Value("x"));  // the reference, resolved
}

// References may point forward, to objects and strings defined after them at the top level.
TEST(NrbfRecords, ForwardReferencesToObjectsAndStringsResolve) {
    Bytes s;
    s.Header(1).Library(2);
    s.U8(5).I32(1).Str("Holder").I32(2).Str("thing").Str("text").Raw({2, 1}).I32(2);
    s.U8(9).I32(5).U8(9).I32(7);
    s.U8(4).I32(5).Str("Thing").I32(1).Str("n").Raw({0, 8}).I32(42);
    s.String(7, "later");
    s.End();
    auto doc = nrbf::Read(s.b);
    ASSERT_TRUE(doc.ok()) << doc.error();
    const nrbf::Object& root = RootOf(*doc);
    EXPECT_EQ(root.Find("thing")->value, Value(Ref{5}));
    EXPECT_EQ(doc->FindObject(5)->Find("n")->value, Value(42));
    EXPECT_EQ(root.Find("text")->value, Value("later"));
}

TEST(NrbfRecords, NullRunsShrinkToOneRecordAndExpandOnRead) {
    // One null, "a", runs of 3, 255 and 256 nulls with "a" again between them.
    std::vector<Value> items{Value(), "a"};
    items.insert(items.end(), 3, Value());
    items.push_back("a");
    items.insert(items.end(), 255, Value());
    items.push_back("a");
    items.insert(items.end(), 256, Value());
    nrbf::Document doc;
    doc.SetRoot(nrbf::MakeArray(doc, MemberType::String(), items));
    auto bytes = nrbf::Write(doc);
    ASSERT_TRUE(bytes.ok()) << bytes.error();
    Bytes want;
    want.Header(1).U8(17).I32(1).I32(static_cast<int32_t>(items.size()));
    want.U8(10).String(2, "a").U8(13).U8(3).U8(9).I32(2).U8(13).U8(255).U8(9).I32(2);
    want.U8(14).I32(256).End();
    EXPECT_EQ(*bytes, want.b);

    nrbf::Document back = RoundTrip(doc);
    EXPECT_EQ(back.FindArray(back.root.AsRef()->id)->items, items);
}

// A value type referred to once goes inside its referrer with a negative id, like .NET's
// structs; one referred to twice goes inside the first and is referenced after.
TEST(NrbfRecords, ValueTypesAreWrittenInline) {
    nrbf::Document doc;
    nrbf::Object once("Railwright.Check.Point", kLib);
    once.valueType = true;
    once.Add("x", 1);
    nrbf::Object twice("Railwright.Check.Point", kLib);
    twice.valueType = true;
    twice.Add("x", 2);
    nrbf::Typed onceRef = doc.Add(std::move(once));
    nrbf::Typed twiceRef = doc.Add(std::move(twice));
    nrbf::Object root("Railwright.Check.Track", kLib);
    root.Add("a", onceRef).Add("b", twiceRef).Add("c", twiceRef);
    doc.SetRoot(doc.Add(std::move(root)));

    auto bytes = nrbf::Write(doc);
    ASSERT_TRUE(bytes.ok()) << bytes.error();
    auto back = nrbf::Read(*bytes);
    ASSERT_TRUE(back.ok()) << back.error();
    const nrbf::Object& track = RootOf(*back);
    const int32_t a = track.Find("a")->value.AsRef()->id;
    const int32_t b = track.Find("b")->value.AsRef()->id;
    EXPECT_LT(a, 0);
    EXPECT_GT(b, 0);
    EXPECT_EQ(track.Find("c")->value, Value(Ref{b}));
    EXPECT_TRUE(back->FindObject(a)->valueType);
    EXPECT_EQ(back->FindObject(b)->Find("x")->value, Value(2));
    // Second Point: metadata reused from the nested first one.
    EXPECT_TRUE(Contains(*bytes, Bytes().U8(1).I32(b).I32(a).b));
}

// Records without member types carry every value as a record of its own.
TEST(NrbfRecords, ClassRecordsWithoutTypesRead) {
    Bytes s;
    s.Header(1).Library(2);
    s.U8(3).I32(1).Str("Railwright.Old").I32(2).Str("n").Str("s").I32(2);
    s.U8(8).U8(8).I32(7).String(3, "hi");
    s.U8(2).I32(4).Str("System.Thing").I32(1).Str("v");  // top level, unreferenced
    s.U8(10);
    s.End();
    auto doc = nrbf::Read(s.b);
    ASSERT_TRUE(doc.ok()) << doc.error();
    const nrbf::Object& root = RootOf(*doc);
    EXPECT_EQ(root.library, kLib);
    EXPECT_EQ(root.Find("n")->value, Value(7));
    EXPECT_EQ(root.Find("n")->type, MemberType::Object());
    EXPECT_EQ(root.Find("s")->value, Value("hi"));
    EXPECT_TRUE(doc->FindObject(4)->Find("v")->value.IsNull());
}

TEST(NrbfRecords, OffsetAndJaggedArraysRoundTrip) {
    nrbf::Document doc;
    nrbf::Array offset{MemberType::Primitive(PrimitiveType::Int16), 5, {int16_t{1}, int16_t{2}}};
    nrbf::Typed offsetRef = doc.Add(std::move(offset));
    const MemberType ints = MemberType::Primitive(PrimitiveType::Int32);
    nrbf::Typed inner = nrbf::MakeArray(doc, ints, {1, 2, 3});
    nrbf::Typed jagged =
        nrbf::MakeArray(doc, MemberType::PrimitiveArray(PrimitiveType::Int32), {inner.value, {}});
    nrbf::Object root("Railwright.Check.Grid", kLib);
    root.Add("offset", offsetRef).Add("jagged", jagged);
    doc.SetRoot(doc.Add(std::move(root)));

    nrbf::Document back = RoundTrip(doc);
    const nrbf::Object& grid = RootOf(back);
    EXPECT_EQ(grid.Find("offset")->type, MemberType::SystemClass("System.Int16[*]"));
    const nrbf::Array* o = back.FindArray(grid.Find("offset")->value.AsRef()->id);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->lowerBound, 5);
    EXPECT_EQ(o->items, (std::vector<Value>{int16_t{1}, int16_t{2}}));
    EXPECT_EQ(grid.Find("jagged")->type, MemberType::SystemClass("System.Int32[][]"));
    auto rows = nrbf::AsArray(back, grid.Find("jagged")->value);
    ASSERT_TRUE(rows.ok()) << rows.error();
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_TRUE((*rows)[1].IsNull());
    EXPECT_EQ(nrbf::AsArrayOf<int32_t>(back, (*rows)[0]).value_or({}),
              (std::vector<int32_t>{1, 2, 3}));
}

// Objects that refer to each other, or to themselves, are written once each.
TEST(NrbfRecords, CyclesRoundTrip) {
    nrbf::Document doc;
    nrbf::Typed a = doc.Add(nrbf::Object("Railwright.Check.Node", kLib));
    nrbf::Typed b = doc.Add(nrbf::Object("Railwright.Check.Node", kLib));
    doc.FindObject(a.value.AsRef()->id)->Add("next", b).Add("self", a);
    doc.FindObject(b.value.AsRef()->id)->Add("next", a).Add("self", b);
    doc.SetRoot(a);

    nrbf::Document back = RoundTrip(doc);
    const int32_t rootId = back.root.AsRef()->id;
    const int32_t next = back.FindObject(rootId)->Find("next")->value.AsRef()->id;
    EXPECT_EQ(back.FindObject(rootId)->Find("self")->value, Value(Ref{rootId}));
    EXPECT_EQ(back.FindObject(next)->Find("next")->value, Value(Ref{rootId}));
    EXPECT_EQ(back.FindObject(next)->Find("self")->value, Value(Ref{next}));
    EXPECT_EQ(back.nodes().size(), 2u);
}

// Value types nested deeper than a reader takes are referenced instead, so whatever the
// writer makes, the reader reads.
TEST(NrbfRecords, DeepValueTypeChainsStayReadable) {
    nrbf::Document doc;
    nrbf::Typed link{MemberType::Object(), Value()};
    for (int i = 0; i < 200; ++i) {
        nrbf::Object o("Railwright.Check.Link", kLib);
        o.valueType = true;
        o.Add("depth", 199 - i).Add("inner", link);
        link = doc.Add(std::move(o));
    }
    doc.SetRoot(link);
    nrbf::Document back = RoundTrip(doc);
    int depth = 0;
    for (Value v = back.root; !v.IsNull(); ++depth) {
        const nrbf::Object* o = back.FindObject(v.AsRef()->id);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->Find("depth")->value, Value(depth));
        v = o->Find("inner")->value;
    }
    EXPECT_EQ(depth, 200);
}

TEST(NrbfRecords, OnlyWhatTheRootReachesIsWritten) {
    nrbf::Document doc;
    doc.Add(Small("orphan", 1));
    doc.SetRoot(doc.Add(Small("kept", 2)));
    nrbf::Document back = RoundTrip(doc);
    EXPECT_EQ(back.nodes().size(), 1u);
    EXPECT_EQ(RootOf(back), Small("kept", 2));
}

TEST(NrbfRecords, RootMayBeAStringOrAnArray) {
    nrbf::Document text;
    text.root = "just text";
    EXPECT_EQ(RoundTrip(text).root, Value("just text"));

    nrbf::Document list;
    list.SetRoot(nrbf::MakeArray(list, MemberType::Object(), {1, "two", Value()}));
    nrbf::Document back = RoundTrip(list);
    EXPECT_EQ(back.FindArray(back.root.AsRef()->id)->items,
              (std::vector<Value>{1, "two", Value()}));

    nrbf::Document none;
    none.root = 3;
    EXPECT_FALSE(nrbf::Write(none).ok());
}

}  // namespace
