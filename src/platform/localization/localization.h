#pragma once
// Phrase tables and the current language.
//
// Every word the player sees is a phrase name looked up in the table of the current language
// ("assets/lang/en.json" for "English", "assets/lang/ru.json" for "Russian": one JSON object of
// phrase name -> text). A phrase that a table lacks is reported as absent (empty optional), which
// several screens rely on to fall back to a default phrase. The first language comes from the
// system locale (LANGUAGE, LC_ALL, LC_MESSAGES, LANG: "ru…" gives Russian, anything else English);
// a language the player chooses is remembered in the preferences under "Language".
//
// Plural forms. A phrase that holds a count writes the words that agree with it as a selector
// "{name|form|form...}", where name is the placeholder that carries the number ("c", "m", "p" in
// goal texts, "0", "1"... for Format's arguments) and the forms follow the language's order:
//   English: one|other           ("{c|train|trains}": 1 train, 0 / 2 / 21 trains)
//   Russian: one|few|many        ("{c|поезд|поезда|поездов}"): one for numbers ending in 1 but
//            not 11 (1, 21, 101), few for endings 2-4 but not 12-14 (2, 22, 104), many for the
//            rest (0, 5-20, 25, 111)
// The number is placed as usual by its own placeholder, so a goal reads
//   "deliver {c} {c|train|trains} before {oy}"  /  "доставить {c} {c|поезд|поезда|поездов} до
//   {oy}".
// A selector with fewer forms than the language has takes its last form; a selector whose number
// is not known (no such goal, no such argument, not an integer) stays as written, like any
// placeholder. Phrases without selectors read as they always did.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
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
    // Plural selectors "{0|…}" agree with the integer arguments, in the current language (or
    // the one given).
    static std::string Format(const std::string& text, const std::vector<std::string>& args);
    static std::string Format(const std::string& text, const std::vector<std::string>& args,
                              const std::string& language);

    // The plural form of n in language ("English", "Russian"): its 0-based place in a selector's
    // list (English: 0 one, 1 other; Russian: 0 one, 1 few, 2 many). Negative n as its size.
    static size_t PluralForm(const std::string& language, int64_t n);
    // Replaces every selector "{name|…}" in text by the form that agrees with n in language.
    static std::string ApplyPlural(std::string text, const std::string& name, int64_t n,
                                   const std::string& language);

    // A phrase table's text: one JSON object of phrase name -> text (entries that are not text
    // are skipped). None, and why in error, when it is not such an object.
    static std::optional<std::map<std::string, std::string>> ParseTable(std::string_view json,
                                                                        std::string& error);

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
