#pragma once
// The game services as a run of the application starts them: the wrapper's statics reset, the
// desktop service installed on the test's data folder (1 s sign-in), nothing queued for the main
// thread. Restart() starts them again on the same folder: the statics and the signed-in state go,
// the stored preferences and the service's file stay. The progress record is the test's own.

#include <memory>

#include "engine/core/time.h"
#include "engine/prefs/player_prefs.h"
#include "platform/game_services/game_services.h"
#include "platform/game_services/local_game_services.h"
#include "platform/settings/game_settings.h"
#include "progress/game_services_setup.h"
#include "progress/google_play_manager.h"

namespace testing_support {

struct GameServicesRun {
    GameServicesRun() { Restart(); }
    ~GameServicesRun() {
        game::GooglePlayManager::ResetForTests();
        game::GameServices::Install(nullptr);
    }
    // The data folder must be set first (a TestApp or InitDataPath).
    game::LocalGameServices* Restart(game::GameServicesOptions options = {}) {
        game::GooglePlayManager::ResetForTests();
        engine::PlayerPrefs::Reload();
        service = game::InstallGameServices(options);
        return service;
    }
    // Real time passes and the frame's main-thread work runs (as the frame hook does).
    static void RealSeconds(double s) {
        engine::Time::unscaledTime += s;
        game::GameServices::RunMainThreadWork();
    }
    static const game::GPGSIds& Ids() { return game::GameSettings::Get().gpgsIds; }

    game::LocalGameServices* service = nullptr;
};

}  // namespace testing_support
