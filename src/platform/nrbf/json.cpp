#include "platform/nrbf/json.h"

#include <chrono>
#include <cstdio>
#include <deque>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <unordered_set>

#include "platform/nrbf/codec.h"
#include "platform/nrbf/collections.h"

namespace nrbf {

namespace {

using Json = nlohmann::ordered_json;

// Deeper objects are cut off and listed under "$deferred", so dumping stays well inside the
// stack however long a chain of references the file has.
constexpr int kMaxJsonDepth = 48;

std::string TwoDigits(int64_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", static_cast<int>(v));
    return buf;
}

// "2024-02-29T00:25:10.1234567Z": Z for UTC, +local for local time, nothing when not given.
std::string DateTimeText(const DateTime& t) {
    using namespace std::chrono;
    constexpr int64_t kTicksPerDay = 864000000000;
    constexpr int64_t kDaysTo1970 = 719162;  // 0001-01-01 to 1970-01-01
    const auto ticks = static_cast<int64_t>(t.ticks);
    const int64_t day = ticks / kTicksPerDay;
    int64_t rest = ticks % kTicksPerDay;
    const year_month_day ymd{sys_days{days{day - kDaysTo1970}}};
    char buf[128];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02d.%07d",
                  static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()), static_cast<int>(rest / 36000000000),
                  static_cast<int>(rest / 600000000 % 60), static_cast<int>(rest / 10000000 % 60),
                  static_cast<int>(rest % 10000000));
    std::string s = buf;
    if (t.kind == 1) s += "Z";
    if (t.kind >= 2) s += "+local";
    return s;
}

// "-1.02:03:04.0000005", the way .NET prints a TimeSpan.
std::string TimeSpanText(const TimeSpan& t) {
    const bool negative = t.ticks < 0;
    // Magnitude as unsigned so INT64_MIN does not overflow.
    uint64_t m = negative ? 0 - static_cast<uint64_t>(t.ticks) : static_cast<uint64_t>(t.ticks);
    const uint64_t fraction = m % 10000000;
    m /= 10000000;
    std::string s = negative ? "-" : "";
    if (m >= 86400) s += std::to_string(m / 86400) + ".";
    s += TwoDigits(static_cast<int64_t>(m / 3600 % 24)) + ":" +
         TwoDigits(static_cast<int64_t>(m / 60 % 60)) + ":" +
         TwoDigits(static_cast<int64_t>(m % 60));
    if (fraction) {
        char buf[16];
        std::snprintf(buf, sizeof buf, ".%07u", static_cast<unsigned>(fraction));
        s += buf;
    }
    return s;
}

class Dumper {
  public:
    explicit Dumper(const Document& doc) : doc_(doc) { CountReferences(); }

    std::string Run() {
        Json root = Render(doc_.root, 0);
        if (!deferred_.empty()) {
            Json more = Json::object();
            while (!deferred_.empty()) {
                int32_t id = deferred_.front();
                deferred_.pop_front();
                more[std::to_string(id)] = RenderNode(id, 0);
            }
            root = Json{{"$root", std::move(root)}, {"$deferred", std::move(more)}};
        }
        // Strings hold whatever bytes the file had; bad UTF-8 shows as U+FFFD.
        return root.dump(2, ' ', false, Json::error_handler_t::replace);
    }

  private:
    void CountReferences() {
        auto count = [&](const Value& v) {
            if (auto ref = v.AsRef()) ++refs_[ref->id];
        };
        count(doc_.root);
        for (const auto& [id, node] : doc_.nodes()) {
            if (const auto* obj = std::get_if<Object>(&node)) {
                for (const Member& m : obj->members)
                    count(m.value);
            } else {
                for (const Value& v : std::get<Array>(node).items)
                    count(v);
            }
        }
    }

    bool Shared(int32_t id) const {
        auto it = refs_.find(id);
        return it != refs_.end() && it->second > 1;
    }

