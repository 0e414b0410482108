// The JSON dump: names as stored, lists and dictionaries as JSON arrays and objects, shared
// objects and cycles as references, and no limit on how deep a chain of objects goes.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "nrbf_test_util.h"
#include "platform/nrbf/collections.h"
#include "platform/nrbf/json.h"

namespace {

using nrbf::MemberType;
using nrbf::PrimitiveType;
using nrbf::Value;
using nrbf_test::kLib;

TEST(NrbfJson, DumpShowsRecordsAsAPlayerWouldReadThem) {
    nrbf::Document doc;
    nrbf::Object station("Railwright.Check.Station", kLib);
    station.Add("name", "Crewe");
    nrbf::Typed home = doc.Add(std::move(station));
    nrbf::Object p("Railwright.Check.Progress", kLib);
    // Times count in units of 100 ns, so the last seven digits of `when` are its fraction,
    // .1234567. The span is -93784.0000005 seconds: one day, then 7384 seconds, or 2:03:04. `home`
    // is added twice to show that the second use becomes a reference.
    p.Add("money", 250)
        .Add("name", "Ada")
        .Add("nick", MemberType::String(), Value())
        .Add("unlocked", nrbf::MakeList(doc, std::vector<int32_t>{1, 2}))
        .Add("prices", nrbf::MakeStringDictionary(doc, MemberType::Primitive(PrimitiveType::Double),
                                                  {{"coal", 1.5}}))
        .Add("mode", nrbf::MakeEnum(doc, "Railwright.Check.Mode", kLib, 2))
        .Add("when", nrbf::DateTime{638447631101234567ull, 1})
        .Add("span", nrbf::TimeSpan{-937840000005})
        .Add("debt", nrbf::Decimal{"-12.50"})
        .Add("initial", nrbf::Char{u'\u00E9'})
        .Add("home", home)
        .Add("work", home);
    nrbf::Typed root = doc.Add(std::move(p));
    // The object can refer to itself only after the document has given it an id. `p` has been
    // moved from by then, so the stored object is looked up and extended.
    doc.FindObject(root.value.AsRef()->id)->Add("self", root);
    doc.SetRoot(root);

    const int32_t homeId = home.value.AsRef()->id, rootId = root.value.AsRef()->id;
    // ordered_json keeps keys in the order listed here, whereas plain json would sort them and
    // break the text comparison below.
    nlohmann::ordered_json want = {
        {"$id", rootId},
        {"$type", "Railwright.Check.Progress"},
        {"money", 250},
        {"name", "Ada"},
        {"nick", nullptr},
        {"unlocked", {1, 2}},
        {"prices", {{"coal", 1.5}}},
        {"mode", {{"$type", "Railwright.Check.Mode"}, {"value__", 2}}},
        {"when", "2024-02-29T00:25:10.1234567Z"},
        {"span", "-1.02:03:04.0000005"},
        {"debt", "-12.50"},
        {"initial", "\xC3\xA9"},
        {"home", {{"$id", homeId}, {"$type", "Railwright.Check.Station"}, {"name", "Crewe"}}},
        {"work", {{"$ref", homeId}}},
        {"self", {{"$ref", rootId}}},
    };
    EXPECT_EQ(nrbf::ToJson(doc), want.dump(2));
}

TEST(NrbfJson, BadUtf8AndDanglingReferencesStillDump) {
    nrbf::Document doc;
    nrbf::Object o("Box");
    // The byte 0xFF can never occur in UTF-8, so the dump has to put U+FFFD (EF BF BD) in its
    // place.
    o.Add("text", std::string("a\xFF"));
    o.Add("gone", MemberType::Object(), nrbf::Ref{42});
    doc.SetRoot(doc.Add(std::move(o)));
    // parse throws on malformed text, so this line also checks that the dump is valid JSON.
    auto json = nlohmann::json::parse(nrbf::ToJson(doc));
    EXPECT_EQ(json["text"], "a\xEF\xBF\xBD");
    EXPECT_EQ(json["gone"]["$missing"], 42);
}

// A chain of 5000 objects by reference: dumped by recursing, it would take thousands of frames.
TEST(NrbfJson, LongChainsAreCutIntoDeferredObjects) {
    nrbf::Document doc;
    nrbf::Typed next{MemberType::Object(), Value()};
    for (int i = 0; i < 5000; ++i) {
        nrbf::Object o("Railwright.Check.Car", kLib);
        // The chain is built from its tail: the first object made has n = 4999 and a null next,
        // and the last has n = 0 and becomes the root.
        o.Add("n", 4999 - i).Add("next", next);
        next = doc.Add(std::move(o));
    }
    doc.SetRoot(next);
    auto json = nlohmann::json::parse(nrbf::ToJson(doc));
    ASSERT_TRUE(json.contains("$deferred"));
    // Every car shows exactly once, under the root or a deferred entry.
    size_t cars = 0;
    // The walk keeps its own stack of pointers into `json`, which must not be changed while they
    // are in use.
    std::vector<const nlohmann::json*> todo{&json["$root"]};
    for (const auto& [id, obj] : json["$deferred"].items())
        todo.push_back(&obj);
    while (!todo.empty()) {
        const nlohmann::json* j = todo.back();
        todo.pop_back();
        // A null or a reference to a deferred car has no "n", so the walk stops there and that car
        // is counted only from its $deferred entry.
        if (j->is_object() && j->contains("n")) {
            ++cars;
            // `j` is const, so ["next"] needs the key to exist; every car is built with one.
            todo.push_back(&(*j)["next"]);
        }
    }
    // A car dumped twice would push the count above 5000, and a lost one would leave it below.
    EXPECT_EQ(cars, 5000u);
}

}  // namespace
