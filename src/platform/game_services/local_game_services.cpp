/*
 * Plays the part of an online service in memory and saves best scores and achievement states to
 * one file. Authenticate only queues a callback and sets a deadline; Pump later settles the
 * sign-in and sets the flag that reports and screens check. Reports answer within the call, and
 * the file is written only when a stored value improves.
 */
#include "platform/game_services/local_game_services.h"

#include <cmath>
#include <utility>

#include "engine/core/data_file.h"
#include "engine/core/data_writer.h"
#include "engine/core/time.h"

namespace game {

using State = AchievementState;

LocalGameServices::LocalGameServices(Config config)
    : signInFails(config.signInFails), config_(std::move(config)) {
    // The configured states go in before Load, so that saved ones replace them; the other order
    // would reset what the player earned. An id missing from the file keeps its configured state.
    for (const auto& [id, initial] : config_.achievements)
        achievements_[id] = initial;
    Load();
}

void LocalGameServices::Load() {
    if (config_.path.empty()) return;
    GameServicesRecord record;
    auto check = [&](std::span<const uint8_t> bytes) {
        return ParseGameServicesFile(bytes, record);
    };
    engine::DataFileRead r = engine::ReadDataFile(config_.path, check);
    // In any other state the record may be half filled by a failed parse, so it must not be used.
    if (r.state != engine::DataFileState::Ok && r.state != engine::DataFileState::FromBackup)
        return;
    best_ = std::move(record.best);
    // Ids the file knows and this build does not are kept, so that nothing earned is lost.
    for (const auto& [id, st] : record.achievements)
        achievements_[id] = st;
}

void LocalGameServices::Save() const {
    if (config_.path.empty()) return;
    engine::SaveDataFile(config_.path, GameServicesFileText({best_, achievements_}));
}

void LocalGameServices::Authenticate(Answer done) {
    // A second request while one is under way shares its answer.
    if (waiting_.empty()) answerAt_ = engine::Time::unscaledTime + config_.signInSeconds;
    waiting_.push_back(std::move(done));
}

void LocalGameServices::Pump() {
    if (waiting_.empty() || engine::Time::unscaledTime < answerAt_) return;
    const bool ok = !signInFails;
    // Set before the callbacks run, so that they can already send reports.
    signedIn_ = ok;
    std::vector<Answer> answers;
    // Swapped out first: a callback that calls Authenticate starts a new wait instead of growing
    // the list being walked.
    answers.swap(waiting_);
    for (Answer& a : answers)
        if (a) a(ok);
}

void LocalGameServices::SignOut() {
    signedIn_ = false;
}

void LocalGameServices::ReportScore(int64_t score, const std::string& leaderboardId, Answer done) {
    bool known = false;
    for (const std::string& id : config_.leaderboards)
        known = known || id == leaderboardId;
    const bool taken = signedIn_ && known;
    if (taken) {
        // A double holds whole numbers exactly only up to 2^53; best_ keeps the full integer.
        reports_.push_back({leaderboardId, static_cast<double>(score)});
        auto it = best_.find(leaderboardId);
        if (it == best_.end() || score > it->second) {
            best_[leaderboardId] = score;
            Save();
        }
    }
    if (done) done(taken);
}

void LocalGameServices::ReportProgress(const std::string& achievementId, double progress,
                                       Answer done) {
    auto it = achievements_.find(achievementId);
    // Without the finite check, infinity would unlock the achievement and NaN would reveal it.
    const bool taken = signedIn_ && it != achievements_.end() && std::isfinite(progress);
    if (taken) {
        reports_.push_back({achievementId, progress});
        const State next = progress >= 100 ? State::Unlocked : State::Revealed;
        // Relies on the enum order Hidden, Revealed, Unlocked. Progress 40 on an unlocked
        // achievement gives Revealed, which is not greater, so the state stays.
        if (next > it->second) {
            it->second = next;
            Save();
        }
    }
    if (done) done(taken);
}

void LocalGameServices::ShowAchievementsUI() {
    if (signedIn_ && openScreen) openScreen(Screen::Achievements);
}

void LocalGameServices::ShowLeaderboardUI() {
    if (signedIn_ && openScreen) openScreen(Screen::Leaderboards);
}

std::optional<int64_t> LocalGameServices::BestScore(const std::string& leaderboardId) const {
    auto it = best_.find(leaderboardId);
    if (it == best_.end()) return std::nullopt;
    return it->second;
}

LocalGameServices::AchievementState LocalGameServices::StateOf(
    const std::string& achievementId) const {
    auto it = achievements_.find(achievementId);
    return it == achievements_.end() ? State::Hidden : it->second;
}

}  // namespace game
