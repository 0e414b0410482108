/*
 * Holds a phrase table per language and the current language in one shared instance, and refreshes
 * the enabled localized components when either changes. The instance is built at first use: it
 * loads both tables, then takes the saved language if it is a known one, or else the system's.
 * Components register when enabled and unregister when disabled, and Notify walks that list.
 */
#include "platform/localization/localization.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/core/atomic_file.h"
#include "engine/prefs/player_prefs.h"
#include "engine/resources/resources.h"

namespace game {

namespace {
const char* kPrefKey = "Language";

std::map<std::string, std::string> LoadTable(const std::string& resource) {
    auto path = engine::Resources::FindFile(resource, {".json"});
    if (!path) {
        engine::Resources::ReportMissing("missing phrase table", resource);
        return {};
    }
    // Stands as the reason when the file cannot be read; ParseTable overwrites it when the text is
    // bad. Either way the caller gets an empty table, so lookups find nothing and Get shows phrase
    // names.
    std::string error = "unreadable";
    std::optional<std::map<std::string, std::string>> table;
    if (auto text = engine::ReadFileText(*path)) table = Localization::ParseTable(*text, error);
    if (!table) {
        engine::Resources::ReportMissing("damaged phrase table (" + error + ")", *path);
        return {};
    }
    return std::move(*table);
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

// References from GetInstance dangle after this. The next call builds a new instance with no
// listeners, so components that stay enabled are not told of changes until they are enabled again.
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
        // The first variable that is not empty decides alone: LANGUAGE=en with LANG=ru_RU.UTF-8
        // gives English.
        if (!v || !*v) continue;
        std::string s(v);
        return s.rfind("ru", 0) == 0 ? "Russian" : "English";
    }
    return "English";
}

bool Localization::SetLanguage(const std::string& lang) {
    const auto& langs = Languages();
    if (std::find(langs.begin(), langs.end(), lang) == langs.end()) return false;
    // Saved before the comparison below, so that choosing the language already in use, perhaps
    // taken from the locale, is remembered too.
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

std::string Localization::Format(const std::string& text, const std::vector<std::string>& args) {
    return Format(text, args, GetInstance().GetLanguage());
}

void Localization::SetTables(std::map<std::string, std::map<std::string, std::string>> tables) {
    tables_ = std::move(tables);
    Notify();
}

void Localization::Register(LocalizedBehaviour* c) {
    // A component listed twice would be refreshed twice.
    if (std::find(listeners_.begin(), listeners_.end(), c) == listeners_.end())
        listeners_.push_back(c);
}

void Localization::Unregister(LocalizedBehaviour* c) {
    std::erase(listeners_, c);
}

void Localization::Notify() {
    // A copy: an update may enable or disable other localized components.
    std::vector<LocalizedBehaviour*> now = listeners_;
    // The check against the live list skips components that an earlier refresh unregistered and
    // that may be gone. Those enabled meanwhile are not in the copy, but OnEnable has already
    // refreshed them.
    for (LocalizedBehaviour* c : now)
        if (std::find(listeners_.begin(), listeners_.end(), c) != listeners_.end())
            c->RefreshTranslation();
}

void LocalizedBehaviour::OnEnable() {
    Localization::GetInstance().Register(this);
    // The language may have changed while the component was disabled and not listening.
    RefreshTranslation();
}

void LocalizedBehaviour::OnDisable() {
    Localization::GetInstance().Unregister(this);
}

void LocalizedBehaviour::RefreshTranslation() {
    UpdateTranslation(Localization::GetInstance().GetTranslation(phraseName));
}

}  // namespace game
