#pragma once
// Phrase tables and the current language.
//
// Every word the player sees is a phrase name looked up in the table of the current language
// ("assets/lang/en.json" for "English", "assets/lang/ru.json" for "Russian": one JSON object of
// phrase name -> text). A phrase that a table lacks is reported as absent (empty optional), which
// several screens rely on to fall back to a default phrase. The first language comes from the
// system locale (LANGUAGE, LC_ALL, LC_MESSAGES, LANG: "ru…" gives Russian, anything else English);
// a language the player chooses is remembered in the preferences under "Language".

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace game {

class LocalizedBehaviour;

class Localization {
  public:
    static Localization& GetInstance();
    static void Clear();

    // "English" or "Russian".
    const std::string& GetLanguage() const { return language_; }
    // Makes lang current (unknown names are refused), remembers it, and tells every localized
    // component.
    bool SetLanguage(const std::string& lang);
    static const std::vector<std::string>& Languages();

    std::optional<std::string> GetTranslation(const std::string& phrase) const;
    // The translation, or the phrase name itself when absent (so a missing text shows up).
    std::string Get(const std::string& phrase) const;
    bool Has(const std::string& phrase) const { return GetTranslation(phrase).has_value(); }

    // Fills "{0}", "{1}"… with args; "{}" takes the next argument in turn. Unmatched braces stay.
    static std::string Format(const std::string& text, const std::vector<std::string>& args);

    // Replaces the tables (tests, tools). Keys: language names.
    void SetTables(std::map<std::string, std::map<std::string, std::string>> tables);

    void Register(LocalizedBehaviour* c);
    void Unregister(LocalizedBehaviour* c);

    // The language the system locale asks for.
    static std::string SystemLanguage();

  private:
    Localization();
    void LoadTables();
    void Notify();

    std::string language_;
    std::map<std::string, std::map<std::string, std::string>> tables_;
    std::vector<LocalizedBehaviour*> listeners_;  // registration order
    static inline Localization* instance_ = nullptr;
};

// A component that shows a phrase: it is told the translation when it is enabled and whenever
// the language changes.
class LocalizedBehaviour : public engine::Component {
  public:
    std::string phraseName;
    // The translation of phraseName in the current language, or none.
    virtual void UpdateTranslation(const std::optional<std::string>& translation) = 0;

    void OnEnable() override;
    void OnDisable() override;
    void RefreshTranslation();
};

}  // namespace game
