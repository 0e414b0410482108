#include "engine/prefs/player_prefs.h"

#include <cstdio>
#include <map>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/core/application.h"
#include "engine/core/atomic_file.h"

namespace engine {

namespace {
using Value = std::variant<int32_t, float, std::string>;
struct Store {
    bool loaded = false;
    bool dirty = false;
    std::map<std::string, Value> values;  // sorted, so the file is stable
};
Store& S() {
    static Store s;
    return s;
}

void Load() {
    Store& s = S();
    if (s.loaded) return;
    s.loaded = true;
    s.values.clear();
    std::string path = PlayerPrefs::FilePath();
    auto text = ReadFileText(path, 4u << 20);
    if (!text) return;
    try {
        nlohmann::json j = nlohmann::json::parse(*text);
        if (!j.is_object()) throw std::runtime_error("not an object");
        for (auto& [k, v] : j.at("int").items())
            s.values[k] = v.get<int32_t>();
        for (auto& [k, v] : j.at("float").items())
            s.values[k] = v.get<float>();
        for (auto& [k, v] : j.at("string").items())
            s.values[k] = v.get<std::string>();
    } catch (const std::exception&) {
        // Kept for whoever wants to look; the player gets the defaults.
        s.values.clear();
        RenameReplace(path, path + ".bad");
        std::fprintf(stderr, "railwright: preferences file %s is damaged; kept as %s.bad\n",
                     path.c_str(), path.c_str());
    }
}

template <class T>
T Get(const std::string& key, const T& def) {
    Load();
    auto it = S().values.find(key);
    if (it == S().values.end()) return def;
    if (auto* v = std::get_if<T>(&it->second)) return *v;
    return def;
}

void Put(const std::string& key, Value v) {
    Load();
    S().values[key] = std::move(v);
    S().dirty = true;
}
}  // namespace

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
    S().dirty |= S().values.erase(key) > 0;
}

void PlayerPrefs::DeleteAll() {
    Load();
    S().values.clear();
    S().dirty = true;
}

bool PlayerPrefs::Save() {
    Load();
    nlohmann::json j = {{"int", nlohmann::json::object()},
                        {"float", nlohmann::json::object()},
                        {"string", nlohmann::json::object()}};
    for (auto& [k, v] : S().values) {
        if (auto* i = std::get_if<int32_t>(&v)) j["int"][k] = *i;
        if (auto* f = std::get_if<float>(&v)) j["float"][k] = *f;
        if (auto* str = std::get_if<std::string>(&v)) j["string"][k] = *str;
    }
    FileResult r = WriteFileAtomic(
        FilePath(), j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
    if (r.ok) S().dirty = false;
    return r.ok;
}

bool PlayerPrefs::SaveIfChanged() {
    return !S().dirty || Save();
}

void PlayerPrefs::Reload() {
    S() = Store{};
}

}  // namespace engine
