/*
 * Builds the catalogue of leaderboards and achievements from the settings and installs the local
 * service with it. GameServicesOptionsFromSettings works out the options, which
 * InstallGameServices then follows: hooks first, then either no service or a configured one whose
 * openScreen callback leads to GameServicesScreen.
 */
#include "progress/game_services_setup.h"

#include <memory>

#include "engine/core/application.h"
#include "platform/game_services/local_game_services.h"
#include "platform/settings/game_settings.h"
#include "progress/game_services_screen.h"

namespace game {

std::vector<LeaderboardInfo> GameServicesLeaderboards() {
    const GPGSIds& ids = GameSettings::Get().gpgsIds;
    return {{ids.leaderboard_level_rating, "LeaderboardLevelRating"},
            {ids.leaderboard_trains_rating, "LeaderboardTrainsRating"}};
}

std::vector<AchievementInfo> GameServicesAchievements() {
    const GPGSIds& ids = GameSettings::Get().gpgsIds;
    // GooglePlayManager::PostAchievements reports by the same settings ids and group names, so a
    // change to a row here has to be matched there.
    return {
        {ids.achievement_mountain_locomotive_0640t_stegi_500_steyerdorf, "Quest2",
         "AchievementQuest2", false},
        {ids.achievement_the_narrow_gauge_dieselhydraulic_locomotive_l45h_by_faur, "Quest3",
         "AchievementQuest3", true},
        {ids.achievement_diesel_mechanical_shunter_class_95_with_carriage, "Quest4",
         "AchievementQuest4", true},
        {ids.achievement_the_narrow_gauge_steam_locomotive_mav_399, "Quest5", "AchievementQuest5",
         true},
    };
}

GameServicesOptions GameServicesOptionsFromSettings(bool switchOff, bool switchFail) {
    const GameSettings& s = GameSettings::Get();
    // The switches work one way: they can turn the service off or force a failed sign-in, but
    // cannot undo either when the settings ask for it.
    return {.enabled = s.gameServicesEnabled && !switchOff,
            .signInFails = s.gameServicesSignInFails || switchFail};
}

LocalGameServices* InstallGameServices(const GameServicesOptions& options) {
    GameServices::InstallFrameHook();
    GameServicesScreen::InstallEscapeHook();
    if (!options.enabled) {
        // Installing null also replaces a service from an earlier call.
        GameServices::Install(nullptr);
        return nullptr;
    }
    LocalGameServices::Config c;
    c.path = engine::Application::DataFile("game_services.json");
    for (const LeaderboardInfo& l : GameServicesLeaderboards())
        c.leaderboards.push_back(l.id);
    for (const AchievementInfo& a : GameServicesAchievements())
        c.achievements.emplace_back(a.id, a.startsHidden
                                              ? LocalGameServices::AchievementState::Hidden
                                              : LocalGameServices::AchievementState::Revealed);
    c.signInSeconds = GameSettings::Get().gameServicesSignInSeconds;
    c.signInFails = options.signInFails;
    auto service = std::make_shared<LocalGameServices>(std::move(c));
    // The callback is stored in the service itself, so it captures a raw pointer; a shared one
    // would make the service own itself and never be freed.
    service->openScreen = [raw = service.get()](LocalGameServices::Screen which) {
        GameServicesScreen::Open(*raw, which);
    };
    GameServices::Install(service);
    // The caller gets no ownership: the pointer is good only while the service stays installed.
    return service.get();
}

}  // namespace game
