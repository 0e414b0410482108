#pragma once
// The desktop's game service: it really keeps the player's leaderboards and achievements, on this
// machine, in "game_services.json" of the data folder (game_services_file.h; written through the
// data-file layer), so a
// later run shows what an earlier one earned.
//
// - Sign-in takes signInSeconds of real time and then succeeds, or fails when signInFails is set
//   (a setting, a command-line switch, or a test). Every answer is given from Pump, on the main
//   thread. The signed-in state lasts for the run; SignOut ends it at once.
// - Reports count only while signed in, and only for the ids it was set up with: a score keeps
//   the best (highest) value of its leaderboard; progress 100 unlocks an achievement, a lower one
//   reveals a hidden one; nothing ever goes back. Every report that is taken is also kept in
//   reports() (newest last) for the run.
// - Its screens are the game's: ShowAchievementsUI and ShowLeaderboardUI call openScreen.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/game_services/game_services.h"
#include "platform/game_services/game_services_file.h"

namespace game {

class LocalGameServices : public IGameServices {
  public:
    using AchievementState = game::AchievementState;
    enum class Screen : uint8_t { Achievements, Leaderboards };

    struct Config {
        std::string path;                       // the state file
        std::vector<std::string> leaderboards;  // ids, in the order the screens list them
        // ids and how each starts, in the order the screens list them
        std::vector<std::pair<std::string, AchievementState>> achievements;
        double signInSeconds = 1.0;
        bool signInFails = false;
    };

    struct Report {
        std::string id;
        double value = 0;  // the score, or the progress
        bool operator==(const Report&) const = default;
    };

    explicit LocalGameServices(Config config);

    void Authenticate(Answer done) override;
    bool IsAuthenticated() const override { return signedIn_; }
    void SignOut() override;
    void ReportScore(int64_t score, const std::string& leaderboardId, Answer done) override;
    void ReportProgress(const std::string& achievementId, double progress, Answer done) override;
    void ShowAchievementsUI() override;
    void ShowLeaderboardUI() override;
    void Pump() override;

    // The best score of a leaderboard; none before the first.
    std::optional<int64_t> BestScore(const std::string& leaderboardId) const;
    AchievementState StateOf(const std::string& achievementId) const;
    const Config& config() const { return config_; }
    const std::vector<Report>& reports() const { return reports_; }
    bool signingIn() const { return !waiting_.empty(); }

    // Test hook and switch: the next sign-ins fail.
    bool signInFails = false;
    // Opens the game's screen for this service (set by the game).
    std::function<void(Screen)> openScreen;

  private:
    void Load();
    void Save() const;

    Config config_;
    bool signedIn_ = false;
    std::vector<Answer> waiting_;  // sign-ins asked, all answered together
    double answerAt_ = 0;          // real time of that answer
    std::map<std::string, int64_t> best_;
    std::map<std::string, AchievementState> achievements_;
    std::vector<Report> reports_;
};

}  // namespace game
