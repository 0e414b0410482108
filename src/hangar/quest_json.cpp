// The hangar's JSON readers: the catalogue and the progress files of older versions. They only
// parse text, so that they can be checked on their own.

#include <nlohmann/json.hpp>

#include "hangar/quest_train_info.h"

namespace game {

using Train = QuestTrainInfo::Train;

namespace {
// A text member, or "" when it is missing or not text (json's value() would throw).
std::string TextMember(const nlohmann::json& j, const char* key) {
    // The iterator is tested before it is read, so a missing key and a value of another type end
    // the same way.
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}
}  // namespace

// Only a wrong outer shape fails the whole text, with the reason in error. Inside, a train that is
// not an object is dropped, and one without a "parts" array is kept with no parts.
std::optional<std::vector<Train>> QuestTrainInfo::ParseCatalogue(const std::string& text,
                                                                 std::string& error) {
    // The last argument turns exceptions off: broken text gives a discarded value, tested next.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("Trains") || !j["Trains"].is_array()) {
        error = "not an object with a \"Trains\" array";
        return std::nullopt;
    }
    std::vector<Train> out;
    for (const auto& jt : j["Trains"]) {
        if (!jt.is_object()) continue;
        Train t;
        t.Name = TextMember(jt, "Name");
        t.Medal = TextMember(jt, "Medal");
        t.Rails = TextMember(jt, "Rails");
        if (jt.contains("parts") && jt["parts"].is_array()) {
            for (const auto& jp : jt["parts"]) {
                // The key must be tested first, as operator[] on a const json does not allow a
                // missing one.
                if (!jp.is_object() || !jp.contains("Name") || !jp["Name"].is_string()) continue;
                // A missing price counts as 0. One that is not a whole number, such as 1.5 or "5",
                // becomes kNoDetail + 1. The conditional makes a copy, which the reference keeps
                // alive.
                const auto& price = jp.contains("Price") ? jp["Price"] : nlohmann::json(0);
                t.parts.push_back({jp["Name"].get<std::string>(), price.is_number_integer()
                                                                      ? price.get<int32_t>()
                                                                      : kNoDetail + 1});
            }
        }
        out.push_back(std::move(t));
    }
    return out;
}

// Gathers the repaired parts' names from all trains into one flat list, in file order and with
// duplicates kept; which train a part belonged to is lost.
std::optional<std::vector<std::string>> QuestTrainInfoFromOldToNewFormat::ReadOldFile(
    const std::string& text, std::string& error) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    std::vector<std::string> names;
    // No "in_game" means nothing was repaired: an empty list, not a failure.
    if (!j.contains("in_game")) return names;
    if (!j["in_game"].is_array()) {
        error = "\"in_game\" is not an array";
        return std::nullopt;
    }
    for (const auto& train : j["in_game"]) {
        if (!train.is_object() || !train.contains("parts_repaired")) continue;
        const auto& parts = train["parts_repaired"];
        if (!parts.is_array()) continue;
        for (const auto& part : parts) {
            if (part.is_object() && part.contains("NameView") && part["NameView"].is_string())
                names.push_back(part["NameView"].get<std::string>());
        }
    }
    return names;
}

}  // namespace game
