#pragma once
// Settings of the build that are not the player's to change: read once from the asset
// "settings.json" (a JSON object), each with a built-in default when the file or the entry is
// missing or damaged.

#include <string>

namespace game {

// The game-services account's ids of the two leaderboards and the four achievements.
struct GPGSIds {
    std::string leaderboard_level_rating = "railwright.leaderboard.level";
    std::string leaderboard_trains_rating = "railwright.leaderboard.trains";
    std::string achievement_mountain_locomotive_0640t_stegi_500_steyerdorf =
        "railwright.achievement.0640t";
    std::string achievement_the_narrow_gauge_dieselhydraulic_locomotive_l45h_by_faur =
        "railwright.achievement.l45h";
    std::string achievement_diesel_mechanical_shunter_class_95_with_carriage =
        "railwright.achievement.class95";
    std::string achievement_the_narrow_gauge_steam_locomotive_mav_399 =
        "railwright.achievement.mav399";
};

struct GameSettings {
    // The game's page in the store, opened by the rate prompt.
    std::string storePageUri = "https://railwright.example.org/store";
    // The game services ("gameServices" in the file).
    GPGSIds gpgsIds;
    bool gameServicesEnabled = true;       // false: the service is off
    double gameServicesSignInSeconds = 1;  // how long the desktop service's sign-in takes
    bool gameServicesSignInFails = false;  // the desktop service refuses every sign-in
    // Provider B's application and rewarded-video unit identifiers.
    std::string advertAppId = "railwright-desktop";
    std::string rewardedUnitId = "rewarded-desktop";
    // Which desktop advert providers exist: "both", "a", "b" or "none" (--adverts overrides).
    std::string adverts = "both";

    static const GameSettings& Get();
    // Reads the file again (tests, after changing the asset root).
    static void Reload();
};

}  // namespace game
