#pragma once
// The game's side of the game services: signing in (with the preference "AuthG": 1 after a
// sign-in that worked, 0 after one that failed or a sign-out, absent before the first attempt
// ends), the two leaderboards (the level reached, the trains delivered) and one achievement per
// restored locomotive. Nothing in the game depends on being signed in: every report is dropped
// silently while the player is not, or while the service is off (GameServices::Get() is null).
//
// Statics for the whole run, all on the main thread: the service's answers are posted there
// (GameServices::PostToMainThread) before they touch a preference or inProgress.

#include <cstdint>
#include <string>

namespace game {

class GooglePlayManager {
  public:
    enum class StatusOfAuthentification : uint8_t {
        notAuthentificated = 0,
        inProgressOfSign = 1,
        Authentificated = 2,
    };
    static constexpr const char* kAuthG = "AuthG";

    static inline bool inProgress = false;               // a sign-in is under way
    static inline bool bAchievementSyncronized = false;  // achievements re-sent in this run
    static inline bool bLeaderboardSyncronized = false;  // scores re-sent in this run

    // Set-up and the automatic sign-in: past level 1 when "AuthG" was never stored, or when it
    // is 1. A player who signed out or whose sign-in failed is not asked again.
    static void FirstInit();
    static void Auth();
    // Signs out and stores "AuthG" = 0.
    static void UnAuth();
    static StatusOfAuthentification GetStatus();
    // The service's screens, only while signed in.
    static void ShowAchievements();
    static void ShowLeaderboard();
    // The level to the level leaderboard first, then trains (the cumulative count) to the trains
    // leaderboard; only while signed in.
    static void PostLevelScore(int32_t level_num, int32_t trains);
    // A finished locomotive group ("Quest2".."Quest5") unlocks its achievement and reveals the
    // next one's; any other name reports nothing.
    static void PostAchievements(const std::string& parovozNum);
    // Once per run, while signed in: PostAchievements for every finished group of the hangar
    // progress. Before that progress exists it does nothing, and a later call does it.
    static void SyncronizeAchievements();
    // Once per run, while signed in: PostLevelScore(GameMoney.level, GameMoney.count).
    static void SyncronizeLeaderboard();

    // Forgets the run's state (tests: a new run of the application).
    static void ResetForTests();
};

}  // namespace game
