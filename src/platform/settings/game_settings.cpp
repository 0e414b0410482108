/*
 * Reads the settings on first use and then keeps them in memory. Get fills the cached optional
 * through Load, while Reload only empties it, so the file is read again by the next Get. Load
 * starts from a GameSettings full of defaults and overwrites a field only where the JSON has an
 * entry of the right type, so one bad entry leaves the others alone.
 */
#include "platform/settings/game_settings.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "engine/core/atomic_file.h"
#include "engine/resources/resources.h"

namespace game {

namespace {

// An empty optional means "not read yet". After a failed load it still holds the defaults, so a
// missing file is reported once and not on every Get.
std::optional<GameSettings>& Cached() {
    static std::optional<GameSettings> settings;
    return settings;
}

// A missing key, a value that is not a string and an empty string all leave out as it was, so the
// default id survives.
void ReadText(const nlohmann::json& j, const char* key, std::string& out) {
    if (auto it = j.find(key); it != j.end() && it->is_string() && !it->get<std::string>().empty())
        out = it->get<std::string>();
}

void ReadGameServices(const nlohmann::json& j, GameSettings& out) {
    GPGSIds& ids = out.gpgsIds;
    ReadText(j, "leaderboard_level_rating", ids.leaderboard_level_rating);
    ReadText(j, "leaderboard_trains_rating", ids.leaderboard_trains_rating);
    ReadText(j, "achievement_mountain_locomotive_0640t_stegi_500_steyerdorf",
             ids.achievement_mountain_locomotive_0640t_stegi_500_steyerdorf);
    ReadText(j, "achievement_the_narrow_gauge_dieselhydraulic_locomotive_l45h_by_faur",
             ids.achievement_the_narrow_gauge_dieselhydraulic_locomotive_l45h_by_faur);
    ReadText(j, "achievement_diesel_mechanical_shunter_class_95_with_carriage",
             ids.achievement_diesel_mechanical_shunter_class_95_with_carriage);
    ReadText(j, "achievement_the_narrow_gauge_steam_locomotive_mav_399",
             ids.achievement_the_narrow_gauge_steam_locomotive_mav_399);
    if (auto it = j.find("enabled"); it != j.end() && it->is_boolean())
        out.gameServicesEnabled = it->get<bool>();
    if (auto it = j.find("signInFails"); it != j.end() && it->is_boolean())
        out.gameServicesSignInFails = it->get<bool>();
    // A sign-in between no time and a minute; anything else keeps the default.
    if (auto it = j.find("signInSeconds"); it != j.end() && it->is_number()) {
        // Both ends count: 0 and 60 are taken, while -1 or 61 leaves the default of 1.
        const double v = it->get<double>();
        if (v >= 0 && v <= 60) out.gameServicesSignInSeconds = v;
    }
}

GameSettings Load() {
    GameSettings out;
    auto path = engine::Resources::FindFile("settings", {".json"});
    if (!path) {
        engine::Resources::ReportMissing("missing settings", "settings.json");
        return out;
    }
    try {
        // An unreadable file becomes empty text, which the parser rejects by throwing, so it ends
        // in the handler below as damaged.
        nlohmann::json j = nlohmann::json::parse(engine::ReadFileText(*path).value_or(""));
        if (auto it = j.find("storePageUri"); it != j.end() && it->is_string())
            out.storePageUri = it->get<std::string>();
        if (auto gs = j.find("gameServices"); gs != j.end() && gs->is_object())
            ReadGameServices(*gs, out);
        // Each pair ties a key to the address of its field in out; another plain string setting
        // needs only one more pair.
        for (auto [key, field] : {std::pair{"advertAppId", &out.advertAppId},
                                  std::pair{"rewardedUnitId", &out.rewardedUnitId},
                                  std::pair{"adverts", &out.adverts}}) {
            if (auto it = j.find(key); it != j.end() && it->is_string())
                *field = it->get<std::string>();
        }
    } catch (const std::exception&) {
        engine::Resources::ReportMissing("damaged settings", *path);
    }
    return out;
}

}  // namespace

// The reference points into the cached optional, so it must not be used after Reload.
const GameSettings& GameSettings::Get() {
    if (!Cached()) Cached() = Load();
    return *Cached();
}

void GameSettings::Reload() {
    Cached().reset();
}

}  // namespace game
