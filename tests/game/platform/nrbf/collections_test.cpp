// The List<T>, Dictionary<string, T> and enum layouts, and reading members by name.

#include <gtest/gtest.h>

#include "nrbf_test_util.h"
#include "platform/nrbf/collections.h"
#include "platform/nrbf/view.h"

namespace {

using nrbf::MemberType;
using nrbf::PrimitiveType;
using nrbf::Value;
using nrbf_test::kLib;
using nrbf_test::RoundTrip;

// Follows a system type's name inside the brackets of a generic class name, as in "System.Int32"
// plus this text.
const std::string kSys =
    ", mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

// Keeps the stored order, so comparing the result checks the order of the members as well as their
// names.
std::vector<std::string> Names(const nrbf::Object& o) {
    std::vector<std::string> names;
    for (const auto& m : o.members)
        names.push_back(m.name);
    return names;
}

// Takes the document by value, so callers can move theirs in. The value may be a reference made
// earlier, because it names an object by id and the objects move along with the document.
nrbf::Document WithRootMember(nrbf::Document doc, const std::string& name, nrbf::Typed value) {
    nrbf::Object root("Railwright.Check.Box", kLib);
    root.Add(name, std::move(value));
    doc.SetRoot(doc.Add(std::move(root)));
    return doc;
}

TEST(NrbfCollections, ListHasTheStandardLayout) {
    nrbf::Document doc;
    nrbf::Typed list = nrbf::MakeList(doc, std::vector<int32_t>{4, 5, 6});
    EXPECT_EQ(list.type, MemberType::SystemClass("System.Collections.Generic.List`1[[System.Int32" +
                                                 kSys + "]]"));
    nrbf::Document back = RoundTrip(WithRootMember(std::move(doc), "l", list));
    auto view = nrbf::RootObject(back);
    ASSERT_TRUE(view.ok()) << view.error();
    // The member holds only a reference; its id has to be looked up in the document that was read
    // back, since the first one has been moved away.
    const nrbf::Object& l = *back.FindObject(view->Find("l")->value.AsRef()->id);
    EXPECT_EQ(Names(l), (std::vector<std::string>{"_items", "_size", "_version"}));
    EXPECT_EQ(l.Find("_items")->type, MemberType::PrimitiveArray(PrimitiveType::Int32));
    EXPECT_EQ(l.Find("_size")->type, MemberType::Primitive(PrimitiveType::Int32));
    EXPECT_EQ(view->GetListOf<int32_t>("l").value_or({}), (std::vector<int32_t>{4, 5, 6}));
}

TEST(NrbfCollections, ListOfClassesUsesAClassArray) {
    nrbf::Document doc;
    const MemberType train = MemberType::Class("Railwright.Check.Train", kLib);
    nrbf::Typed t = doc.Add(nrbf::Object("Railwright.Check.Train", kLib));
    // One object in two slots with a null between them, to see that identity and gaps both survive
    // the round trip.
    nrbf::Typed list = nrbf::MakeList(doc, train, {t.value, Value(), t.value});
    EXPECT_EQ(list.type.className, "System.Collections.Generic.List`1[[Railwright.Check.Train, " +
                                       std::string(kLib) + "]]");
    nrbf::Document back = RoundTrip(WithRootMember(std::move(doc), "l", list));
    auto view = nrbf::RootObject(back);
    const nrbf::Object& l = *back.FindObject(view->Find("l")->value.AsRef()->id);
    // An array of a class is itself described as a class, with [] after the name and the same
    // library, unlike the primitive array used for Int32.
    EXPECT_EQ(l.Find("_items")->type, MemberType::Class("Railwright.Check.Train[]", kLib));
    auto items = view->GetList("l");
    ASSERT_TRUE(items.ok()) << items.error();
    ASSERT_EQ(items->size(), 3u);
    // Equal references mean one shared object, not two with the same contents.
    EXPECT_EQ((*items)[0], (*items)[2]);
    EXPECT_TRUE((*items)[1].IsNull());
}

// .NET lists keep spare capacity: only the first _size slots are items.
TEST(NrbfCollections, ListReadsOnlySizeItemsAndRejectsBadSizes) {
    struct Case {
        int32_t size;
        bool ok;
    };
    // The array has four slots. Sizes 0, 2 and 4 fit and give that many items from the front, so 2
    // yields {7, 8}; 5 would run past the end and -1 is no size at all.
    for (Case c : {Case{2, true}, Case{0, true}, Case{4, true}, Case{5, false}, Case{-1, false}}) {
        nrbf::Document doc;
        nrbf::Typed slots = nrbf::MakeArray(doc, std::vector<int32_t>{7, 8, 0, 0});
        // Put together by hand, because MakeList offers no way to set a _size that disagrees with
        // the array.
        nrbf::Object list(nrbf::ListClassName(MemberType::Primitive(PrimitiveType::Int32)));
        list.Add("_items", slots).Add("_size", c.size).Add("_version", 9);
        nrbf::Typed ref = doc.Add(std::move(list));
        auto items = nrbf::AsListOf<int32_t>(doc, ref.value);
        ASSERT_EQ(items.ok(), c.ok) << c.size << " " << items.error();
        if (c.ok) {
            std::vector<int32_t> all{7, 8, 0, 0};
            EXPECT_EQ(*items, std::vector<int32_t>(all.begin(), all.begin() + c.size));
        }
    }
    nrbf::Document doc;
    nrbf::Typed notList = doc.Add(nrbf::Object("Railwright.Check.Box", kLib));
    EXPECT_NE(nrbf::AsList(doc, notList.value).error().find("expected a List"), std::string::npos);
    // Null is an error too and is not read as an empty list.
    EXPECT_FALSE(nrbf::AsList(doc, Value()).ok());
}

TEST(NrbfCollections, DictionaryHasTheStandardLayout) {
    nrbf::Document doc;
    const MemberType i32 = MemberType::Primitive(PrimitiveType::Int32);
    // The keys are not in alphabetical order, and the entries are expected back just as they were
    // given.
    nrbf::Typed dict = nrbf::MakeStringDictionary(doc, i32, {{"b", 2}, {"a", 1}, {"c", 3}});
    nrbf::Typed empty = nrbf::MakeStringDictionary(doc, i32, {});
    nrbf::Object root("Railwright.Check.Box", kLib);
    root.Add("d", dict).Add("e", empty);
    doc.SetRoot(doc.Add(std::move(root)));
    nrbf::Document back = RoundTrip(doc);
    auto view = nrbf::RootObject(back);
    ASSERT_TRUE(view.ok());

    const std::string pair = "System.Collections.Generic.KeyValuePair`2[[System.String" + kSys +
                             "],[System.Int32" + kSys + "]]";
    const nrbf::Object& d = *back.FindObject(view->Find("d")->value.AsRef()->id);
    EXPECT_EQ(d.className, "System.Collections.Generic.Dictionary`2[[System.String" + kSys +
                               "],[System.Int32" + kSys + "]]");
    EXPECT_EQ(Names(d),
              (std::vector<std::string>{"Version", "Comparer", "HashSize", "KeyValuePairs"}));
    EXPECT_EQ(d.Find("Comparer")->type,
              MemberType::SystemClass(nrbf::DefaultStringComparerClassName()));
    // Only a lower bound: there must be at least as many buckets as entries, but the exact number
    // is left open.
    EXPECT_GE(*d.Find("HashSize")->value.Get<int32_t>(), 3);
    EXPECT_EQ(d.Find("KeyValuePairs")->type, MemberType::SystemClass(pair + "[]"));
    const nrbf::Array& pairs = *back.FindArray(d.Find("KeyValuePairs")->value.AsRef()->id);
    const nrbf::Object& first = *back.FindObject(pairs.items[0].AsRef()->id);
    // Key and value pairs are structs in .NET, so the objects in the array carry the value type
    // mark.
    EXPECT_TRUE(first.valueType);
    EXPECT_EQ(first.className, pair);
    EXPECT_EQ(Names(first), (std::vector<std::string>{"key", "value"}));

    // Empty: no pairs member at all, and no buckets.
    const nrbf::Object& e = *back.FindObject(view->Find("e")->value.AsRef()->id);
    EXPECT_EQ(Names(e), (std::vector<std::string>{"Version", "Comparer", "HashSize"}));
    EXPECT_EQ(e.Find("HashSize")->value, Value(0));

    auto entries = view->GetStringDictionary("d");
    ASSERT_TRUE(entries.ok()) << entries.error();
    EXPECT_EQ(*entries, (nrbf::StringDictionary{{"b", 2}, {"a", 1}, {"c", 3}}));
    // The fallback has an entry on purpose: if reading failed, it would be returned and the check
    // for empty would fail.
    EXPECT_TRUE(view->GetStringDictionary("e").value_or({{"x", 1}}).empty());
}

// Whatever comparer the file names, known or not, with members or without, the entries read.
TEST(NrbfCollections, DictionaryReadsWithAnyComparer) {
    nrbf::Document doc;
    nrbf::Object odd("System.Collections.Generic.NonRandomizedStringEqualityComparer");
    // Members the reader has no use for, one of them null, which it must pass over without an
    // error.
    odd.Add("_seed", int64_t{99}).Add("_wrapped", MemberType::Object(), Value());
    nrbf::Typed comparer = doc.Add(std::move(odd));
    // The second entry has a null value, which is allowed; only a null key is refused.
    nrbf::Typed dict = nrbf::MakeStringDictionary(doc, MemberType::String(),
                                                  {{"k", "v"}, {"n", Value()}}, comparer);
    nrbf::Document back = RoundTrip(WithRootMember(std::move(doc), "d", dict));
    auto view = nrbf::RootObject(back);
    auto entries = view->GetStringDictionary("d");
    ASSERT_TRUE(entries.ok()) << entries.error();
    EXPECT_EQ(*entries, (nrbf::StringDictionary{{"k", "v"}, {"n", Value()}}));
    auto d = view->GetObject("d");
    // The comparer is still there for callers who ask for it, even though reading the entries
    // doesn't depend on it.
    EXPECT_EQ(d->GetObject("Comparer")->className(),
              "System.Collections.Generic.NonRandomizedStringEqualityComparer");
}

TEST(NrbfCollections, DictionaryRejectsRepeatedAndMissingKeys) {
    const MemberType i32 = MemberType::Primitive(PrimitiveType::Int32);
    nrbf::Document twice;
    // Building accepts the repeated key; it is the reading side that finds and names it.
    nrbf::Typed d = nrbf::MakeStringDictionary(twice, i32, {{"a", 1}, {"a", 2}});
    EXPECT_NE(nrbf::AsStringDictionary(twice, d.value).error().find("'a' appears twice"),
              std::string::npos);

    nrbf::Document nullKey;
    nrbf::Typed n = nrbf::MakeStringDictionary(nullKey, i32, {{"a", 1}});
    const nrbf::Object& dict = *nullKey.FindObject(n.value.AsRef()->id);
    const nrbf::Array& pairs = *nullKey.FindArray(dict.Find("KeyValuePairs")->value.AsRef()->id);
    // Changes the finished document in place, from the dictionary through its array to the first
    // pair, because the builder takes keys as strings and can't make a null one.
    nullKey.FindObject(pairs.items[0].AsRef()->id)->Find("key")->value = Value();
    EXPECT_FALSE(nrbf::AsStringDictionary(nullKey, n.value).ok());

    nrbf::Document list;
    // A List is also an object in the document, so it has to be turned down by its class and not
    // for lack of a reference.
    nrbf::Typed l = nrbf::MakeList(list, std::vector<int32_t>{1});
    EXPECT_NE(nrbf::AsStringDictionary(list, l.value).error().find("String keys"),
              std::string::npos);
}

TEST(NrbfCollections, EnumsOfEveryUnderlyingWidthRoundTrip) {
    // 200 turns negative if read as a signed byte, -3 turns large if read as unsigned, and 2^40 is
    // lost in 32 bits.
    const Value cases[] = {uint8_t{200}, int16_t{-3}, int32_t{2}, int64_t{1} << 40, uint32_t{7}};
    for (const Value& underlying : cases) {
        nrbf::Document doc;
        nrbf::Typed e = nrbf::MakeEnum(doc, "Railwright.Check.Mode", kLib, underlying);
        EXPECT_EQ(e.type, MemberType::Class("Railwright.Check.Mode", kLib));
        nrbf::Document back = RoundTrip(WithRootMember(std::move(doc), "mode", e));
        auto view = nrbf::RootObject(back);
        auto got = view->GetEnum("mode");
        ASSERT_TRUE(got.ok()) << got.error();
        // Widens whichever integer the value holds to int64_t, the type GetEnum's result is
        // compared in. The -1 is for the kinds that are no integers, which none of these cases
        // uses.
        int64_t want = std::visit(
            [](auto v) -> int64_t {
                if constexpr (std::is_integral_v<decltype(v)>) return static_cast<int64_t>(v);
                return -1;
            },
            underlying.storage());
        EXPECT_EQ(*got, want) << underlying.KindName();
        const nrbf::Object& mode = *back.FindObject(view->Find("mode")->value.AsRef()->id);
        EXPECT_TRUE(mode.valueType);
        // The stored member keeps the width it was given; an enum over a byte must not be written
        // as Int32.
        EXPECT_EQ(mode.members[0].type, MemberType::Primitive(*underlying.Primitive()));
    }
    nrbf::Document doc;
    nrbf::Object notEnum("Railwright.Check.Box", kLib);
    // The member has the name an enum uses, but text in it, so the name alone must not be enough.
    notEnum.Add("value__", "text");
    EXPECT_FALSE(nrbf::AsEnum(doc, doc.Add(std::move(notEnum)).value).ok());
}

TEST(NrbfView, ErrorsNameTheClassAndMember) {
    nrbf::Document doc;
    nrbf::Object o("Railwright.Check.Progress", kLib);
    // One member of the wrong width, one null and one good one: the checks below need all three.
    o.Add("money", int64_t{5}).Add("name", MemberType::String(), Value()).Add("lives", 3);
    doc.SetRoot(doc.Add(std::move(o)));
    auto view = nrbf::RootObject(doc);
    ASSERT_TRUE(view.ok());
    EXPECT_EQ(view->GetInt32("money").error(),
              "Railwright.Check.Progress.money: expected Int32, found Int64");
    EXPECT_EQ(view->GetInt32("gold").error(), "Railwright.Check.Progress has no member 'gold'");
    EXPECT_EQ(view->GetString("name").error(),
              "Railwright.Check.Progress.name: expected String, found null");
    EXPECT_EQ(view->GetListOf<int32_t>("lives").error(),
              "Railwright.Check.Progress.lives: expected a List, found Int32");
    EXPECT_EQ(view->GetInt32("lives").value_or(0), 3);
    // Asking for an optional accepts null, where GetString refuses it. Had the read failed, the
    // fallback "x" would have a value and the check would fail.
    EXPECT_FALSE(view->Get<std::optional<std::string>>("name").value_or("x").has_value());

    // The field reader keeps the first error and gives defaults after it.
    nrbf::FieldReader f(*view);
    EXPECT_EQ(f.Get<int32_t>("lives"), 3);
    EXPECT_TRUE(f.ok());
    EXPECT_EQ(f.Get<int32_t>("money"), 0);
    // The same member gave 3 three lines earlier. After the failed read of money even good members
    // give defaults, so values must not be used before ok() has been checked.
    EXPECT_EQ(f.Get<int32_t>("lives"), 0);
    EXPECT_FALSE(f.List<int32_t>("gold").has_value());
    // The missing member gold was asked for later and doesn't replace the first error.
    EXPECT_EQ(f.error(), "Railwright.Check.Progress.money: expected Int32, found Int64");

    nrbf::Document text;
    // A root without a class has no name to put in the message, so the text speaks of the save
    // file root instead.
    text.root = "not an object";
    EXPECT_EQ(nrbf::RootObject(text).error(), "save file root: expected an object, found String");
}

}  // namespace
