/*
 * Translates a level record to an NRBF document and back. A Fields overload for each record type
 * hands its members, by name and reference, to a callback; AddRecord and ReadRecord pass different
 * callbacks over the same lists, so both directions agree on names and order. Both recurse,
 * because a locomotive holds carriages. Writing reports no errors. Reading collects them in two
 * places, the FieldReader for a record's own members and a string for nested entries, and a result
 * is returned only when both are clear.
 */
#include "level/level_save_file.h"

#include <cmath>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/nrbf/collections.h"
#include "platform/nrbf/view.h"
#include "progress/game_money_file.h"

namespace game {

namespace {

using Serial = LevelSerializer::Serial;
using CityInfo = LevelSerializer::CityInfo;
using CrashInfo = LevelSerializer::CrashInfo;
using CarriageInfo = LevelSerializer::CarriageInfo;
using LocomotiveInfo = LevelSerializer::LocomotiveInfo;

// These names are written to the stream and compared exactly on reading, so changing one makes
// existing saves unreadable.
constexpr const char* kRailInfoClass = "LevelSerializer+RailInfo";
constexpr const char* kActiveSwitchInfoClass = "LevelSerializer+ActiveSwitchInfo";
constexpr const char* kCityInfoClass = "LevelSerializer+CityInfo";
constexpr const char* kCrashInfoClass = "LevelSerializer+CrashInfo";
constexpr const char* kCarriageInfoClass = "LevelSerializer+CarriageInfo";
constexpr const char* kLocomotiveInfoClass = "LevelSerializer+LocomotiveInfo";

// Every field of a record, in file order.
template <class Fn>
void Fields(RailInfo& r, Fn&& fn) {
    // The string is the member's name in the file, and the C++ type of the reference picks its
    // encoding and checks. Renaming, reordering or retyping a member therefore changes the file
    // format.
    fn("ceilx", r.ceilx);
    fn("ceilz", r.ceilz);
    fn("rotation", r.rotation);
    fn("isQuarter", r.isQuarter);
    fn("iType", r.iType);
}
template <class Fn>
void Fields(ActiveSwitchInfo& r, Fn&& fn) {
    fn("iIndex", r.iIndex);
    fn("bQuarter", r.bQuarter);
    fn("bBeg", r.bBeg);
}
template <class Fn>
void Fields(CityInfo& r, Fn&& fn) {
    fn("bLeft", r.bLeft);
    fn("bIsQuarter", r.bIsQuarter);
    fn("bRotation", r.bRotation);
    fn("ceilx", r.ceilx);
    fn("ceilz", r.ceilz);
    fn("blocked", r.blocked);
    fn("countTrains", r.countTrains);
    fn("fTimeTrain", r.fTimeTrain);
}
template <class Fn>
void Fields(CrashInfo& r, Fn&& fn) {
    fn("x", r.x);
    fn("y", r.y);
    fn("z", r.z);
    fn("blocked_rails_remove", r.blocked_rails_remove);
}
// The shared tail of carriage and locomotive records. Both call it last, and since call order is
// file order, a member added after it would land behind the pose.
template <class Record, class Fn>
void Pose(Record& r, Fn&& fn) {
    fn("x", r.x);
    fn("y", r.y);
    fn("z", r.z);
    fn("rx", r.rx);
    fn("ry", r.ry);
    fn("rz", r.rz);
}
template <class Fn>
void Fields(CarriageInfo& r, Fn&& fn) {
    fn("iPrefabNum", r.iPrefabNum);
    fn("prev_distance_locomotive", r.prev_distance_locomotive);
    fn("position_on_rail", r.position_on_rail);
    fn("cur_rail", r.cur_rail);
    fn("direction_onrail", r.direction_onrail);
    fn("length_of_end_point", r.length_of_end_point);
    Pose(r, fn);
}
template <class Fn>
void Fields(LocomotiveInfo& r, Fn&& fn) {
    fn("fCurSpeed", r.fCurSpeed);
    fn("fMaxSpeed", r.fMaxSpeed);
    fn("fForce", r.fForce);
    fn("iPrefabNum", r.iPrefabNum);
    fn("full_distance", r.full_distance);
    fn("position_on_rail", r.position_on_rail);
    fn("cur_rail", r.cur_rail);
    fn("direction_onrail", r.direction_onrail);
    fn("direction", r.direction);
    // The one member that holds further records: visiting it sends the writer into AddRecords and
    // the reader into ReadRecords for CarriageInfo.
    fn("listCarriages", r.listCarriages);
    fn("blocked_rails_beg", r.blocked_rails_beg);
    fn("blocked_rails_end", r.blocked_rails_end);
    fn("blocked_rails_remove", r.blocked_rails_remove);
    fn("length_of_end_point", r.length_of_end_point);
    fn("m_curColor", r.m_curColor);
    fn("curRailColor", r.curRailColor);
    Pose(r, fn);
}

// A new record type needs a branch here as well as a Fields overload, since both directions look
// up the class name through this function.
template <class R>
constexpr const char* ClassOf() {
    if constexpr (std::is_same_v<R, RailInfo>) return kRailInfoClass;
    if constexpr (std::is_same_v<R, ActiveSwitchInfo>) return kActiveSwitchInfoClass;
    if constexpr (std::is_same_v<R, CityInfo>) return kCityInfoClass;
    if constexpr (std::is_same_v<R, CrashInfo>) return kCrashInfoClass;
    if constexpr (std::is_same_v<R, CarriageInfo>) return kCarriageInfoClass;
    if constexpr (std::is_same_v<R, LocomotiveInfo>) return kLocomotiveInfoClass;
}

nrbf::MemberType ClassType(const char* name) {
    return nrbf::MemberType::Class(name, kGameLibrary);
}

// Takes the number as wide as it was read, so that it is judged before being narrowed to the enum.
// It accepts unknown; whether that makes sense for a given member is left to LevelSaveProblem.
bool KnownColor(int64_t v) {
    return (v >= 1 && v <= 6) || v == static_cast<int64_t>(ColorOfTrain::repair) ||
           v == static_cast<int64_t>(ColorOfTrain::multicolor) ||
           v == static_cast<int64_t>(ColorOfTrain::unknown);
}

// ---- writing ----

template <class R>
nrbf::Value AddRecord(nrbf::Document& doc, const R& in);

// Keeps the order of the items, which carries meaning: the restore gives the city at index i the
// colour i + 1.
template <class R>
std::vector<nrbf::Value> AddRecords(nrbf::Document& doc, const std::vector<R>& items) {
    std::vector<nrbf::Value> refs;
    refs.reserve(items.size());
    for (const R& r : items)
        refs.push_back(AddRecord(doc, r));
    return refs;
}

// Nested arrays and carriages enter the document while the fields are visited, before the record
// that refers to them. The returned value is what the parent stores for this record.
template <class R>
nrbf::Value AddRecord(nrbf::Document& doc, const R& in) {
    // Fields needs mutable references because the reader fills members through them; the copy lets
    // the same overload serve a const record.
    R r = in;
    nrbf::Object obj(ClassOf<R>(), kGameLibrary);
    Fields(r, [&](const char* name, auto& field) {
        using T = std::decay_t<decltype(field)>;
        if constexpr (std::is_same_v<T, ColorOfTrain>) {
            obj.Add(name, nrbf::MakeEnum(doc, kColorOfTrainEnum, kGameLibrary,
                                         static_cast<uint8_t>(field)));
        } else if constexpr (std::is_same_v<T, std::vector<int32_t>>) {
            obj.Add(name, nrbf::MakeArray(doc, field));
        } else if constexpr (std::is_same_v<T, std::vector<CarriageInfo>>) {
            // Carriages are a plain array of their class, unlike the top-level lists, which go
            // through AddList.
            obj.Add(name,
                    nrbf::MakeArray(doc, ClassType(kCarriageInfoClass), AddRecords(doc, field)));
        } else {
            obj.Add(name, nrbf::Value(field));
        }
    });
    return doc.Add(std::move(obj)).value;
}

// The element type comes from R rather than from the items, so an empty vector still gives a
// correctly typed list.
template <class R>
nrbf::Typed AddList(nrbf::Document& doc, const std::vector<R>& items) {
    return nrbf::MakeList(doc, ClassType(ClassOf<R>()), AddRecords(doc, items));
}

// ---- reading ----

template <class R>
std::optional<R> ReadRecord(const nrbf::Document& doc, const nrbf::Value& v, std::string& error);

// The records a list or array holds; a null list or array is an empty one, a null entry is
// damage.
template <class R>
std::vector<R> ReadRecords(const nrbf::Document& doc,
                           const std::optional<std::vector<nrbf::Value>>& values,
                           const char* member, std::string& error) {
    std::vector<R> out;
    // An earlier failure stops the work here, so the caller can read several lists in a row with
    // one error string and still report the first problem.
    if (!values || !error.empty()) return out;
    out.reserve(values->size());
    for (size_t i = 0; i < values->size() && error.empty(); ++i) {
        // A separate string lets each level put its own position in front. A bad first carriage of
        // the third train reads "locoInfo entry 2: listCarriages entry 0: " and then the reason.
        std::string itemError;
        std::optional<R> r = ReadRecord<R>(doc, (*values)[i], itemError);
        if (!r) {
            error = std::string(member) + " entry " + std::to_string(i) + ": " + itemError;
            break;
        }
        out.push_back(std::move(*r));
    }
    return out;
}

// Expects error to be empty on entry: text already in it would skip the fields and make the result
// nullopt.
template <class R>
std::optional<R> ReadRecord(const nrbf::Document& doc, const nrbf::Value& v, std::string& error) {
    auto view = nrbf::AsObject(doc, v);
    if (!view) {
        error = view.error();
        return std::nullopt;
    }
    if (view->className() != ClassOf<R>()) {
        error = "expected a " + std::string(ClassOf<R>()) + ", found " + view->className();
        return std::nullopt;
    }
    nrbf::FieldReader f(*view);
    R r;
    Fields(r, [&](const char* name, auto& field) {
        using T = std::decay_t<decltype(field)>;
        // After the first failure the remaining fields are skipped and keep whatever R starts
        // with. That does no harm, because the half-filled record is dropped at the end.
        if (!f.ok() || !error.empty()) return;
        if constexpr (std::is_same_v<T, ColorOfTrain>) {
            const int64_t c = f.Enum(name);
            if (f.ok() && !KnownColor(c))
                f.Fail(std::string(name) + " is no colour: " + std::to_string(c));
            field = static_cast<ColorOfTrain>(c);
        } else if constexpr (std::is_same_v<T, std::vector<int32_t>>) {
            // A null array becomes an empty one here, so a record read this way does not tell the
            // two apart.
            field = f.PlainArray<int32_t>(name).value_or(std::vector<int32_t>{});
        } else if constexpr (std::is_same_v<T, std::vector<CarriageInfo>>) {
            std::optional<std::vector<nrbf::Value>> items;
            // A null member leaves items unset, which ReadRecords turns into an empty vector; a
            // member that is no array is a failure.
            if (f.ok() && !view->IsNull(name)) {
                auto arr = view->GetArray(name);
                if (arr)
                    items = std::move(*arr);
                else
                    f.Fail(arr.error());
            }
            if (f.ok()) field = ReadRecords<CarriageInfo>(doc, items, name, error);
        } else {
            field = f.Get<T>(name);
            if constexpr (std::is_same_v<T, float>) {
                // NaN and infinity are valid float encodings, so the type check alone would let
                // them through to the level.
                if (f.ok() && !std::isfinite(field))
                    f.Fail(std::string(name) + " is not a finite number");
            } else if constexpr (std::is_same_v<T, int8_t>) {
                // Every signed byte of the records is a direction.
                if (f.ok() && field != 1 && field != -1)
                    f.Fail(std::string(name) + " is " + std::to_string(field) + ", not +1 or -1");
            }
        }
    });
    // A nested failure already sits in error with its position, so the reader's own message is
    // used only when there is none.
    if (!f.ok() && error.empty()) error = f.error();
    if (!error.empty()) return std::nullopt;
    return r;
}

}  // namespace

// The root goes in last because it needs the references of the five lists. The order of the Add
// calls is the member order in the file.
nrbf::Document LevelSaveToDocument(const Serial& s) {
    nrbf::Document doc;
    nrbf::Object obj(kLevelSaveClass, kGameLibrary);
    obj.Add("railInfo", AddList(doc, s.railInfo));
    obj.Add("activeSwitchInfo", AddList(doc, s.activeSwitchInfo));
    obj.Add("cityInfo", AddList(doc, s.cityInfo));
    obj.Add("crashInfo", AddList(doc, s.crashInfo));
    obj.Add("locoInfo", AddList(doc, s.locoInfo));
    if (s.listOfBisyTrains) {
        obj.Add("listOfBisyTrains", nrbf::MakeArray(doc, *s.listOfBisyTrains));
    } else {
        // Null carries no type of its own, so the declared array type is passed beside it.
        obj.Add("listOfBisyTrains", nrbf::MemberType::PrimitiveArray(nrbf::PrimitiveType::Int32),
                nrbf::Null{});
    }
    obj.Add("whenNextTrain", s.whenNextTrain);
    obj.Add("stageNextTrain", s.stageNextTrain);
    obj.Add("paramMulticolorExpress", s.paramMulticolorExpress);
    doc.SetRoot(doc.Add(std::move(obj)));
    return doc;
}

// Reads all the members first and judges afterwards. Nothing in s counts until both error and f
// have been checked below.
nrbf::Result<Serial> LevelSaveFromDocument(const nrbf::Document& doc) {
    auto root = nrbf::RootObject(doc);
    if (!root) return nrbf::Error{root.error()};
    if (root->className() != kLevelSaveClass)
        return nrbf::Error{"the file holds a " + root->className() + ", not a level save"};
    nrbf::FieldReader f(*root);
    std::string error;
    Serial s;
    s.railInfo = ReadRecords<RailInfo>(doc, f.ListValues("railInfo"), "railInfo", error);
    s.activeSwitchInfo = ReadRecords<ActiveSwitchInfo>(doc, f.ListValues("activeSwitchInfo"),
                                                       "activeSwitchInfo", error);
    s.cityInfo = ReadRecords<CityInfo>(doc, f.ListValues("cityInfo"), "cityInfo", error);
    s.crashInfo = ReadRecords<CrashInfo>(doc, f.ListValues("crashInfo"), "crashInfo", error);
    s.locoInfo = ReadRecords<LocomotiveInfo>(doc, f.ListValues("locoInfo"), "locoInfo", error);
    // Stays optional: null is kept as nullopt, and the restore then copies no waiting trains from
    // the record.
    s.listOfBisyTrains = f.PlainArray<int32_t>("listOfBisyTrains");
    s.whenNextTrain = f.Get<float>("whenNextTrain");
    s.stageNextTrain = f.Get<int32_t>("stageNextTrain");
    s.paramMulticolorExpress = f.Get<int32_t>("paramMulticolorExpress");
    if (!error.empty()) return nrbf::Error{error};
    if (!f.ok()) return nrbf::Error{f.error()};
    // The root's members do not pass through ReadRecord, so its float needs the finite test
    // repeated here.
    if (!std::isfinite(s.whenNextTrain)) return nrbf::Error{"whenNextTrain is not finite"};
    // The restore copies these entries into a fixed-size array with std::copy, which checks no
    // bounds, so a longer list must be refused here. A null list skips the test.
    if (s.listOfBisyTrains && s.listOfBisyTrains->size() != kBisyTrainsEntries) {
        return nrbf::Error{"listOfBisyTrains has " + std::to_string(s.listOfBisyTrains->size()) +
                           " entries, not 7"};
    }
    return s;
}

}  // namespace game