    Json Render(const Value& v, int depth) {
        return std::visit(
            [&](const auto& x) -> Json {
                using T = std::decay_t<decltype(x)>;
                if constexpr (std::is_same_v<T, Null>) {
                    return nullptr;
                } else if constexpr (std::is_same_v<T, Ref>) {
                    return RenderRef(x.id, depth);
                } else if constexpr (std::is_same_v<T, Char>) {
                    std::string s;
                    codec::AppendUtf8(s, codec::IsSurrogate(x.unit) ? 0xFFFD : x.unit);
                    return s;
                } else if constexpr (std::is_same_v<T, Decimal>) {
                    return x.text;  // as text: a JSON number would round it
                } else if constexpr (std::is_same_v<T, DateTime>) {
                    return DateTimeText(x);
                } else if constexpr (std::is_same_v<T, TimeSpan>) {
                    return TimeSpanText(x);
                } else {
                    return x;
                }
            },
            v.storage());
    }

    Json RenderRef(int32_t id, int depth) {
        if (!doc_.Find(id)) return Json{{"$missing", id}};
        if (!emitted_.insert(id).second) return Json{{"$ref", id}};
        if (depth >= kMaxJsonDepth) {
            deferred_.push_back(id);
            return Json{{"$ref", id}};
        }
        return RenderNode(id, depth);
    }

    // Lists and string dictionaries show as plain JSON arrays and objects unless their parts
    // are shared with something else; then they show as any other object.
    Json RenderNode(int32_t id, int depth) {
        const Node& node = *doc_.Find(id);
        if (const auto* arr = std::get_if<Array>(&node))
            return WithId(id, RenderItems(arr->items, depth));
        const Object& obj = std::get<Object>(node);
        const Value self = Ref{id};
        if (auto items = AsList(doc_, self); items && !PartsShared(obj, "_items")) {
            MarkPart(obj, "_items");
            return WithId(id, RenderItems(*items, depth));
        }
        if (auto entries = AsStringDictionary(doc_, self);
            entries && !PartsShared(obj, "KeyValuePairs")) {
            MarkPart(obj, "KeyValuePairs");
            Json out = Json::object();
            if (Shared(id)) out["$id"] = id;
            for (const auto& [key, value] : *entries)
                out[key] = Render(value, depth + 1);
            return out;
        }
        Json out = Json::object();
        if (Shared(id)) out["$id"] = id;
        out["$type"] = obj.className;
        for (const Member& m : obj.members) {
            // Repeated member names (never from .NET) keep the first.
            if (!out.contains(m.name)) out[m.name] = Render(m.value, depth + 1);
        }
        return out;
    }

    Json RenderItems(const std::vector<Value>& items, int depth) {
        Json out = Json::array();
        for (const Value& v : items)
            out.push_back(Render(v, depth + 1));
        return out;
    }

    // A shared array or list has no key to carry its id, so it is wrapped.
    Json WithId(int32_t id, Json values) {
        if (!Shared(id)) return values;
        return Json{{"$id", id}, {"$values", std::move(values)}};
    }

    // Whether the array behind a list or dictionary is referred to from elsewhere too, or
    // already shown; for a dictionary, the same of each pair. (Items of a list are values in
    // their own right, not parts.)
    bool PartsShared(const Object& obj, const char* member) const {
        auto taken = [&](int32_t id) { return Shared(id) || emitted_.count(id) > 0; };
        const Member* m = obj.Find(member);
        auto ref = m ? m->value.AsRef() : std::nullopt;
        if (!ref) return false;
        if (taken(ref->id)) return true;
        if (std::string_view(member) != "KeyValuePairs") return false;
        for (const Value& v : doc_.FindArray(ref->id)->items) {
            if (auto r = v.AsRef(); r && taken(r->id)) return true;
        }
        return false;
    }

    void MarkPart(const Object& obj, const char* member) {
        const Member* m = obj.Find(member);
        auto ref = m ? m->value.AsRef() : std::nullopt;
        if (!ref) return;
        emitted_.insert(ref->id);
        if (std::string_view(member) != "KeyValuePairs") return;
        for (const Value& v : doc_.FindArray(ref->id)->items) {
            if (auto r = v.AsRef()) emitted_.insert(r->id);
        }
    }

    const Document& doc_;
    std::unordered_map<int32_t, int> refs_;
    std::unordered_set<int32_t> emitted_;
    std::deque<int32_t> deferred_;
};

}  // namespace

std::string ToJson(const Document& doc) {
    try {
        return Dumper(doc).Run();
    } catch (const std::exception& e) {
        return Json{{"$error", e.what()}}.dump(2);
    }
}

}  // namespace nrbf
