/*
 * Keeps typed preferences in one process-wide map, filled from the JSON file by the first call
 * that needs it and written back by Save. The getters and setters run Load first, so a value is
 * never put into a map that a later load would clear. A key holds one value of one type, and
 * setting it with another type replaces it. Changes live in memory, marked by the dirty flag,
 * until a save succeeds. The store has no lock, so it must not be used from two threads at once.
 */
#include "engine/prefs/player_prefs.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/core/application.h"
#include "engine/core/data_file.h"
#include "engine/core/data_writer.h"

namespace engine {

namespace {
constexpr size_t kMaxPrefsBytes = 4u << 20;

using Value = std::variant<int32_t, float, std::string>;
struct Store {
    bool loaded = false;
    bool dirty = false;
    std::map<std::string, Value> values;  // sorted, so the file is stable
};
// Built on first call, so preferences also work from another file's static initialiser.
Store& S() {
    static Store s;
    return s;
}

// The file's values, or why it is not a preferences file. Only what Save writes is accepted:
// an object of the three sections, each value of its section's type and range.
std::string Parse(std::span<const uint8_t> bytes, std::map<std::string, Value>& out) {
    // With exceptions switched off by the last argument, a syntax error comes back as a discarded
    // value instead of a throw.
    nlohmann::json j = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (j.is_discarded()) return "not JSON";
    if (!j.is_object()) return "not a JSON object";
    for (auto& [section, _] : j.items())
        if (section != "int" && section != "float" && section != "string")
            return "unknown section \"" + section + "\"";
    // Filled aside and moved to out only at the end, so a file refused halfway leaves nothing
    // behind.
    std::map<std::string, Value> values;
    // All three sections must be present, even if empty. They share one map, so a key found in two
    // sections keeps the value of the later one.
    for (const char* section : {"int", "float", "string"}) {
        auto it = j.find(section);
        if (it == j.end() || !it->is_object()) return std::string("no object \"") + section + "\"";
        for (auto& [k, v] : it->items()) {
            const std::string where = std::string(section) + "." + k;
            if (section[0] == 'i') {
                // A number written as 3.0 is a float to the JSON library and is refused here.
                if (!v.is_number_integer()) return where + " is not an integer";
                // Unsigned values above the int64 range compare as such, not wrapped.
                if (v.is_number_unsigned()
                        ? v.get<uint64_t>() > INT32_MAX
                        : v.get<int64_t>() < INT32_MIN || v.get<int64_t>() > INT32_MAX)
                    return where + " is out of range";
                values[k] = static_cast<int32_t>(v.get<int64_t>());
            } else if (section[0] == 'f') {
                // Whole numbers are accepted too: 2 loads as 2.0f.
                if (!v.is_number()) return where + " is not a number";
                // Checked as a double before narrowing: 1e39 is finite here but beyond a float's
                // range of about 3.4e38.
                const double d = v.get<double>();
                if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
                    return where + " is out of range";
                values[k] = static_cast<float>(d);
            } else {
                if (!v.is_string()) return where + " is not a string";
                values[k] = v.get<std::string>();
            }
        }
    }
    out = std::move(values);
    return {};
}

void Load() {
    Store& s = S();
    if (s.loaded) return;
    // Set before the read, so a missing or damaged file is not tried again on each access; Reload
    // clears it.
    s.loaded = true;
    s.values.clear();
    // A damaged file is kept aside and said by the file layer; the backup or the defaults apply.
    ReadDataFile(
        PlayerPrefs::FilePath(),
        [&](std::span<const uint8_t> bytes) { return Parse(bytes, s.values); }, kMaxPrefsBytes);
}

// No conversion between types: a key stored as the integer 3 and read through GetFloat gives the
// default.
template <class T>
T Get(const std::string& key, const T& def) {
    Load();
    auto it = S().values.find(key);
    if (it == S().values.end()) return def;
    if (auto* v = std::get_if<T>(&it->second)) return *v;
    return def;
}

// Marks the store dirty even when the new value equals the old one.
void Put(const std::string& key, Value v) {
    Load();
    S().values[key] = std::move(v);
    S().dirty = true;
}
}  // namespace

bool PlayerPrefs::IsValidFile(std::span<const uint8_t> bytes) {
    std::map<std::string, Value> ignored;
    return Parse(bytes, ignored).empty();
}

std::string PlayerPrefs::FilePath() {
    return Application::DataFile("prefs.json");
}

int32_t PlayerPrefs::GetInt(const std::string& key, int32_t d) {
    return Get<int32_t>(key, d);
}
void PlayerPrefs::SetInt(const std::string& key, int32_t v) {
    Put(key, v);
}
float PlayerPrefs::GetFloat(const std::string& key, float d) {
    return Get<float>(key, d);
}
void PlayerPrefs::SetFloat(const std::string& key, float v) {
    Put(key, v);
}
std::string PlayerPrefs::GetString(const std::string& key, const std::string& d) {
    return Get<std::string>(key, d);
}
void PlayerPrefs::SetString(const std::string& key, const std::string& v) {
    Put(key, v);
}

bool PlayerPrefs::HasKey(const std::string& key) {
    Load();
    return S().values.count(key) > 0;
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    Load();
    // The |= keeps an earlier unsaved change pending when this key does not exist.
    S().dirty |= S().values.erase(key) > 0;
}

void PlayerPrefs::DeleteAll() {
    Load();
    S().values.clear();
    S().dirty = true;
}

bool PlayerPrefs::Save() {
    Load();
    // The sections are created even when they stay empty, because Parse refuses a file that lacks
    // one.
    nlohmann::json j = {{"int", nlohmann::json::object()},
                        {"float", nlohmann::json::object()},
                        {"string", nlohmann::json::object()}};
    for (auto& [k, v] : S().values) {
        if (auto* i = std::get_if<int32_t>(&v)) j["int"][k] = *i;
        if (auto* f = std::get_if<float>(&v)) j["float"][k] = *f;
        if (auto* str = std::get_if<std::string>(&v)) j["string"][k] = *str;
    }
    // A failure is said by the file layer, once until saving works again.
    const bool ok = SaveDataFile(
        FilePath(), j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
    // After a failure the flag stays as it was, so SaveIfChanged tries again.
    if (ok) S().dirty = false;
    return ok;
}

bool PlayerPrefs::SaveIfChanged() {
    // Needs no Load: before the first access nothing can be dirty.
    return !S().dirty || Save();
}

void PlayerPrefs::Reload() {
    // Unsaved changes are dropped along with the loaded values.
    S() = Store{};
}

}  // namespace engine
