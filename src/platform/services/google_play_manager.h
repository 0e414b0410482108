#pragma once
// The game-services facade as the hangar reaches it. On the desktop there is no online service
// yet: the player is never signed in, and reported achievements are only remembered for the run.

#include <cstdint>
#include <string>
#include <vector>

namespace game {

class GooglePlayManager {
  public:
    enum class StatusOfAuthentification : uint8_t {
        notAuthentificated = 0,
        inProgressOfSign = 1,
        Authentificated = 2,
    };

    static void FirstInit() {}
    static StatusOfAuthentification GetStatus() {
        return StatusOfAuthentification::notAuthentificated;
    }
    static void SyncronizeAchievements() {}
    // A locomotive was completed.
    static void PostAchievements(const std::string& trainName) { s_posted.push_back(trainName); }
    static inline std::vector<std::string> s_posted;
};

}  // namespace game
