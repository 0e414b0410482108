/*
 * Turns fixed expected records into NRBF documents and turns documents back into records to
 * compare them. A record type has an Expected function for its values, a Build overload and a Read
 * function, and MakeCase binds these into a Case whose check returns an empty string or a message.
 * The money, level and quest cases go through the game's own conversion functions. Readers fetch
 * their fields through a FieldReader and look at its error once at the end, so a nested reader has
 * to pass its own failure up to its parent.
 */
#include "check_cases.h"

#include <bit>
#include <limits>
#include <optional>
#include <sstream>

#include "hangar/quest_progress_file.h"
#include "level/level_save_file.h"
#include "platform/nrbf/collections.h"
#include "platform/nrbf/json.h"
#include "platform/nrbf/view.h"
#include "progress/game_money_file.h"

namespace nrbf_check {

namespace {

using nrbf::MemberType;
using nrbf::Typed;
using nrbf::Value;

// Used both to name classes when building and to check the root's class when reading, so the two
// sides can't drift apart.
std::string Cls(const std::string& name) {
    return "Railwright.Check." + name;
}

// A missing string becomes a null Value, which stays distinct from an empty string.
Value OptString(const std::optional<std::string>& s) {
    return s ? Value(*s) : Value();
}

// ---- records

struct Small {
    std::string id;
    int32_t count = 0;
    bool operator==(const Small&) const = default;
};

// The defaulted comparison covers every field, so a new field needs a line in both Build and
// ReadFlat, or the case fails as soon as its expected value isn't the default.
struct Flat {
    bool flag = false;
    uint8_t u8 = 0;
    int8_t i8 = 0;
    char16_t ch = 0;
    int16_t i16 = 0;
    uint16_t u16 = 0;
    int32_t i32 = 0;
    uint32_t u32 = 0;
    int64_t i64 = 0;
    uint64_t u64 = 0;
    uint32_t f32 = 0;  // bits, so -0 and denormals compare exactly
    uint64_t f64 = 0;
    // Kept as text, so the scale counts too: "1234.5600" and "1234.56" are different values here.
    std::string money, debt;  // decimals
    nrbf::DateTime when;
    nrbf::TimeSpan span;
    std::optional<std::string> missing, name, unicode;
    int32_t difficulty = 0;  // enum Difficulty
    bool operator==(const Flat&) const = default;
};

// An outer optional stands for a null reference in place of the whole list, and the inner one in
// parts for a null item. An empty vector is a third state that must not turn into null.
struct Holder {
    std::optional<std::string> label;
    std::optional<std::vector<int32_t>> scores;  // List<int>
    std::optional<std::vector<int32_t>> raw;     // int[]
    std::optional<Small> part;
    std::optional<std::vector<std::optional<Small>>> parts;  // List<Small>
    bool lastPartIsFirst = false;                            // the same object, not a copy
    bool operator==(const Holder&) const = default;
};

struct Roster {
    std::optional<std::vector<std::optional<std::string>>> names;  // List<string>
    std::optional<std::vector<std::optional<std::string>>> empty;
    bool operator==(const Roster&) const = default;
};

struct Shop {
    // Class name of the recorded comparer. Expected values may give only its start, for
    // comparers whose name differs between .NET versions.
    std::string itemsComparer;
    // A vector of pairs and not a map, so the comparison also covers the order of the entries.
    std::vector<std::pair<std::string, Small>> items;
    std::string countsComparer;
    std::vector<std::pair<std::string, int32_t>> counts;
    // Not symmetric: the record read from a file must be on the left and the expected one on the
    // right, as MakeCase writes it. A recorded "System.OrdinalComparer" matches the expected start
    // "System.Ordinal", but not the other way round.
    bool operator==(const Shop& expected) const {
        return itemsComparer.starts_with(expected.itemsComparer) && items == expected.items &&
               countsComparer.starts_with(expected.countsComparer) && counts == expected.counts;
    }
};

// ---- expected values, the same as Cases.cs

Flat ExpectedFlat() {
    // Mostly limits of the types, so a reader or writer that picks the wrong width or sign changes
    // at least one value.
    Flat f;
    f.flag = true;
    f.u8 = 255;
    f.i8 = -128;
    f.ch = u'\u20AC';
    f.i16 = -32768;
    f.u16 = 65535;
    f.i32 = std::numeric_limits<int32_t>::min();
    f.u32 = 4000000000u;
    f.i64 = std::numeric_limits<int64_t>::min() + 1;
    f.u64 = std::numeric_limits<uint64_t>::max();
    f.f32 = std::bit_cast<uint32_t>(-3.40282347e38f);
    // The smallest positive double, a denormal whose bit pattern is 1. Flushing denormals to zero
    // would lose it.
    f.f64 = std::bit_cast<uint64_t>(4.9406564584124654e-324);
    f.money = "1234.5600";
    // The lowest value a .NET decimal can hold, -(2^96 - 1), which fits no 64-bit integer and no
    // double exactly.
    f.debt = "-79228162514264337593543950335";
    f.when = nrbf::DateTime{638447631101234567ull, 1};
    f.span = nrbf::TimeSpan{-123456789012345};
    f.missing = std::nullopt;
    f.name = "Ada";
    // The last character lies above U+FFFF: four bytes in UTF-8, but a surrogate pair in a .NET
    // string.
    f.unicode = "Z\xC3\xBCrich \xE2\x86\x92 \xF0\x9F\x9A\x82";  // "Zürich → 🚂"
    f.difficulty = 2;
    return f;
}

Holder ExpectedHolderNulls() {
    // Everything but the label stays null, so Build has to write a typed null for each of the
    // other members.
    Holder h;
    h.label = "nothing here";
    return h;
}

Holder ExpectedHolderFull() {
    Holder h;
    h.scores = std::vector<int32_t>{3, -1, std::numeric_limits<int32_t>::max()};
    // Empty, not null: it must come back as an array of length 0.
    h.raw = std::vector<int32_t>{};
    h.part = Small{"solo", 1};
    // The first and last items have equal fields with a null between them. Equality alone can't
    // show whether they are one object, which is why lastPartIsFirst is kept apart.
    h.parts = std::vector<std::optional<Small>>{Small{"a", 7}, std::nullopt, Small{"a", 7}};
    h.lastPartIsFirst = true;
    return h;
}

Roster ExpectedRoster() {
    Roster r;
    // "north" comes twice and a null sits between other items, so both repeated strings and gaps
    // are covered.
    r.names = std::vector<std::optional<std::string>>{"north", "south", std::nullopt, "north",
                                                      "Z\xC3\xBCrich"};
    r.empty = std::vector<std::optional<std::string>>{};
    return r;
}

Shop ExpectedShop() {
    Shop s;
    s.itemsComparer = nrbf::DefaultStringComparerClassName();
    // Not in alphabetical order, so sorting the entries on the way would show up as a difference.
    // The counts are left empty to cover a dictionary without entries.
    s.items = {{"tender", {"coal", 12}}, {"caboose", {"red", 1}}};
    s.countsComparer = nrbf::DefaultStringComparerClassName();
    return s;
}

Shop ExpectedShopCustom() {
    Shop s;
    // Differs from the default comparer's name, so Comparer adds an object of this class to the
    // document for items, while counts keeps the default.
    s.itemsComparer = Cls("KeyComparer");
    s.items = {{"Tender", {"coal", 12}}};
    s.countsComparer = nrbf::DefaultStringComparerClassName();
    s.counts = {{"a", 1}, {"B", 2}};
    return s;
}

// Mono writes this one only: it cannot read its own ordinal comparers back.
Shop ExpectedShopOrdinal() {
    Shop s;
    s.itemsComparer = nrbf::DefaultStringComparerClassName();
    // Only the start of a class name; Shop's comparison accepts any recorded name that begins with
    // it.
    s.countsComparer = "System.Ordinal";
    s.counts = {{"x", 5}};
    return s;
}

// ---- records to documents

Typed AddSmall(nrbf::Document& doc, const Small& s) {
    // Every call adds a new object and returns a typed reference to it. Two slots share one object
    // only if the same returned value is put in both.
    nrbf::Object o(Cls("Small"), kLibrary);
    o.Add("id", MemberType::String(), s.id).Add("count", s.count);
    return doc.Add(std::move(o));
}

// The types passed or deduced here are what ReadFlat asks for by name, so a change of type has to
// be made in both. MakeEnum gets the document as well because an enum value is stored as an object
// of its own.
nrbf::Document Build(const Flat& f) {
    nrbf::Document doc;
    nrbf::Object o(Cls("Flat"), kLibrary);
    o.Add("flag", f.flag)
        .Add("u8", f.u8)
        .Add("i8", f.i8)
        .Add("ch", nrbf::Char{f.ch})
        .Add("i16", f.i16)
        .Add("u16", f.u16)
        .Add("i32", f.i32)
        .Add("u32", f.u32)
        .Add("i64", f.i64)
        .Add("u64", f.u64)
        .Add("f32", std::bit_cast<float>(f.f32))
        .Add("f64", std::bit_cast<double>(f.f64))
        .Add("money", nrbf::Decimal{f.money})
        .Add("debt", nrbf::Decimal{f.debt})
        .Add("when", f.when)
        .Add("span", f.span)
        .Add("missing", MemberType::String(), OptString(f.missing))
        .Add("name", MemberType::String(), OptString(f.name))
        .Add("unicode", MemberType::String(), OptString(f.unicode))
        .Add("difficulty", nrbf::MakeEnum(doc, Cls("Difficulty"), kLibrary, f.difficulty));
    doc.SetRoot(doc.Add(std::move(o)));
    return doc;
}

nrbf::Document Build(const Holder& h) {
    nrbf::Document doc;
    const MemberType smallType = MemberType::Class(Cls("Small"), kLibrary);
    const MemberType intType = MemberType::Primitive(nrbf::PrimitiveType::Int32);
    nrbf::Object o(Cls("Holder"), kLibrary);
    o.Add("label", MemberType::String(), OptString(h.label));
    // A null member still has to declare its type, so the null branch spells out the list class
    // that MakeList would have given.
    o.Add("scores", h.scores ? nrbf::MakeList(doc, *h.scores)
                             : Typed{MemberType::SystemClass(nrbf::ListClassName(intType)), {}});
    o.Add("raw", h.raw ? nrbf::MakeArray(doc, *h.raw) : Typed{MemberType::ArrayOf(intType), {}});
    o.Add("part", h.part ? AddSmall(doc, *h.part) : Typed{smallType, {}});
    if (h.parts) {
        std::vector<Value> items;
        for (const auto& p : *h.parts)
            items.push_back(p ? AddSmall(doc, *p).value : Value());
        // The loop gave the last slot an object of its own. Copying the first slot's reference
        // over it makes both name one object, which ReadHolder then recognizes. Needs at least one
        // item, since front() and back() are undefined on an empty vector.
        if (h.lastPartIsFirst) items.back() = items.front();
        o.Add("parts", nrbf::MakeList(doc, smallType, std::move(items)));
    } else {
        o.Add("parts", MemberType::SystemClass(nrbf::ListClassName(smallType)), Value());
    }
    // The root goes in last because its members hold references that exist only once the parts
    // have been added.
    doc.SetRoot(doc.Add(std::move(o)));
    return doc;
}

nrbf::Document Build(const Roster& r) {
    nrbf::Document doc;
    nrbf::Object o(Cls("Roster"), kLibrary);
    // Both lists must be set: the loop dereferences the pointer and then the optional without a
    // check, which holds for the one Roster used here.
    for (const auto& [name, list] : {std::pair{"names", &r.names}, std::pair{"empty", &r.empty}}) {
        std::vector<Value> items;
        for (const auto& s : **list)
            items.push_back(OptString(s));
        o.Add(name, nrbf::MakeList(doc, MemberType::String(), std::move(items)));
    }
    doc.SetRoot(doc.Add(std::move(o)));
    return doc;
}

// No value means the dictionary keeps its default comparer. Any other name becomes an object of
// that class without members, which is enough because ReadShop looks only at its class name.
std::optional<Typed> Comparer(nrbf::Document& doc, const std::string& className) {
    if (className == nrbf::DefaultStringComparerClassName()) return std::nullopt;
    return doc.Add(nrbf::Object(className, kLibrary));
}

nrbf::Document Build(const Shop& s) {
    nrbf::Document doc;
    nrbf::StringDictionary items, counts;
    // The Small objects are added first and the entries keep only the references to them.
    for (const auto& [key, small] : s.items)
        items.emplace_back(key, AddSmall(doc, small).value);
    for (const auto& [key, n] : s.counts)
        counts.emplace_back(key, n);
    nrbf::Object o(Cls("Shop"), kLibrary);
    o.Add("items", nrbf::MakeStringDictionary(doc, MemberType::Class(Cls("Small"), kLibrary),
                                              std::move(items), Comparer(doc, s.itemsComparer)));
    o.Add("counts",
          nrbf::MakeStringDictionary(doc, MemberType::Primitive(nrbf::PrimitiveType::Int32),
                                     std::move(counts), Comparer(doc, s.countsComparer)));
    doc.SetRoot(doc.Add(std::move(o)));
    return doc;
}

// ---- documents to records

nrbf::Result<nrbf::FieldReader> Root(const nrbf::Document& doc, const std::string& className) {
    // Checks the root's class before any field is read, so a file of the wrong kind gives one
    // clear message and not a missing member.
    auto root = nrbf::RootObject(doc);
    if (!root) return nrbf::Error{root.error()};
    if (root->className() != Cls(className)) {
        return nrbf::Error{"root is " + root->className() + ", expected " + Cls(className)};
    }
    return nrbf::FieldReader(*root);
}

// Null is a valid result and no error. Failures are reported to the parent reader, so callers need
// only check that one. After a failed field a Small with defaults is still returned, and the
// caller must drop it once the parent isn't ok.
std::optional<Small> ReadSmall(nrbf::FieldReader& parent, const nrbf::Value& v) {
    if (v.IsNull()) return std::nullopt;
    auto obj = nrbf::AsObject(parent.view().document(), v);
    if (!obj) {
        parent.Fail(obj.error());
        return std::nullopt;
    }
    nrbf::FieldReader r(*obj);
    // Braces fix the order of evaluation from left to right, so if both fields are bad, the error
    // kept is the one for id.
    Small s{r.Get<std::string>("id"), r.Get<int32_t>("count")};
    if (!r.ok()) parent.Fail(r.error());
    return s;
}

nrbf::Result<Flat> ReadFlat(const nrbf::Document& doc) {
    auto root = Root(doc, "Flat");
    if (!root) return nrbf::Error{root.error()};
    // Refers into root, which must therefore live as long as r is used.
    nrbf::FieldReader& r = *root;
    Flat f;
    f.flag = r.Get<bool>("flag");
    f.u8 = r.Get<uint8_t>("u8");
    f.i8 = r.Get<int8_t>("i8");
    f.ch = r.Get<nrbf::Char>("ch").unit;
    f.i16 = r.Get<int16_t>("i16");
    f.u16 = r.Get<uint16_t>("u16");
    f.i32 = r.Get<int32_t>("i32");
    f.u32 = r.Get<uint32_t>("u32");
    f.i64 = r.Get<int64_t>("i64");
    f.u64 = r.Get<uint64_t>("u64");
    // Back to bits at once; comparing as floats would call 0 and -0 equal and no NaN equal to
    // itself.
    f.f32 = std::bit_cast<uint32_t>(r.Get<float>("f32"));
    f.f64 = std::bit_cast<uint64_t>(r.Get<double>("f64"));
    f.money = r.Get<nrbf::Decimal>("money").text;
    f.debt = r.Get<nrbf::Decimal>("debt").text;
    f.when = r.Get<nrbf::DateTime>("when");
    f.span = r.Get<nrbf::TimeSpan>("span");
    f.missing = r.NullableString("missing");
    f.name = r.NullableString("name");
    f.unicode = r.NullableString("unicode");
    f.difficulty = static_cast<int32_t>(r.Enum("difficulty"));
    // One check is enough for all the reads above: the reader remembers its first error and
    // returns defaults from then on.
    if (!r.ok()) return nrbf::Error{r.error()};
    return f;
}

nrbf::Result<Holder> ReadHolder(const nrbf::Document& doc) {
    auto root = Root(doc, "Holder");
    if (!root) return nrbf::Error{root.error()};
    nrbf::FieldReader& r = *root;
    Holder h;
    h.label = r.NullableString("label");
    h.scores = r.List<int32_t>("scores");
    h.raw = r.PlainArray<int32_t>("raw");
    // Fetched as a raw Value because ReadSmall has to tell null from a reference and follow the
    // latter itself.
    h.part = ReadSmall(r, r.Get<Value>("part"));
    // Without a list the optional stays empty. If that came from an error and not from null, the
    // check at the end reports it.
    if (auto parts = r.ListValues("parts")) {
        h.parts.emplace();
        for (const Value& v : *parts)
            h.parts->push_back(ReadSmall(r, v));
        // Compares references, not contents. A single item is trivially both first and last, so
        // the size must exceed 1, and AsRef rules out two nulls, which would also compare equal.
        h.lastPartIsFirst =
            parts->size() > 1 && parts->front().AsRef() && parts->front() == parts->back();
    }
    if (!r.ok()) return nrbf::Error{r.error()};
    return h;
}

nrbf::Result<Roster> ReadRoster(const nrbf::Document& doc) {
    auto root = Root(doc, "Roster");
    if (!root) return nrbf::Error{root.error()};
    Roster ro;
    // Asks for optional strings, so a null item comes back as an empty optional and keeps its
    // place in the list.
    ro.names = root->List<std::optional<std::string>>("names");
    ro.empty = root->List<std::optional<std::string>>("empty");
    if (!root->ok()) return nrbf::Error{root->error()};
    return ro;
}

nrbf::Result<Shop> ReadShop(const nrbf::Document& doc) {
    auto root = Root(doc, "Shop");
    if (!root) return nrbf::Error{root.error()};
    nrbf::FieldReader& r = *root;
    Shop s;
    // Goes from the member to the dictionary object and on to its Comparer, reading only the class
    // name. The inner reader d is separate from r, so its error has to be handed over.
    auto comparerOf = [&](const char* member) -> std::string {
        auto dict = r.Child(member);
        if (!dict) return {};
        nrbf::FieldReader d(*dict);
        auto comparer = d.Child("Comparer");
        if (!d.ok()) r.Fail(d.error());
        return comparer ? comparer->className() : "";
    };
    s.itemsComparer = comparerOf("items");
    s.countsComparer = comparerOf("counts");
    // A dictionary that can't be read counts as empty here, so the loop does nothing and the error
    // in r decides the result.
    for (const auto& [key, v] : r.Dictionary("items").value_or(nrbf::StringDictionary{})) {
        // A null value adds no entry, so items ends up shorter than expected and the comparison
        // fails.
        if (auto small = ReadSmall(r, v)) s.items.emplace_back(key, *small);
    }
    for (const auto& [key, v] : r.Dictionary("counts").value_or(nrbf::StringDictionary{})) {
        // Entries arrive as untyped values, so each is checked for Int32 here, and the key goes
        // into the message to show which one is wrong. The 0 used after a failure never gets out,
        // because r.ok() is then false.
        auto n = nrbf::As<int32_t>(v);
        if (!n) r.Fail("counts[" + key + "]: " + n.error());
        s.counts.emplace_back(key, n.value_or(0));
    }
    if (!r.ok()) return nrbf::Error{r.error()};
    return s;
}

// The level save "save_level.dat", through the game's own mapping.
nrbf::Document Build(const game::LevelSerializer::Serial& s) {
    // Has to stay above MakeCase: the type belongs to namespace game, so argument-dependent lookup
    // wouldn't find an overload in this namespace that is declared after the template.
    return game::LevelSaveToDocument(s);
}

// Both lambdas hold their own copy of the expected record, because the Case outlives the
// arguments. With monoOnly set, build stays an empty function, which callers must test before they
// call it.
template <typename T, typename ReadFn>
Case MakeCase(std::string name, T expected, ReadFn read, bool monoOnly = false) {
    std::function<nrbf::Document()> build;
    if (!monoOnly) build = [expected] { return Build(expected); };
    return Case{name, build, [expected, read](const nrbf::Document& doc) -> std::string {
                    auto got = read(doc);
                    // A read error is returned as it is; the JSON dump is added only when the file
                    // could be read but its values differ.
                    if (!got) return got.error();
                    if (*got == expected) return "";
                    return "fields differ from the expected record; the file holds:\n" +
                           nrbf::ToJson(doc);
                }};
}

// The progress record "save.dat", through the game's own mapping.
game::GameMoney ExpectedGameMoney(bool withRestrictions) {
    game::GameMoney g;
    g.money = -37;
    g.count = 412;
    g.year = 1893;
    g.level = 17;
    g.goal_money = 520;
    g.goal_count = -1;
    g.goal_year = 1900;
    g.over_money = -1;
    g.over_year = 1927;
    g.countSpeedUp = 3;
    g.playerLevel = 1;
    g.money_in_beg_level = 150;
    g.train_in_beg_level = 400;
    g.levelRepeatStatus = 2;
    // Otherwise the member keeps its default, which the null case then expects to find after
    // reading.
    if (withRestrictions) g.rails_build_restrictions = std::vector<int32_t>{3, -1, 0, 2, 5, 1};
    // Larger than 2^32, so passing through a 32-bit integer would change it.
    g.timeWhenFirstAd = 13'412'345'678LL;
    g.countAd = 4;
    return g;
}

// Apart from MakeCase because GameMoneyFromDocument fills an existing object and returns a status,
// where MakeCase wants a function that returns the record.
Case GameMoneyCase(std::string name, bool withRestrictions) {
    game::GameMoney expected = ExpectedGameMoney(withRestrictions);
    return Case{name, [expected] { return game::GameMoneyToDocument(expected); },
                [expected](const nrbf::Document& doc) -> std::string {
                    game::GameMoney got;
                    // In the null case a conversion that merely skipped a null member would leave
                    // this {9} behind and fail the comparison.
                    got.rails_build_restrictions = std::vector<int32_t>{9};  // must be replaced
                    nrbf::Status st = game::GameMoneyFromDocument(doc, got);
                    if (!st) return st.error();
                    if (got == expected) return "";
                    return "fields differ from the expected record; the file holds:\n" +
                           nrbf::ToJson(doc);
                }};
}

// The same values as LevelSave in Cases.cs.
game::LevelSerializer::Serial ExpectedLevelSave(bool withWaiting) {
    using game::ColorOfTrain;
    using LS = game::LevelSerializer;
    LS::Serial s;
    s.railInfo = {{3, 4, 315, false, 1}, {5, 6, 135, true, 2}};
    s.activeSwitchInfo = {{45032, true, false}};
    s.cityInfo = {{true, true, 45, 2, 7, false, 1, 1.25f}, {false, false, 315, 8, 1, true, 0, 0}};
    s.crashInfo = {{150.5f, 0, -12.25f, {1135056, 315034}}};
    LS::LocomotiveInfo t;
    t.fCurSpeed = 17.5f;
    t.fMaxSpeed = 20;
    t.fForce = 120;
    t.iPrefabNum = 3;
    t.full_distance = 1234.5f;
    t.position_on_rail = 8.75f;
    t.cur_rail = 315034;
    t.direction_onrail = -1;
    t.direction = 1;
    LS::CarriageInfo c1;
    c1.iPrefabNum = 13;
    c1.position_on_rail = 0.5f;
    c1.cur_rail = 315034;
    c1.direction_onrail = -1;
    c1.length_of_end_point = 2.25f;
    c1.x = 40.5f;
    c1.ry = 315;
    // Starts as a copy, so x, ry and the end point length are the same in both carriages; only the
    // three fields set below differ.
    LS::CarriageInfo c2 = c1;
    c2.iPrefabNum = 0;
    c2.cur_rail = 1135056;
    c2.direction_onrail = 1;
    t.listCarriages = {c1, c2};
    t.blocked_rails_beg = {315034};
    t.blocked_rails_end = {1135056, 315034};
    t.length_of_end_point = -1.5f;
    t.m_curColor = ColorOfTrain::multicolor;
    t.curRailColor = ColorOfTrain::unknown;
    t.x = 44.25f;
    t.y = 0.5f;
    t.z = -3;
    t.rx = 0;
    t.ry = 135;
    t.rz = 0;
    // Only four fields are set. The others go through the conversion with their default values,
    // and the list of carriages stays empty.
    LS::LocomotiveInfo repair;
    repair.iPrefabNum = 50;
    repair.cur_rail = 45920;  // Yellow's hidden piece
    repair.m_curColor = ColorOfTrain::repair;
    repair.curRailColor = ColorOfTrain::Yellow;
    s.locoInfo = {t, repair};
    // Without it the list is null and not empty, and the two level cases differ in this and in
    // stageNextTrain.
    if (withWaiting) s.listOfBisyTrains = std::vector<int32_t>{0, 1, 0, 2, 0, 0, 0};
    s.whenNextTrain = 12.5f;
    s.stageNextTrain = withWaiting ? 0 : 3;
    s.paramMulticolorExpress = 1;
    return s;
}

// The hangar's progress "quest_progress.dat", through the game's own mapping.
game::QuestProgress ExpectedQuestProgress() {
    game::QuestProgress p;
    // The bare index expression in the inner loop is there for its effect: it inserts a default
    // entry, so every group exists in both records even when nothing has been done in it.
    for (auto* groups : {&p.currentProgress, &p.prevProgress}) {
        for (const auto& g : game::QuestGroups())
            (*groups)[g];
        (*groups)["Quest2"].isFinished = true;
        (*groups)["Quest2"].mainMedal = "MedalQuest2";
    }
    // A detail may occur twice, so the list must keep duplicates and order. The previous progress
    // holds just one, so mixing up the two records would be noticed.
    p.currentProgress["Quest3"].listOfDetail = {"Q3_Boiler", "Q3_Cab", "Q3_Boiler"};
    p.prevProgress["Quest3"].listOfDetail = {"Q3_Boiler"};
    return p;
}

// Both quest cases expect the same values. The one with monoOnly has no build function, so it can
// only check a file that was written elsewhere.
Case QuestProgressCase(std::string name, bool monoOnly) {
    game::QuestProgress expected = ExpectedQuestProgress();
    std::function<nrbf::Document()> build;
    if (!monoOnly) build = [expected] { return game::QuestProgressToDocument(expected); };
    return Case{name, build, [expected](const nrbf::Document& doc) -> std::string {
                    game::QuestProgress got;
                    nrbf::Status st = game::QuestProgressFromDocument(doc, got);
                    if (!st) return st.error();
                    if (got == expected) return "";
                    return "fields differ from the expected record; the file holds:\n" +
                           nrbf::ToJson(doc);
                }};
}

}  // namespace

const std::vector<Case>& Cases() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Each name is also a file stem and must be unique, or two cases would share one file.
    static const std::vector<Case> cases = {
        MakeCase("flat", ExpectedFlat(), ReadFlat),
        MakeCase("holder_nulls", ExpectedHolderNulls(), ReadHolder),
        MakeCase("holder_full", ExpectedHolderFull(), ReadHolder),
        MakeCase("roster", ExpectedRoster(), ReadRoster),
        MakeCase("shop", ExpectedShop(), ReadShop),
        MakeCase("shop_custom", ExpectedShopCustom(), ReadShop),
        MakeCase("shop_ordinal", ExpectedShopOrdinal(), ReadShop, true),
        GameMoneyCase("save_dat_null_restrictions", false),
        GameMoneyCase("save_dat_restrictions", true),
        MakeCase("save_level_dat", ExpectedLevelSave(true), game::LevelSaveFromDocument),
        MakeCase("save_level_dat_null_waiting", ExpectedLevelSave(false),
                 game::LevelSaveFromDocument),
        QuestProgressCase("quest_progress", false),
        QuestProgressCase("quest_progress_legacy_comparer", true),
    };
    return cases;
}

}  // namespace nrbf_check
