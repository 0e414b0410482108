#include "progress/google_play_manager.h"

#include "engine/prefs/player_prefs.h"
#include "hangar/quest_train_info.h"
#include "platform/game_services/game_services.h"
#include "platform/settings/game_settings.h"
#include "progress/game_money.h"

namespace game {

namespace {

bool SignedIn() {
    IGameServices* s = GameServices::Get();
    return s && s->IsAuthenticated();
}

void StoreAuthG(int32_t v) {
    engine::PlayerPrefs::SetInt(GooglePlayManager::kAuthG, v);
    // The next run's automatic sign-in rests on it.
    engine::PlayerPrefs::Save();
}

}  // namespace

void GooglePlayManager::FirstInit() {
    // The installed service is the client; a phone client's own options (saved games, its
    // debug log) are set where it is installed.
    const bool never = !engine::PlayerPrefs::HasKey(kAuthG);
    if ((GameMoney::GetInstance().level > 1 && never) ||
        engine::PlayerPrefs::GetInt(kAuthG, 0) == 1)
        Auth();
}

void GooglePlayManager::Auth() {
    IGameServices* s = GameServices::Get();
    // One request at a time: a second one would only bring the same answer twice.
    if (!s || inProgress) return;
    inProgress = true;
    s->Authenticate([](bool ok) {
        GameServices::PostToMainThread([ok] {
            StoreAuthG(ok ? 1 : 0);
            inProgress = false;
        });
    });
}

void GooglePlayManager::UnAuth() {
    if (IGameServices* s = GameServices::Get()) s->SignOut();
    StoreAuthG(0);
}

GooglePlayManager::StatusOfAuthentification GooglePlayManager::GetStatus() {
    if (inProgress) return StatusOfAuthentification::inProgressOfSign;
    return SignedIn() ? StatusOfAuthentification::Authentificated
                      : StatusOfAuthentification::notAuthentificated;
}

void GooglePlayManager::ShowAchievements() {
    if (SignedIn()) GameServices::Get()->ShowAchievementsUI();
}

void GooglePlayManager::ShowLeaderboard() {
    if (SignedIn()) GameServices::Get()->ShowLeaderboardUI();
}

void GooglePlayManager::PostLevelScore(int32_t level_num, int32_t trains) {
    if (!SignedIn()) return;
    const GPGSIds& ids = GameSettings::Get().gpgsIds;
    // The answers say whether the service took the score; the game has no use for them.
    GameServices::Get()->ReportScore(level_num, ids.leaderboard_level_rating, {});
    GameServices::Get()->ReportScore(trains, ids.leaderboard_trains_rating, {});
}

void GooglePlayManager::PostAchievements(const std::string& parovozNum) {
    if (!SignedIn()) return;
    const GPGSIds& ids = GameSettings::Get().gpgsIds;
    struct Row {
        const char* group;
        const std::string* unlock;
        const std::string* reveal;  // null: none
    };
    const Row rows[] = {
        {"Quest2", &ids.achievement_mountain_locomotive_0640t_stegi_500_steyerdorf,
         &ids.achievement_the_narrow_gauge_dieselhydraulic_locomotive_l45h_by_faur},
        {"Quest3", &ids.achievement_the_narrow_gauge_dieselhydraulic_locomotive_l45h_by_faur,
         &ids.achievement_diesel_mechanical_shunter_class_95_with_carriage},
        {"Quest4", &ids.achievement_diesel_mechanical_shunter_class_95_with_carriage,
         &ids.achievement_the_narrow_gauge_steam_locomotive_mav_399},
        {"Quest5", &ids.achievement_the_narrow_gauge_steam_locomotive_mav_399, nullptr},
    };
    for (const Row& r : rows) {
        if (parovozNum != r.group) continue;
        GameServices::Get()->ReportProgress(*r.unlock, 100, {});
        if (r.reveal) GameServices::Get()->ReportProgress(*r.reveal, 0, {});
        return;
    }
}

void GooglePlayManager::SyncronizeAchievements() {
    if (bAchievementSyncronized || !SignedIn()) return;
    // Without the hangar progress there is nothing to re-send yet; a later call will.
    const auto& progress = QuestTrainInfo::questProgress;
    if (!progress) return;
    for (const auto& [group, p] : progress->currentProgress)
        if (p.isFinished) PostAchievements(group);
    bAchievementSyncronized = true;
}

void GooglePlayManager::SyncronizeLeaderboard() {
    if (bLeaderboardSyncronized || !SignedIn()) return;
    const GameMoney& g = GameMoney::GetInstance();
    PostLevelScore(g.level, g.count);
    bLeaderboardSyncronized = true;
}

void GooglePlayManager::ResetForTests() {
    inProgress = false;
    bAchievementSyncronized = false;
    bLeaderboardSyncronized = false;
    GameServices::DropMainThreadWork();
}

}  // namespace game
