#include "platform/game_services/local_game_services.h"

#include <cmath>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/data_file.h"
#include "engine/core/data_writer.h"
#include "engine/core/time.h"

namespace game {

namespace {

using State = LocalGameServices::AchievementState;

const char* StateName(State s) {
    switch (s) {
        case State::Hidden:
            return "hidden";
        case State::Revealed:
            return "revealed";
        case State::Unlocked:
            return "unlocked";
    }
    return "hidden";
}

std::optional<State> ParseState(const std::string& s) {
    for (State st : {State::Hidden, State::Revealed, State::Unlocked})
        if (s == StateName(st)) return st;
    return std::nullopt;
}

}  // namespace

LocalGameServices::LocalGameServices(Config config)
    : signInFails(config.signInFails), config_(std::move(config)) {
    for (const auto& [id, initial] : config_.achievements)
        achievements_[id] = initial;
    Load();
}

void LocalGameServices::Load() {
    if (config_.path.empty()) return;
    std::map<std::string, int64_t> best;
    std::map<std::string, State> states;
    // A file is taken whole or not at all: every value of the right type and range.
    auto check = [&](std::span<const uint8_t> bytes) -> std::string {
        best.clear();
        states.clear();
        nlohmann::json j = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
        if (j.is_discarded() || !j.is_object()) return "not a game-services record";
        if (auto it = j.find("leaderboards"); it != j.end()) {
            if (!it->is_object()) return "leaderboards are not a table";
            for (const auto& [id, v] : it->items()) {
                if (!v.is_number_integer()) return "a score that is not a whole number";
                best[id] = v.get<int64_t>();
            }
        }
        if (auto it = j.find("achievements"); it != j.end()) {
            if (!it->is_object()) return "achievements are not a table";
            for (const auto& [id, v] : it->items()) {
                std::optional<State> st =
                    v.is_string() ? ParseState(v.get<std::string>()) : std::nullopt;
                if (!st) return "an achievement state that is not hidden, revealed or unlocked";
                states[id] = *st;
            }
        }
        return "";
    };
    engine::DataFileRead r = engine::ReadDataFile(config_.path, check);
    if (r.state != engine::DataFileState::Ok && r.state != engine::DataFileState::FromBackup)
        return;
    best_ = std::move(best);
    // Ids the file knows and this build does not are kept, so that nothing earned is lost.
    for (const auto& [id, st] : states)
        achievements_[id] = st;
}

void LocalGameServices::Save() const {
    if (config_.path.empty()) return;
    nlohmann::json j;
    j["leaderboards"] = nlohmann::json::object();
    for (const auto& [id, v] : best_)
        j["leaderboards"][id] = v;
    j["achievements"] = nlohmann::json::object();
    for (const auto& [id, st] : achievements_)
        j["achievements"][id] = StateName(st);
    engine::SaveDataFile(config_.path, j.dump(2) + "\n");
}

void LocalGameServices::Authenticate(Answer done) {
    // A second request while one is under way shares its answer.
    if (waiting_.empty()) answerAt_ = engine::Time::unscaledTime + config_.signInSeconds;
    waiting_.push_back(std::move(done));
}

void LocalGameServices::Pump() {
    if (waiting_.empty() || engine::Time::unscaledTime < answerAt_) return;
    const bool ok = !signInFails;
    signedIn_ = ok;
    std::vector<Answer> answers;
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
    const bool taken = signedIn_ && it != achievements_.end() && std::isfinite(progress);
    if (taken) {
        reports_.push_back({achievementId, progress});
        const State next = progress >= 100 ? State::Unlocked : State::Revealed;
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
