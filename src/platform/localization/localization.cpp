#include "platform/localization/localization.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/core/atomic_file.h"
#include "engine/prefs/player_prefs.h"
#include "engine/resources/resources.h"

namespace game {

namespace {
const char* kPrefKey = "Language";

std::map<std::string, std::string> LoadTable(const std::string& resource) {
    std::map<std::string, std::string> out;
    auto path = engine::Resources::FindFile(resource, {".json"});
    if (!path) {
        engine::Resources::ReportMissing("missing phrase table", resource);
        return out;
    }
    auto text = engine::ReadFileText(*path);
    try {
        nlohmann::json j = nlohmann::json::parse(text.value_or(""));
        for (auto& [k, v] : j.items())
            if (v.is_string()) out[k] = v.get<std::string>();
    } catch (const std::exception&) {
        engine::Resources::ReportMissing("damaged phrase table", *path);
    }
    return out;
}
}  // namespace

const std::vector<std::string>& Localization::Languages() {
    static const std::vector<std::string> langs = {"English", "Russian"};
    return langs;
}

Localization& Localization::GetInstance() {
    if (!instance_) instance_ = new Localization();
    return *instance_;
}

void Localization::Clear() {
    delete instance_;
    instance_ = nullptr;
}

Localization::Localization() {
    LoadTables();
    std::string saved = engine::PlayerPrefs::GetString(kPrefKey, "");
    const auto& langs = Languages();
    language_ =
        std::find(langs.begin(), langs.end(), saved) != langs.end() ? saved : SystemLanguage();
}

void Localization::LoadTables() {
    tables_["English"] = LoadTable("lang/en");
    tables_["Russian"] = LoadTable("lang/ru");
}

std::string Localization::SystemLanguage() {
    for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || !*v) continue;
        std::string s(v);
        return s.rfind("ru", 0) == 0 ? "Russian" : "English";
    }
    return "English";
}

bool Localization::SetLanguage(const std::string& lang) {
    const auto& langs = Languages();
    if (std::find(langs.begin(), langs.end(), lang) == langs.end()) return false;
    engine::PlayerPrefs::SetString(kPrefKey, lang);
    engine::PlayerPrefs::Save();
    if (lang == language_) return true;
    language_ = lang;
    Notify();
    return true;
}

std::optional<std::string> Localization::GetTranslation(const std::string& phrase) const {
    auto t = tables_.find(language_);
    if (t == tables_.end()) return std::nullopt;
    auto it = t->second.find(phrase);
    if (it == t->second.end()) return std::nullopt;
    return it->second;
}

std::string Localization::Get(const std::string& phrase) const {
    return GetTranslation(phrase).value_or(phrase);
}

size_t Localization::PluralForm(const std::string& language, int64_t n) {
    const uint64_t v = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
    if (language == "Russian") {
        const uint64_t ten = v % 10, hundred = v % 100;
        if (ten == 1 && hundred != 11) return 0;
        if (ten >= 2 && ten <= 4 && (hundred < 12 || hundred > 14)) return 1;
        return 2;
    }
    return v == 1 ? 0 : 1;
}

std::string Localization::ApplyPlural(std::string text, const std::string& name, int64_t n,
                                      const std::string& language) {
    const std::string open = "{" + name + "|";
    const size_t form = PluralForm(language, n);
    for (size_t at = text.find(open); at != std::string::npos; at = text.find(open, at)) {
        const size_t close = text.find('}', at);
        if (close == std::string::npos) break;
        // The forms between the first '|' and the closing brace.
        std::vector<std::string> forms;
        size_t from = at + open.size();
        for (size_t bar; (bar = text.find('|', from)) < close; from = bar + 1)
            forms.push_back(text.substr(from, bar - from));
        forms.push_back(text.substr(from, close - from));
        const std::string& chosen = forms[std::min(form, forms.size() - 1)];
        text.replace(at, close + 1 - at, chosen);
        at += chosen.size();
    }
    return text;
}

namespace {
// The integer an argument holds, if it is one (an optional sign, then digits only).
std::optional<int64_t> AsInteger(const std::string& s) {
    size_t i = s.size() > 1 && (s[0] == '-' || s[0] == '+') ? 1 : 0;
    if (i == s.size() || s.size() - i > 18) return std::nullopt;
    for (size_t k = i; k < s.size(); ++k)
        if (s[k] < '0' || s[k] > '9') return std::nullopt;
    return std::stoll(s);
}
}  // namespace

std::string Localization::Format(const std::string& source, const std::vector<std::string>& args) {
    std::string text = source;
    if (text.find('|') != std::string::npos) {
        const std::string& language = GetInstance().GetLanguage();
        for (size_t i = 0; i < args.size(); ++i)
            if (auto n = AsInteger(args[i]))
                text = ApplyPlural(std::move(text), std::to_string(i), *n, language);
    }
    std::string out;
    out.reserve(text.size());
    size_t next = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{') {
            size_t close = text.find('}', i + 1);
            if (close != std::string::npos) {
                std::string inner = text.substr(i + 1, close - i - 1);
                bool digits = !inner.empty() && inner.size() < 4 &&
                              std::all_of(inner.begin(), inner.end(),
                                          [](char c) { return c >= '0' && c <= '9'; });
                size_t index = inner.empty() ? next++ : digits ? std::stoul(inner) : args.size();
                if ((inner.empty() || digits) && index < args.size()) {
                    out += args[index];
                    i = close;
                    continue;
                }
            }
        }
        out += text[i];
    }
    return out;
}

void Localization::SetTables(std::map<std::string, std::map<std::string, std::string>> tables) {
    tables_ = std::move(tables);
    Notify();
}

void Localization::Register(LocalizedBehaviour* c) {
    if (std::find(listeners_.begin(), listeners_.end(), c) == listeners_.end())
        listeners_.push_back(c);
}

void Localization::Unregister(LocalizedBehaviour* c) {
    std::erase(listeners_, c);
}

void Localization::Notify() {
    // A copy: an update may enable or disable other localized components.
    std::vector<LocalizedBehaviour*> now = listeners_;
    for (LocalizedBehaviour* c : now)
        if (std::find(listeners_.begin(), listeners_.end(), c) != listeners_.end())
            c->RefreshTranslation();
}

void LocalizedBehaviour::OnEnable() {
    Localization::GetInstance().Register(this);
    RefreshTranslation();
}

void LocalizedBehaviour::OnDisable() {
    Localization::GetInstance().Unregister(this);
}

void LocalizedBehaviour::RefreshTranslation() {
    UpdateTranslation(Localization::GetInstance().GetTranslation(phraseName));
}

}  // namespace game
