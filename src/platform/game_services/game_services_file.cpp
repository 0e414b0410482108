/*
 * Converts the game-services record to JSON text and back. Reading parses without exceptions,
 * checks each value and returns the first complaint, with an empty string for success. Both
 * directions take the state names from StateName, so a name that is written can be read again.
 */
#include "platform/game_services/game_services_file.h"

#include <optional>

#include <nlohmann/json.hpp>

namespace game {

namespace {

const char* StateName(AchievementState s) {
    switch (s) {
        case AchievementState::Hidden:
            return "hidden";
        case AchievementState::Revealed:
            return "revealed";
        case AchievementState::Unlocked:
            return "unlocked";
    }
    return "hidden";
}

// Matching is exact, so "Unlocked" with a capital gives none.
std::optional<AchievementState> ParseState(const std::string& s) {
    for (AchievementState st :
         {AchievementState::Hidden, AchievementState::Revealed, AchievementState::Unlocked})
        if (s == StateName(st)) return st;
    return std::nullopt;
}

}  // namespace

std::string ParseGameServicesFile(std::span<const uint8_t> bytes, GameServicesRecord& out) {
    // Cleared first, so a caller may reuse one record for a second attempt without mixing in
    // entries from the first.
    out = {};
    nlohmann::json j = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) return "not a game-services record";
    // A missing table is accepted and leaves its map empty, so "{}" is a valid record.
    if (auto it = j.find("leaderboards"); it != j.end()) {
        if (!it->is_object()) return "leaderboards are not a table";
        for (const auto& [id, v] : it->items()) {
            // The test is on the JSON type: 12 passes, 12.0 does not.
            if (!v.is_number_integer()) return "a score that is not a whole number";
            out.best[id] = v.get<int64_t>();
        }
    }
    if (auto it = j.find("achievements"); it != j.end()) {
        if (!it->is_object()) return "achievements are not a table";
        for (const auto& [id, v] : it->items()) {
            std::optional<AchievementState> st =
                v.is_string() ? ParseState(v.get<std::string>()) : std::nullopt;
            if (!st) return "an achievement state that is not hidden, revealed or unlocked";
            out.achievements[id] = *st;
        }
    }
    return "";
}

std::string GameServicesFileText(const GameServicesRecord& record) {
    nlohmann::json j;
    // Without these explicit objects, two empty maps would leave j null, which the reader refuses.
    j["leaderboards"] = nlohmann::json::object();
    for (const auto& [id, v] : record.best)
        j["leaderboards"][id] = v;
    j["achievements"] = nlohmann::json::object();
    for (const auto& [id, st] : record.achievements)
        j["achievements"][id] = StateName(st);
    return j.dump(2) + "\n";
}

}  // namespace game
