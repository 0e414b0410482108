#pragma once
// What the game's services know and how the desktop puts them in place.
//
// The catalogue: the two leaderboards and the four achievements, one per restorable locomotive
// ("Quest2".."Quest5"), with their ids from the settings (GPGSIds) and the phrases the game's
// screens show. The first achievement starts revealed, the others hidden: each restoration
// reveals the next.

#include <string>
#include <vector>

namespace game {

class LocalGameServices;

struct LeaderboardInfo {
    std::string id;
    std::string phrase;  // its name
};

struct AchievementInfo {
    std::string id;
    std::string group;   // the locomotive group, such as "Quest2"
    std::string phrase;  // its name; phrase + "Text" is what earns it
    bool startsHidden = true;
};

std::vector<LeaderboardInfo> GameServicesLeaderboards();
std::vector<AchievementInfo> GameServicesAchievements();

struct GameServicesOptions {
    bool enabled = true;
    bool signInFails = false;
};

// The settings' choice, with the command line's switches over it.
GameServicesOptions GameServicesOptionsFromSettings(bool switchOff, bool switchFail);

// Installs the desktop service (state in the current data folder) and the frame hooks that
// answer on the main thread and let the screens take Escape; with the service off, installs
// none and every report is dropped. Returns the service, or null when off.
LocalGameServices* InstallGameServices(const GameServicesOptions& options);

}  // namespace game
